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

int BlockOf(float coordinate, int32_t cell) {
  const float within = coordinate - static_cast<float>(cell) * VisibilityGrid::CELL_SIZE;
  return std::clamp(static_cast<int>(within / VisibilityGrid::BLOCK_SIZE), 0, VisibilityGrid::BLOCKS_ACROSS - 1);
}

}  // namespace

void VisibilityGrid::Begin(const std::vector<ViewVolume>& views) {
  ++step_;
  tested_ = 0;
  oneView_ = views.size() == 1;
  const uint32_t at = step_ % HISTORY;
  kept_[at] = oneView_;
  motions_.fill({});
  if (!oneView_) return;
  const ViewVolume& now = views[0];
  views_[at] = now;
  // The rows of the rotation the view's own test makes, from that rotation, so that the
  // planes round as little apart from it as can be.
  const Vec3 cx = now.toView * Vec3{1, 0, 0};
  const Vec3 cy = now.toView * Vec3{0, 1, 0};
  const Vec3 cz = now.toView * Vec3{0, 0, 1};
  const Vec3 rowX{cx.x, cy.x, cz.x};
  const Vec3 rowY{cx.y, cy.y, cz.y};
  const Vec3 rowZ{cx.z, cy.z, cz.z};
  // Each limit as how far beyond it a point in view space is: as SeesSphere's tests read.
  auto plane = [&](Vec3 normal, float fromEye) { return Plane{normal, fromEye - Vec3::Dot(normal, now.eye)}; };
  if (now.orthographic) {
    planes_[0] = plane(rowX, -now.halfWidth);
    planes_[1] = plane(-rowX, -now.halfWidth);
    planes_[2] = plane(rowY, -now.halfHeight);
    planes_[3] = plane(-rowY, -now.halfHeight);
  } else {
    planes_[0] = plane((rowX - rowZ * now.tanX) * now.normX, 0.0f);
    planes_[1] = plane((-rowX - rowZ * now.tanX) * now.normX, 0.0f);
    planes_[2] = plane((rowY - rowZ * now.tanY) * now.normY, 0.0f);
    planes_[3] = plane((-rowY - rowZ * now.tanY) * now.normY, 0.0f);
  }
  planes_[4] = plane(-rowZ, now.nearClip);
  planes_[5] = plane(rowZ, -now.farClip);
  for (uint32_t k = 0; k < HISTORY; ++k) {
    const ViewVolume& then = views_[k];
    if (!kept_[k] || !then.SameShape(now)) continue;
    // A turn by an angle a moves a point at distance d from the eye by 2 sin(a / 2) × d.
    const float norms = std::sqrt(Quat::Dot(then.toView, then.toView) * Quat::Dot(now.toView, now.toView));
    const float alike = std::min(1.0f, std::fabs(Quat::Dot(then.toView, now.toView)) / norms);
    Motion& m = motions_[k];
    m.shift = Vec3::Distance(then.eye, now.eye);
    m.turn = 2.0f * std::sqrt(std::max(0.0f, 1.0f - alike * alike));
    // A plane's distance to a point moves by its normal's part of the eye's shift, and by
    // the turn of its normal over the point's reach from the eye.
    for (int i = 0; i < PLANES; ++i) m.along[i] = std::fabs(Vec3::Dot(planes_[i].normal, then.eye - now.eye));
  }
}

void VisibilityGrid::Keep(Tested& tested, const Sphere& s, float slack, const ViewVolume& view) {
  tested.step = step_;
  tested.reach = Vec3::Distance(s.center, view.eye);
  // Less what rounding may move the view's own tests by, far out as well as near.
  const float reach = std::max({std::fabs(s.center.x), std::fabs(s.center.y), std::fabs(s.center.z)});
  tested.slack = slack - (1.0e-3f + 1.0e-5f * (tested.reach + reach));
}

VisibilityGrid::Place VisibilityGrid::Retest(const Sphere& s, Tested& tested, const std::vector<ViewVolume>& views) {
  if (!oneView_) {
    tested.step = NEVER;
    Place place = Place::Out;
    for (const ViewVolume& v : views) {
      if (v.HoldsSphere(s.center, s.radius)) return Place::Held;
      if (place == Place::Out && v.SeesSphere(s.center, s.radius)) place = Place::Partial;
    }
    return place;
  }
  const ViewVolume::Standing standing = views[0].Stand(s.center, s.radius);
  Keep(tested, s, standing.slack, views[0]);
  return standing.held ? Place::Held : standing.seen ? Place::Partial : Place::Out;
}

