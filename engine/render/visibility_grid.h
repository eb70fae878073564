// VisibilityGrid: the render system's renderers that stay put, filed by where they are in
// square cells over the ground (x and z), each cut into blocks. A cell and each of its blocks
// keep a sphere around the bounding spheres of their renderers, which is the test the views
// make of a renderer (`ViewVolume::SeesBounds`): a sphere wholly in some view holds renderers
// that view sees, one that no view reaches holds none that any sees. So the answer of a cell
// or block that stays wholly in view, or out of every view, from one render step to the next
// is the answer it gave before, and a step visits only the renderers of blocks that the
// views' edges cut or that came into view or left it. With one view (the game's), each test
// also keeps how far its sphere was from changing its answer, and the view's placements of
// the last steps say how far it has moved and turned since: what the view cannot have
// carried across an edge is not tested again, so a view running past scenery tests only what
// lies about its edges. The view's limits are planes in the world, worked out once a step:
// the members of a block the view cuts are tested only against the planes that cut the
// block's sphere (one closer to a plane than rounding can tell is left to the view's own
// test), and what they found holds while each of those planes moves by less than its own
// part of the view's move. A cell the view cuts visits only its blocks near an edge until its
// others may have come near one too. A renderer wider than a cell (a ground plane) is kept
// apart and tested every step.
//
// A block's members sit in chunks of a pool all blocks share, and the pool keeps room for as
// many chunks as the renderers of the system could fill: a renderer that stops in a crowded
// block in the middle of play is filed without the heap, wherever it stops.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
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
  static_assert(BLOCKS_ACROSS * BLOCKS_ACROSS == 64, "a cell's blocks with members are the bits of a word");
  // A renderer whose bounding sphere's radius is larger is wide: kept in a list of its own.
  static constexpr float WIDEST = CELL_SIZE;

  // Room for `renderers` renderers however they come to be filed (in cells it has made).
  void KeepRoomFor(std::size_t renderers);
  // Files `renderer` by the world bounds it was last bounded with.
  void Insert(Renderer& renderer);
  void Remove(Renderer& renderer);

  // Sets every cell and block against `views`, tests the renderers of blocks the views'
  // edges cut, of blocks that came into view or left it, and those filed since, and calls
  // `tell(renderer, seen)` for each whose answer is not the one it gave in the last step, and
  // for every wide one. The others are seen as they were. With one view, a cell or block
  // whose last test left it farther from the view's edges than the view has moved since
  // (against it), or a block seen in part whose members all were, is not tested again.
  template <class F>
  void Test(const std::vector<ViewVolume>& views, F&& tell) {
    Begin(views);
    for (Renderer* r : wide_) tell(*r, SeenByAny(Sphere::Of(r->culling_.bounds), views));
    for (uint32_t c = 0; c < cells_.size(); ++c) {
      Cell& cell = cells_[c];
      if (cell.count == 0) continue;
      Block* const blocks = &blocks_[c * BLOCKS];
      BlockContents* const contents = &contents_[c * BLOCKS];
      if (cell.refit) Refit(cell, blocks, contents);
      const Place now = Still(cell.tested) ? cell.place : Retest(cell.sphere, cell.tested, views);
      if (now == cell.place && now != Place::Partial && !cell.joined) continue;
      // Seen in part as before: only its blocks near an edge, until the others may be too.
      const bool whole = now != cell.place || cell.joined || !Still(cell.rest);
      cell.place = now;
      cell.joined = false;
      for (uint64_t bits = whole ? cell.filled : cell.near; bits != 0; bits &= bits - 1) {
        const int b = std::countr_zero(bits);
        Block& block = blocks[b];
        const BlockContents& content = contents[b];
        const Place was = block.place;
        if (now == Place::Partial) {
          block.place = Still(block.tested) ? was : Retest(content.sphere, block.tested, views);
        } else {
          block.place = now;
          block.tested.step = NEVER;  // its own test would say more than the cell's
        }
        if (block.place == was && !block.joined && (block.place != Place::Partial || StillQuiet(block))) {
          continue;
        }
        block.joined = false;
        auto answer = [&](Chunk& chunk, uint32_t i, bool seen) {
          const uint8_t bit = static_cast<uint8_t>(1u << i);
          if (seen == ((chunk.seen & bit) != 0)) return;
          chunk.seen ^= bit;
          tell(*chunk.renderers[i], seen);
        };
        if (block.place != Place::Partial) {
          const bool seen = block.place == Place::Held;
          ForEachMember(chunks_, content, [&](Chunk& chunk, uint32_t i) { answer(chunk, i, seen); });
          continue;
        }
        tested_ += content.count;
        // The least any member has left before its answer can change, from this step's view.
        float quiet = INFINITY;
        const Cut cut = oneView_ ? CutOf(content.sphere, views[0]) : Cut{};
        ForEachMember(chunks_, content, [&](Chunk& chunk, uint32_t i) {
          answer(chunk, i, Sees(chunk.spheres[i], cut, views, quiet));
        });
        Quiet(block, content.sphere, cut, quiet, views);
      }
      if (whole) Rest(cell, blocks);
    }
  }
  // For tests: how many filed renderers the last Test tested one by one.
  std::size_t TestedCount() const { return tested_; }

  // Every filed renderer once.
  template <class F>
  void ForEach(F&& visit) const {
    for (Renderer* r : wide_) visit(*r);
    for (const BlockContents& content : contents_) {
      ForEachMember(chunks_, content, [&](const Chunk& chunk, uint32_t i) { visit(*chunk.renderers[i]); });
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
  static constexpr uint32_t NEVER = UINT32_MAX;
  // Views of the last steps, to bound how far a view has moved since one of them.
  static constexpr uint32_t HISTORY = 32;
  // A test's answer holds until the view has moved against the sphere by its slack.
  struct Tested {
    uint32_t step = NEVER;  // of the test
    float slack = 0.0f;
    float reach = 0.0f;  // from the eye to the sphere's centre, then
  };
  // Of a block seen in part: no member's answer changes while the view moves less than
  // `cut` against the limits that cut the block (their bits in the block's `across`, see
  // Plane) and less than `inside` at all (for the limits it is wholly inside).
  struct Hold {
    uint32_t step = NEVER;  // of the pass over its members
    float reach = 0.0f;     // from the eye to the farthest a member can be, then
    float cut = 0.0f;
    float inside = 0.0f;
  };
  static constexpr uint32_t NO_CHUNK = UINT32_MAX;
  static constexpr uint32_t CHUNK = 8;
  // Every chunk of a block is full but its first, which takes the next member. A pass over
  // its members reads what each was last told and their spheres, in the chunk's first three
  // lines, and a renderer only when its answer changes.
  struct alignas(64) Chunk {
    uint32_t count = 0;
    uint32_t next = NO_CHUNK;
    // A bit a member: as its renderer was last told, so that an unchanged answer touches nothing else.
    uint8_t seen = 0;
    std::array<Sphere, CHUNK> spheres;
    std::array<Renderer*, CHUNK> renderers;
  };
  static_assert(CHUNK <= 8, "a chunk's members are the bits of a byte");
  static constexpr uint32_t BLOCKS = BLOCKS_ACROSS * BLOCKS_ACROSS;  // a cell's
  // What a step reads of a block it sets against the view, two to a cache line: most blocks
  // a step visits (those near an edge) find that their answers still hold and read nothing
  // else, so their spheres and members are kept apart (BlockContents).
  struct alignas(32) Block {
    Place place = Place::Unknown;
    bool joined = false;  // took a renderer since the last step
    uint8_t across = 0;   // of `quiet`, here where it packs
    Tested tested;
    Hold quiet;
  };
  static_assert(sizeof(Block) == 32);
  struct BlockContents {
    Sphere sphere;  // around its members' spheres
    uint32_t first = NO_CHUNK;
    uint32_t count = 0;
  };
  // A cell's blocks are the BLOCKS from its index times BLOCKS in blocks_ and contents_, so
  // a step's pass over the cells reads a line each.
  struct alignas(64) Cell {
    uint64_t filled = 0;  // a bit for each block with members
    // Seen in part: the blocks that were near an edge (a bit each) when all were last set
    // against the view, and how long the others hold.
    uint64_t near = 0;
    Tested tested;
    Tested rest;
    Sphere sphere;  // around its blocks' spheres
    uint32_t count = 0;
    Place place = Place::Unknown;
    bool joined = false;
    bool refit = false;  // its spheres are worked out again before the next test
  };
  static_assert(sizeof(Cell) == 64);
  // A limit of the one view as a plane in the world: a sphere passes it while its centre lies
  // no farther beyond the plane than its radius. Each is a distance, so it moves by no more
  // than a point does against the view.
  struct Plane {
    Vec3 normal;
    float offset = 0.0f;
    float Beyond(Vec3 p) const { return Vec3::Dot(normal, p) + offset; }
  };
  static constexpr int PLANES = 6;  // four sides, near and far
  // The limits a block's sphere is not wholly inside, by more than rounding, this step.
  struct Cut {
    std::array<Plane, PLANES> planes;
    int count = 0;
    uint8_t across = 0;  // the bits of those planes
    float margin = 0.0f;      // how far rounding may set the planes apart from the view's own test
    float inside = INFINITY;  // how far every member is inside the other limits
  };
  // How far the view has moved since a step: by `shift` at its eye, `along` each limit's
  // plane as it is now (its normal's part of the shift), and turned so that a point at
  // distance d from the eye moved by up to `turn` × d, against any plane too.
  struct Motion {
    float shift = INFINITY;
    float turn = 0.0f;
    std::array<float, PLANES> along{INFINITY, INFINITY, INFINITY, INFINITY, INFINITY, INFINITY};
  };

  // `visit(chunk, i)` for each member; `chunks` is chunks_, const or not as they are to be.
  template <class Chunks, class F>
  static void ForEachMember(Chunks& chunks, const BlockContents& block, F&& visit) {
    for (uint32_t c = block.first; c != NO_CHUNK; c = chunks[c].next) {
      auto& chunk = chunks[c];
      for (uint32_t i = 0; i < chunk.count; ++i) visit(chunk, i);
    }
  }
  // A chunk from the room kept, at the front of `block`'s.
  void AddChunk(BlockContents& block);
  static void SetSeen(Chunk& chunk, uint32_t i, bool seen);
  static uint64_t Key(int32_t x, int32_t z) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(x)) << 32) | static_cast<uint32_t>(z);
  }
  // A new step: keeps the view and how far it moved since each of the last steps.
  void Begin(const std::vector<ViewVolume>& views);
  // How much of its slack a test has left: what the view moved since is taken off; nothing
  // (less than zero) once its step has left the history.
  // `across` names the limits whose planes alone can change the answer; none: any.
  float Left(uint32_t step, float slack, float reach, uint8_t across) const {
    if (step == NEVER || step_ - step >= HISTORY) return -INFINITY;
    const Motion& m = motions_[step % HISTORY];
    float shift = across == 0 ? m.shift : 0.0f;
    for (uint8_t a = across; a != 0; a &= a - 1) shift = std::max(shift, m.along[std::countr_zero(a)]);
    return slack - (shift + m.turn * reach);
  }
  float Left(const Tested& t) const { return Left(t.step, t.slack, t.reach, 0); }
  // Of a block seen in part, against the limits that cut it and against the others.
  float LeftCut(const Block& b) const { return Left(b.quiet.step, b.quiet.cut, b.quiet.reach, b.across); }
  float LeftInside(const Block& b) const { return Left(b.quiet.step, b.quiet.inside, b.quiet.reach, 0); }
  // Whether what the last test found still holds: the view moved less than its slack since.
  bool Still(const Tested& t) const { return Left(t) > 0.0f; }
  // Whether every member of a block seen in part still answers as at its last pass.
  bool StillQuiet(const Block& b) const { return LeftCut(b) > 0.0f && LeftInside(b) > 0.0f; }
  // Where `s` stands in the views now.
  Place Retest(const Sphere& s, Tested& tested, const std::vector<ViewVolume>& views);
  Cut CutOf(const Sphere& block, const ViewVolume& view) const;
  // A member of a block seen in part; `quiet` is lowered to what its answer has left.
  bool Sees(const Sphere& s, const Cut& cut, const std::vector<ViewVolume>& views, float& quiet) const {
    if (!oneView_) return SeenByAny(s, views);
    float beyond = -INFINITY;
    for (int i = 0; i < cut.count; ++i) {
      const float b = cut.planes[i].Beyond(s.center) - s.radius;
      if (!(b <= beyond)) beyond = b;  // a plane that is not a number leaves it to the view
    }
    if (beyond > cut.margin) {
      quiet = std::min(quiet, beyond - cut.margin);
      return false;
    }
    if (beyond < -cut.margin) {
      quiet = std::min(quiet, -beyond - cut.margin);
      return true;
    }
    quiet = 0.0f;
    return views[0].SeesSphere(s.center, s.radius);
  }
  void Keep(Tested& tested, const Sphere& s, float slack, const ViewVolume& view);
  // After a pass over a block seen in part: how long all its members' answers hold.
  // `left` is against the limits that cut it.
  void Quiet(Block& block, const Sphere& sphere, const Cut& cut, float left, const std::vector<ViewVolume>& views);
  static bool SeenByAny(const Sphere& s, const std::vector<ViewVolume>& views);
  // After setting all of a cell's blocks against the view: which are near its edges, and how
  // long the others' answers hold.
  void Rest(Cell& cell, const Block* blocks);
  // A block whose answers hold for less of the view's move than this is near an edge.
  static constexpr float NEAR_EDGE = 1.0f;
  // Spheres around the spheres of its members, grown a little past rounding.
  void Refit(Cell& cell, Block* blocks, BlockContents* contents);

  std::vector<Cell> cells_;
  std::vector<Block> blocks_;
  std::vector<BlockContents> contents_;
  std::vector<Chunk> chunks_;
  std::vector<uint32_t> freeChunks_;
  std::size_t renderers_ = 0;  // the room kept, in renderers
  std::unordered_map<uint64_t, uint32_t> index_;  // a cell's key to its place in cells_
  std::vector<Renderer*> wide_;
  std::size_t tested_ = 0;
  uint32_t step_ = 0;
  bool oneView_ = false;  // tests' answers are kept only with one view
  std::array<ViewVolume, HISTORY> views_;
  std::array<bool, HISTORY> kept_{};  // a step of one view
  std::array<Motion, HISTORY> motions_;
  std::array<Plane, PLANES> planes_;  // of the one view, this step
};

}  // namespace engine
