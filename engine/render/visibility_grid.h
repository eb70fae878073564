// VisibilityGrid: the render system's renderers that stay put, filed by where they are in
// square cells over the ground (x and z), so a view visits only the renderers of the cells
// it reaches. A cell keeps the box around everything filed in it; a renderer across many
// cells (a ground plane) is kept apart and offered to every view.
//
// A cell's members sit in chunks of a pool all cells share, and the pool keeps room for as
// many chunks as the renderers of the system could fill: a renderer that stops in a crowded
// cell in the middle of play is filed without the heap, wherever it stops.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/camera/camera.h"
#include "engine/core/bounds.h"
#include "engine/render/renderer.h"

namespace engine {

class VisibilityGrid {
 public:
  static constexpr float CELL_SIZE = 16.0f;
  // A renderer reaching over more cells than this is wide: kept in a list of its own.
  static constexpr int MOST_CELLS = 16;

  // Room for `renderers` renderers however they come to be filed (in cells it has made).
  void KeepRoomFor(std::size_t renderers);
  // Files `renderer` by the world bounds it was last bounded with.
  void Insert(Renderer& renderer);
  void Remove(Renderer& renderer);

  // Offers `visit(renderer, held)` every renderer in the cells whose box `view` sees, and
  // every wide one; `held` when the view holds the whole cell, so the renderer is seen
  // without a test of its own. A renderer across several such cells is offered once per cell.
  template <class F>
  void ForEachCandidate(const ViewVolume& view, F&& visit) const {
    for (Renderer* r : wide_) visit(*r, false);
    for (const Cell& cell : cells_) {
      if (cell.size == 0 || !view.SeesBounds(cell.box)) continue;
      const bool held = view.HoldsBounds(cell.box);
      ForEachMember(cell, [&](Renderer& r) { visit(r, held); });
    }
  }
  template <class F>
  void ForEach(F&& visit) const {
    for (Renderer* r : wide_) visit(*r);
    for (const Cell& cell : cells_) {
      ForEachMember(cell, [&](Renderer& r) {
        if (r.culling_.cellX0 == cell.x && r.culling_.cellZ0 == cell.z) visit(r);
      });
    }
  }

 private:
  static constexpr uint32_t NO_CHUNK = UINT32_MAX;
  static constexpr std::size_t CHUNK = 16;
  // Every chunk of a cell is full but its first, which takes the next member.
  struct Chunk {
    Renderer* members[CHUNK];
    uint32_t count = 0;
    uint32_t next = NO_CHUNK;
  };
  struct Cell {
    int32_t x = 0;
    int32_t z = 0;
    Bounds box;  // around every member filed since the cell was last empty
    uint32_t first = NO_CHUNK;
    std::size_t size = 0;
  };
  template <class F>
  void ForEachMember(const Cell& cell, F&& visit) const {
    for (uint32_t c = cell.first; c != NO_CHUNK; c = chunks_[c].next) {
      const Chunk& chunk = chunks_[c];
      for (uint32_t i = 0; i < chunk.count; ++i) visit(*chunk.members[i]);
    }
  }
  void AddMember(Cell& cell, Renderer& renderer);
  void RemoveMember(Cell& cell, Renderer& renderer);
  static uint64_t Key(int32_t x, int32_t z) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(x)) << 32) | static_cast<uint32_t>(z);
  }
  Cell& CellAt(int32_t x, int32_t z);

  std::vector<Cell> cells_;
  std::vector<Chunk> chunks_;
  std::vector<uint32_t> freeChunks_;
  std::size_t renderers_ = 0;  // the room kept, in renderers
  std::unordered_map<uint64_t, uint32_t> index_;  // a cell's key to its place in cells_
  std::vector<Renderer*> wide_;
};

}  // namespace engine