VisibilityGrid::Cut VisibilityGrid::CutOf(const Sphere& block, const ViewVolume& view) const {
  Cut cut;
  auto farthest = [](Vec3 v) { return std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}); };
  // The view's own test rotates the centre's offset from the eye; the planes take the centre
  // as it is. Both round by a little of the lengths involved.
  const float reach = Vec3::Distance(block.center, view.eye) + block.radius;
  cut.margin = 1.0e-3f + 1.0e-5f * (reach + farthest(block.center) + block.radius + farthest(view.eye));
  for (uint8_t i = 0; i < PLANES; ++i) {
    // A member lies within the block's sphere, so no farther beyond a plane than it.
    const float inside = -(planes_[i].Beyond(block.center) + block.radius);
    if (inside > cut.margin) {
      cut.inside = std::min(cut.inside, inside);
    } else {
      cut.planes[cut.count++] = planes_[i];
      cut.across |= static_cast<uint8_t>(1u << i);
    }
  }
  return cut;
}

void VisibilityGrid::Quiet(Block& block, const Sphere& sphere, const Cut& cut, float left,
                           const std::vector<ViewVolume>& views) {
  block.quiet.step = NEVER;
  const float inside = cut.inside - cut.margin;
  if (!oneView_ || !(left > 0.0f) || !(inside > 0.0f)) return;
  // A member's answer holds while no plane moves across it: those that cut the block by
  // their own part of the view's move, the others, which the block is wholly inside, by all
  // of it. Seen from here, no member is farther from the eye than the block's sphere reaches.
  const float reach = Vec3::Distance(sphere.center, views[0].eye) + sphere.radius;
  block.quiet = {step_, reach, left, inside};
  block.across = cut.across;
}

void VisibilityGrid::Rest(Cell& cell, const Block* blocks) {
  cell.near = 0;
  cell.rest.step = NEVER;
  if (!oneView_ || cell.place != Place::Partial) return;
  // Each block's answers hold while the view moves less than they have left from here on:
  // what the view moved since their tests and what it moves from now add up.
  float rest = INFINITY;
  for (uint64_t bits = cell.filled; bits != 0; bits &= bits - 1) {
    const int b = std::countr_zero(bits);
    const Block& block = blocks[b];
    float left = Left(block.tested);
    if (block.place == Place::Partial) left = std::min({left, LeftCut(block), LeftInside(block)});
    if (left < NEAR_EDGE) {
      cell.near |= uint64_t{1} << b;
    } else {
      rest = std::min(rest, left);
    }
  }
  if (rest == INFINITY) rest = NEAR_EDGE;  // all near: walked again in a while all the same
  cell.rest = {step_, rest, Vec3::Distance(cell.sphere.center, views_[step_ % HISTORY].eye) + cell.sphere.radius};
}

bool VisibilityGrid::SeenByAny(const Sphere& s, const std::vector<ViewVolume>& views) {
  for (const ViewVolume& v : views) {
    if (v.SeesSphere(s.center, s.radius)) return true;
  }
  return false;
}

void VisibilityGrid::Refit(Cell& cell, Block* blocks, BlockContents* contents) {
  cell.refit = false;
  // New spheres answer anew.
  cell.tested.step = cell.rest.step = NEVER;
  for (uint32_t b = 0; b < BLOCKS; ++b) blocks[b].tested.step = blocks[b].quiet.step = NEVER;
  // A sphere around spheres: centred in the box around them, as far out as the farthest
  // reaches, and a little more, so that the views' rounding cannot set a member's sphere
  // across an edge its container's sphere keeps clear of.
  auto around = [](auto&& forEach) {
    Vec3 lo{INFINITY, INFINITY, INFINITY};
    Vec3 hi{-INFINITY, -INFINITY, -INFINITY};
    forEach([&](const Sphere& s) {
      lo = Vec3::Min(lo, s.center - Vec3{s.radius, s.radius, s.radius});
      hi = Vec3::Max(hi, s.center + Vec3{s.radius, s.radius, s.radius});
    });
    Sphere out{(lo + hi) * 0.5f, 0.0f};
    forEach([&](const Sphere& s) { out.radius = std::max(out.radius, Vec3::Distance(s.center, out.center) + s.radius); });
    const float reach = std::max({std::fabs(out.center.x), std::fabs(out.center.y), std::fabs(out.center.z)});
    out.radius += 1.0e-3f + 1.0e-5f * (reach + out.radius);
    return out;
  };
  for (uint32_t b = 0; b < BLOCKS; ++b) {
    BlockContents& block = contents[b];
    if (block.count == 0) continue;
    block.sphere = around([&](auto&& visit) {
      ForEachMember(chunks_, block, [&](const Chunk& chunk, uint32_t i) { visit(chunk.spheres[i]); });
    });
  }
  cell.sphere = around([&](auto&& visit) {
    for (uint32_t b = 0; b < BLOCKS; ++b) {
      if (contents[b].count != 0) visit(contents[b].sphere);
    }
  });
}

