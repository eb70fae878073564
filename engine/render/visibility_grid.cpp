#include "engine/render/visibility_grid.h"

#include <algorithm>
#include <cmath>

#include "engine/core/keep_room.h"

namespace engine {

namespace {

int32_t CellOf(float coordinate) {
  // Far-off coordinates share the outermost cells rather than overflow.
  constexpr float LIMIT = 1.0e9f;
  return static_cast<int32_t>(std::floor(std::clamp(coordinate, -LIMIT, LIMIT) / VisibilityGrid::CELL_SIZE));
}

Bounds Union(const Bounds& a, const Bounds& b) { return Bounds::MinMax(Vec3::Min(a.Min(), b.Min()), Vec3::Max(a.Max(), b.Max())); }

}  // namespace

VisibilityGrid::Cell& VisibilityGrid::CellAt(int32_t x, int32_t z) {
  auto [it, added] = index_.try_emplace(Key(x, z), static_cast<uint32_t>(cells_.size()));
  if (added) {
    Cell& cell = cells_.emplace_back();
    cell.x = x;
    cell.z = z;
    KeepRoomFor(renderers_);
  }
  return cells_[it->second];
}

void VisibilityGrid::KeepRoomFor(std::size_t renderers) {
  renderers_ = std::max(renderers_, renderers);
  // Each renderer is in MOST_CELLS cells at most, and each cell has one chunk that is not
  // full at most.
  const std::size_t chunks = (renderers_ * MOST_CELLS + CHUNK - 1) / CHUNK + cells_.size();
  engine::KeepRoomFor(chunks_, chunks);
  engine::KeepRoomFor(freeChunks_, chunks);
}

void VisibilityGrid::AddMember(Cell& cell, Renderer& renderer) {
  if (cell.first == NO_CHUNK || chunks_[cell.first].count == CHUNK) {
    uint32_t fresh;
    if (!freeChunks_.empty()) {
      fresh = freeChunks_.back();
      freeChunks_.pop_back();
    } else {
      fresh = static_cast<uint32_t>(chunks_.size());
      chunks_.emplace_back();
    }
    chunks_[fresh].count = 0;
    chunks_[fresh].next = cell.first;
    cell.first = fresh;
  }
  Chunk& chunk = chunks_[cell.first];
  chunk.members[chunk.count++] = &renderer;
  ++cell.size;
}

void VisibilityGrid::RemoveMember(Cell& cell, Renderer& renderer) {
  Chunk& first = chunks_[cell.first];
  for (uint32_t c = cell.first; c != NO_CHUNK; c = chunks_[c].next) {
    Chunk& chunk = chunks_[c];
    Renderer** end = chunk.members + chunk.count;
    Renderer** it = std::find(chunk.members, end, &renderer);
    if (it == end) continue;
    // The first chunk's last member takes its place.
    *it = first.members[first.count - 1];
    if (--first.count == 0) {
      freeChunks_.push_back(cell.first);
      cell.first = first.next;
    }
    --cell.size;
    return;
  }
}

void VisibilityGrid::Insert(Renderer& renderer) {
  Renderer::Culling& c = renderer.culling_;
  const Bounds& b = c.bounds;
  c.inGrid = true;
  // Bounds that are not numbers have no cell; the view test rejects them as before.
  c.wide = !std::isfinite(b.center.x + b.center.z + b.extents.x + b.extents.z);
  if (!c.wide) {
    const Vec3 lo = b.Min();
    const Vec3 hi = b.Max();
    c.cellX0 = CellOf(lo.x);
    c.cellZ0 = CellOf(lo.z);
    c.cellX1 = CellOf(hi.x);
    c.cellZ1 = CellOf(hi.z);
    const int64_t across =
        (static_cast<int64_t>(c.cellX1) - c.cellX0 + 1) * (static_cast<int64_t>(c.cellZ1) - c.cellZ0 + 1);
    c.wide = across > MOST_CELLS;
  }
  if (c.wide) {
    c.wideSlot = static_cast<uint32_t>(wide_.size());
    wide_.push_back(&renderer);
    return;
  }
  for (int32_t x = c.cellX0; x <= c.cellX1; ++x) {
    for (int32_t z = c.cellZ0; z <= c.cellZ1; ++z) {
      Cell& cell = CellAt(x, z);
      cell.box = cell.size == 0 ? b : Union(cell.box, b);
      AddMember(cell, renderer);
    }
  }
}

void VisibilityGrid::Remove(Renderer& renderer) {
  Renderer::Culling& c = renderer.culling_;
  if (!c.inGrid) return;
  c.inGrid = false;
  if (c.wide) {
    Renderer* last = wide_.back();
    wide_[c.wideSlot] = last;
    last->culling_.wideSlot = c.wideSlot;
    wide_.pop_back();
    c.wideSlot = Renderer::NO_SLOT;
    return;
  }
  for (int32_t x = c.cellX0; x <= c.cellX1; ++x) {
    for (int32_t z = c.cellZ0; z <= c.cellZ1; ++z) {
      RemoveMember(cells_[index_.at(Key(x, z))], renderer);
    }
  }
}

}  // namespace engine
