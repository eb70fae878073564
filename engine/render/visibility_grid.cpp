#include "engine/render/visibility_grid.h"

#include <algorithm>
#include <cmath>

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
  }
  return cells_[it->second];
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
      cell.box = cell.members.empty() ? b : Union(cell.box, b);
      cell.members.push_back(&renderer);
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
      std::vector<Renderer*>& members = cells_[index_.at(Key(x, z))].members;
      auto it = std::find(members.begin(), members.end(), &renderer);
      *it = members.back();
      members.pop_back();
    }
  }
}

}  // namespace engine
