// VisibilityGrid: the render system's renderers that stay put, filed by where they are in
// square cells over the ground (x and z), each cut into blocks. A cell and each of its blocks
// keep a sphere around the bounding spheres of their renderers, which is the test the views
// make of a renderer (`ViewVolume::SeesBounds`): a sphere wholly in some view holds renderers
// that view sees, one that no view reaches holds none that any sees. So the answer of a cell
// or block that stays wholly in view, or out of every view, from one render step to the next
// is the answer it gave before, and a step visits only the renderers of blocks that the
// views' edges cut or that came into view or left it. A renderer wider than a cell (a ground
// plane) is kept apart and tested every step.
#pragma once

#include <array>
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
  static constexpr int BLOCKS_ACROSS = 8;  // a cell is 8 × 8 blocks
  static constexpr float BLOCK_SIZE = CELL_SIZE / BLOCKS_ACROSS;
  // A renderer whose bounding sphere's radius is larger is wide: kept in a list of its own.
  static constexpr float WIDEST = CELL_SIZE;

  // Files `renderer` by the world bounds it was last bounded with.
  void Insert(Renderer& renderer);
  void Remove(Renderer& renderer);

  // Sets every cell and block against `views`, tests the renderers of blocks the views'
  // edges cut, of blocks that came into view or left it, and those filed since, and calls
  // `tell(renderer, seen)` for each whose answer is not the one it gave in the last step, and
  // for every wide one. The others are seen as they were.
  template <class F>
  void Test(const std::vector<ViewVolume>& views, F&& tell) {
    tested_ = 0;
    for (Renderer* r : wide_) tell(*r, SeenByAny(Sphere::Of(r->culling_.bounds), views));
    for (Cell& cell : cells_) {
      if (cell.count == 0) continue;
      if (cell.refit) Refit(cell);
      const Place now = PlaceOf(cell.sphere, views);
      if (now == cell.place && now != Place::Partial && !cell.joined) continue;
      cell.place = now;
      cell.joined = false;
      for (Block& block : cell.blocks) {
        if (block.members.empty()) continue;
        const Place was = block.place;
        block.place = now == Place::Partial ? PlaceOf(block.sphere, views) : now;
        if (block.place == was && block.place != Place::Partial && !block.joined) continue;
        block.joined = false;
        tested_ += block.members.size();
        for (Member& m : block.members) {
          const bool seen =
              block.place == Place::Held || (block.place == Place::Partial && SeenByAny(m.sphere, views));
          if (seen == m.seen) continue;
          m.seen = seen;
          tell(*m.renderer, seen);
        }
      }
    }
  }
  // For tests: how many filed renderers the last Test tested.
  std::size_t TestedCount() const { return tested_; }
  // Every filed renderer once.
  template <class F>
  void ForEach(F&& visit) const {
    for (Renderer* r : wide_) visit(*r);
    for (const Cell& cell : cells_) {
      for (const Block& block : cell.blocks) {
        for (const Member& m : block.members) visit(*m.renderer);
      }
    }
  }

 private:
  struct Sphere {
    Vec3 center;
    float radius = 0.0f;
    // The sphere the views test a renderer of these bounds by.
    static Sphere Of(const Bounds& b) { return {b.center, b.extents.Length()}; }
  };
  // Where a cell or block stood in the views at the last step that set it against them.
  enum class Place : uint8_t { Unknown, Out, Partial, Held };
  struct Member {
    Renderer* renderer;
    Sphere sphere;
    bool seen;  // as its renderer was last told, so that an unchanged answer touches nothing else
  };
  struct Block {
    Sphere sphere;  // around its members' spheres
    Place place = Place::Unknown;
    bool joined = false;  // took a renderer since the last step
    std::vector<Member> members;
  };
  struct Cell {
    int32_t x = 0;
    int32_t z = 0;
    Sphere sphere;  // around its blocks' spheres
    Place place = Place::Unknown;
    bool joined = false;
    bool refit = false;  // its spheres are worked out again before the next test
    uint32_t count = 0;
    std::array<Block, BLOCKS_ACROSS * BLOCKS_ACROSS> blocks;
  };

  static uint64_t Key(int32_t x, int32_t z) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(x)) << 32) | static_cast<uint32_t>(z);
  }
  static Place PlaceOf(const Sphere& s, const std::vector<ViewVolume>& views);
  static bool SeenByAny(const Sphere& s, const std::vector<ViewVolume>& views);
  // Spheres around the spheres of its members, grown a little past rounding.
  static void Refit(Cell& cell);

  std::vector<Cell> cells_;
  std::unordered_map<uint64_t, uint32_t> index_;  // a cell's key to its place in cells_
  std::vector<Renderer*> wide_;
  std::size_t tested_ = 0;
};

}  // namespace engine