void VisibilityGrid::KeepRoomFor(std::size_t renderers) {
  renderers_ = std::max(renderers_, renderers);
  // Each block has one chunk that is not full at most, and only a block with a member has one.
  const std::size_t blocks = std::min(renderers_, contents_.size());
  const std::size_t chunks = renderers_ / CHUNK + blocks;
  engine::KeepRoomFor(chunks_, chunks);
  engine::KeepRoomFor(freeChunks_, chunks);
}

void VisibilityGrid::AddChunk(BlockContents& block) {
  uint32_t fresh;
  if (!freeChunks_.empty()) {
    fresh = freeChunks_.back();
    freeChunks_.pop_back();
  } else {
    fresh = static_cast<uint32_t>(chunks_.size());
    chunks_.emplace_back();
  }
  chunks_[fresh].count = 0;
  chunks_[fresh].seen = 0;
  chunks_[fresh].next = block.first;
  block.first = fresh;
}

void VisibilityGrid::SetSeen(Chunk& chunk, uint32_t i, bool seen) {
  const uint8_t bit = static_cast<uint8_t>(1u << i);
  chunk.seen = static_cast<uint8_t>(seen ? chunk.seen | bit : chunk.seen & ~bit);
}

void VisibilityGrid::Insert(Renderer& renderer) {
  Renderer::Culling& c = renderer.culling_;
  const Sphere sphere = Sphere::Of(c.bounds);
  c.inGrid = true;
  // Bounds that are not numbers have no cell; the view test rejects them as before.
  c.wide = !std::isfinite(sphere.center.x + sphere.center.y + sphere.center.z + sphere.radius) || sphere.radius > WIDEST;
  if (c.wide) {
    c.slot = static_cast<uint32_t>(wide_.size());
    wide_.push_back(&renderer);
    return;
  }
  const int32_t x = CellOf(sphere.center.x);
  const int32_t z = CellOf(sphere.center.z);
  auto [it, added] = index_.try_emplace(Key(x, z), static_cast<uint32_t>(cells_.size()));
  if (added) {
    cells_.emplace_back();
    blocks_.resize(blocks_.size() + BLOCKS);
    contents_.resize(contents_.size() + BLOCKS);
    KeepRoomFor(renderers_);
  }
  c.cell = it->second;
  c.block = static_cast<uint8_t>(BlockOf(sphere.center.x, x) * BLOCKS_ACROSS + BlockOf(sphere.center.z, z));
  Cell& cell = cells_[c.cell];
  Block& state = blocks_[c.cell * BLOCKS + c.block];
  BlockContents& block = contents_[c.cell * BLOCKS + c.block];
  if (block.first == NO_CHUNK || chunks_[block.first].count == CHUNK) AddChunk(block);
  Chunk& chunk = chunks_[block.first];
  c.chunk = block.first;
  c.slot = chunk.count++;
  chunk.spheres[c.slot] = sphere;
  chunk.renderers[c.slot] = &renderer;
  SetSeen(chunk, c.slot, renderer.visible_);
  ++block.count;
  cell.filled |= uint64_t{1} << c.block;
  state.joined = cell.joined = cell.refit = true;
  ++cell.count;
}

void VisibilityGrid::Remove(Renderer& renderer) {
  Renderer::Culling& c = renderer.culling_;
  if (!c.inGrid) return;
  c.inGrid = false;
  if (c.wide) {
    Renderer* last = wide_.back();
    wide_[c.slot] = last;
    last->culling_.slot = c.slot;
    wide_.pop_back();
  } else {
    Cell& cell = cells_[c.cell];
    BlockContents& block = contents_[c.cell * BLOCKS + c.block];
    // The first chunk's last member takes its place.
    Chunk& first = chunks_[block.first];
    const uint32_t last = first.count - 1;
    Chunk& hole = chunks_[c.chunk];
    hole.spheres[c.slot] = first.spheres[last];
    hole.renderers[c.slot] = first.renderers[last];
    SetSeen(hole, c.slot, (first.seen >> last) & 1u);
    first.renderers[last]->culling_.chunk = c.chunk;
    first.renderers[last]->culling_.slot = c.slot;
    if (--first.count == 0) {
      freeChunks_.push_back(block.first);
      block.first = first.next;
    }
    if (--block.count == 0) cell.filled &= ~(uint64_t{1} << c.block);
    // What is left answers as before; its spheres may shrink.
    cell.refit = true;
    --cell.count;
  }
  c.slot = Renderer::NO_SLOT;
}

}  // namespace engine
