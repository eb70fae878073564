// Visibility of renderers that stay put (filed by place) and of those that move: whatever the
// render system keeps between frames, what it sees must be what a test of every renderer's
// bounds against every view sees.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "bench/support/alloc_counter.h"
#include "engine/camera/camera.h"
#include "engine/camera/camera_system.h"
#include "engine/core/random.h"
#include "engine/frame/frame_driver.h"
#include "engine/platform/job_system.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_system.h"
#include "engine/render/visibility_grid.h"

using engine::GameObject;
using engine::MeshRenderer;
using engine::Quat;
using engine::Transform;
using engine::Vec3;

namespace {

constexpr float FRAME = 0.02f;
constexpr int SETTLE = static_cast<int>(engine::RenderSystem::SETTLE_FRAMES);

class VisibilityGridTest : public ::testing::Test {
 protected:
  engine::FrameDriver driver;
  engine::CameraSystem& cameras = driver.AddModule<engine::CameraSystem>();
  engine::RenderSystem& render = driver.AddModule<engine::RenderSystem>();
  engine::Scene& scene = driver.GetScene();
  GameObject& cameraObject = scene.CreateObject("camera");
  engine::Camera& camera = cameraObject.AddComponent<engine::Camera>();

  VisibilityGridTest() { camera.farClipPlane = 100.0f; }

  MeshRenderer& Box(Vec3 position, Transform* parent = nullptr) {
    GameObject& o = scene.CreateObject("box", parent);
    o.GetTransform().SetPosition(position);
    return o.AddComponent<MeshRenderer>();
  }
  // Scenery beside a track: four columns of boxes along z, two a side, `spacing` apart.
  std::vector<MeshRenderer*> ColumnsOfBoxes(int perColumn, float spacing) {
    std::vector<MeshRenderer*> all;
    for (float x : {-9.0f, -6.0f, 6.0f, 9.0f}) {
      for (int i = 0; i < perColumn; ++i) all.push_back(&Box({x, 0.5f, spacing * i}));
    }
    return all;
  }
  // Enough frames for every renderer that stays put to be filed by place.
  void Settle() { driver.Run(SETTLE + 1, FRAME); }
  // What every renderer should read: its bounds now against every live camera's view.
  static bool SeenByAll(const std::vector<engine::Camera*>& all, const engine::Renderer& r) {
    for (const engine::Camera* c : all) {
      if (c->Volume().SeesBounds(r.WorldBounds())) return true;
    }
    return false;
  }
};

// Moves that reach a renderer's world placement without touching its own transform.
struct ParentMove {
  const char* name;
  bool settledFirst;
  // Moves the model out of the view: the renderer is on `child`, under `parent`, under `top`.
  void (*move)(Transform& top, Transform& parent, Transform& child, Transform& elsewhere);
};

class ParentMoves : public VisibilityGridTest, public ::testing::WithParamInterface<ParentMove> {};

TEST_P(ParentMoves, ARendererMovedFromAboveIsCulledWhereItIsNow) {
  const ParentMove& c = GetParam();
  GameObject& top = scene.CreateObject("top");
  GameObject& parent = scene.CreateObject("parent", &top.GetTransform());
  GameObject& elsewhere = scene.CreateObject("elsewhere");
  elsewhere.GetTransform().SetPosition({0, 0, -50});
  MeshRenderer& r = Box({0, 0, 10}, &parent.GetTransform());
  if (c.settledFirst) {
    Settle();
    ASSERT_EQ(render.FiledCount(), 1u);
  } else {
    driver.Step(FRAME);
  }
  ASSERT_TRUE(r.IsVisible());
  c.move(top.GetTransform(), parent.GetTransform(), r.GetTransform(), elsewhere.GetTransform());
  driver.Step(FRAME);
  EXPECT_FALSE(r.IsVisible()) << "now at " << r.GetTransform().Position().z;
  // And back into view after standing still out of it long enough to be filed there.
  Settle();
  top.GetTransform().SetParent(nullptr);
  parent.GetTransform().SetParent(&top.GetTransform(), false);
  r.GetTransform().SetParent(&parent.GetTransform(), false);
  top.GetTransform().SetPositionAndRotation({}, Quat::Identity());
  parent.GetTransform().SetPositionAndRotation({}, Quat::Identity());
  r.GetTransform().SetPosition({0, 0, 10});
  driver.Step(FRAME);
  EXPECT_TRUE(r.IsVisible());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ParentMoves,
    ::testing::Values(
        ParentMove{"ParentMovesBehind", false, [](Transform&, Transform& p, Transform&, Transform&) { p.SetPosition({0, 0, -30}); }},
        ParentMove{"SettledParentMovesBehind", true, [](Transform&, Transform& p, Transform&, Transform&) { p.SetPosition({0, 0, -30}); }},
        ParentMove{"SettledGrandparentMovesAside", true,
                   [](Transform& top, Transform&, Transform&, Transform&) { top.SetPosition({300, 0, 0}); }},
        ParentMove{"SettledGrandparentTurnsAround", true,
                   [](Transform& top, Transform&, Transform&, Transform&) { top.SetRotation(Quat::Euler({0, 180, 0})); }},
        ParentMove{"SettledParentGrowsAway", true,
                   [](Transform&, Transform& p, Transform&, Transform&) { p.SetLocalScale({1, 1, 20}); }},
        ParentMove{"SettledRendererTakenUnderAnotherParent", true,
                   [](Transform&, Transform&, Transform& r, Transform& e) { r.SetParent(&e, false); }}),
    [](const ::testing::TestParamInfo<ParentMove>& c) { return std::string(c.param.name); });

TEST_F(VisibilityGridTest, AFiledRendererThatStartsMovingLeavesItsCellsAndIsFiledAgainWhereItStops) {
  MeshRenderer& r = Box({0, 0, 10});
  MeshRenderer& neighbour = Box({1, 0, 10});
  Settle();
  ASSERT_EQ(render.FiledCount(), 2u);
  // It runs off along the x axis, out of the view and through many cells.
  for (int i = 1; i <= 20; ++i) {
    r.GetTransform().SetPosition({i * 10.0f, 0, 10});
    driver.Step(FRAME);
    EXPECT_EQ(r.IsVisible(), i * 10.0f < 10.0f) << "at x " << i * 10.0f;
  }
  EXPECT_EQ(render.MovingCount(), 1u);
  EXPECT_EQ(render.FiledCount(), 1u);
  EXPECT_TRUE(neighbour.IsVisible()) << "its old cell still holds the neighbour";
  Settle();
  EXPECT_EQ(render.FiledCount(), 2u);
  EXPECT_FALSE(r.IsVisible());
  // The camera turns to where it stopped: seen there, and not where it was.
  cameraObject.GetTransform().SetPosition({200, 0, 0});
  driver.Step(FRAME);
  EXPECT_TRUE(r.IsVisible());
  EXPECT_FALSE(neighbour.IsVisible());
}

// Random boxes of random sizes (some far wider than a cell) and views in every direction:
// the render system sees exactly what testing every renderer sees, settled or not.
TEST_F(VisibilityGridTest, WhatIsSeenIsWhatTestingEveryRendererSees) {
  engine::Random random(7);
  std::vector<MeshRenderer*> all;
  for (int i = 0; i < 600; ++i) {
    MeshRenderer& r = Box({random.Range(-150.0f, 150.0f), random.Range(-5.0f, 5.0f), random.Range(-150.0f, 150.0f)});
    float size = i % 50 == 0 ? random.Range(40.0f, 400.0f) : random.Range(0.2f, 6.0f);
    r.GetTransform().SetLocalScale({size, random.Range(0.2f, 3.0f), random.Range(0.2f, 6.0f)});
    r.GetTransform().SetRotation(Quat::Euler({0, random.Range(0.0f, 360.0f), 0}));
    if (i % 7 == 0) r.mesh = engine::MeshKind::Plane;
    all.push_back(&r);
  }
  GameObject& second = scene.CreateObject("second camera");
  engine::Camera& secondCamera = second.AddComponent<engine::Camera>();
  secondCamera.farClipPlane = 40.0f;
  std::vector<engine::Camera*> live{&camera, &secondCamera};
  for (int view = 0; view < 40; ++view) {
    if (view == 20) Settle();
    if (view % 5 == 0) {
      // Some move, as props knocked about do.
      for (int i = 0; i < 10; ++i) {
        Transform& t = all[static_cast<std::size_t>(random.Range(0, 600))]->GetTransform();
        t.SetPosition(t.Position() + Vec3{random.Range(-30.0f, 30.0f), 0, random.Range(-30.0f, 30.0f)});
      }
    }
    cameraObject.GetTransform().SetPositionAndRotation(
        {random.Range(-100.0f, 100.0f), random.Range(0.0f, 20.0f), random.Range(-100.0f, 100.0f)},
        Quat::Euler({random.Range(-30.0f, 60.0f), random.Range(0.0f, 360.0f), 0}));
    second.GetTransform().SetPositionAndRotation({0, 2, 0}, Quat::Euler({0, view * 9.0f, 0}));
    driver.Step(FRAME);
    int seen = 0;
    for (const MeshRenderer* r : all) {
      ASSERT_EQ(r->IsVisible(), SeenByAll(live, *r)) << "view " << view << ", box at " << r->GetTransform().Position().x
                                                     << ", " << r->GetTransform().Position().z;
      seen += r->IsVisible() ? 1 : 0;
    }
    EXPECT_GT(seen, 0) << "view " << view;
  }
  EXPECT_GT(render.FiledCount(), 500u);
}

// Props knocked about stop where they stop, often in a cell that then holds more than it
// ever did: they are filed there in room kept as they joined, not from the heap, and what
// left the cell, from anywhere in it, is gone from it.
TEST_F(VisibilityGridTest, RenderersThatStopInACrowdedCellAreFiledThereWithoutTheHeap) {
  std::vector<MeshRenderer*> crowd;
  std::vector<MeshRenderer*> strays;
  // As many as a list that doubles as it grows has room for, in one cell.
  for (int i = 0; i < 32; ++i) crowd.push_back(&Box({0.2f * static_cast<float>(i), 0, 10}));
  for (int i = 0; i < 40; ++i) strays.push_back(&Box({-100.0f - static_cast<float>(i), 0, 10}));
  Settle();
  ASSERT_EQ(render.FiledCount(), 72u);
  std::size_t allocations = 0;
  {
    bench::AllocationScope scope;
    // Every other one of the crowd goes where the strays were, and the strays crowd in.
    for (std::size_t i = 0; i < crowd.size(); i += 2) {
      crowd[i]->GetTransform().SetPosition({-100.0f - static_cast<float>(i), 0, 10});
    }
    for (std::size_t i = 0; i < strays.size(); ++i) {
      strays[i]->GetTransform().SetPosition({0.1f + 0.2f * static_cast<float>(i), 0, 12});
    }
    Settle();
    allocations = scope.Count();
  }
  EXPECT_EQ(allocations, 0u);
  EXPECT_EQ(render.FiledCount(), 72u);
  for (const std::vector<MeshRenderer*>* group : {&crowd, &strays}) {
    for (const MeshRenderer* r : *group) {
      EXPECT_EQ(r->IsVisible(), SeenByAll({&camera}, *r)) << "box at " << r->GetTransform().Position().x;
    }
  }
  EXPECT_TRUE(strays[20]->IsVisible());
  EXPECT_FALSE(crowd[20]->IsVisible());
  // The camera turns to where the crowd's half went.
  cameraObject.GetTransform().SetPosition({-110, 0, 0});
  driver.Step(FRAME);
  EXPECT_TRUE(crowd[10]->IsVisible());
  EXPECT_FALSE(strays[10]->IsVisible());
}

// A view that turns a little each frame over a field of boxes, some joining, leaving or
// moving as it turns: blocks stay in or out of view for many frames while others cross its
// edges, and what is seen must still be what testing every renderer sees, frame by frame.
TEST_F(VisibilityGridTest, AViewTurningSlowlySeesWhatTestingEveryRendererSees) {
  engine::Random random(11);
  std::vector<MeshRenderer*> all;
  for (int i = 0; i < 400; ++i) {
    all.push_back(&Box({random.Range(-60.0f, 60.0f), random.Range(0.0f, 4.0f), random.Range(-60.0f, 60.0f)}));
  }
  cameraObject.GetTransform().SetPosition({0, 3, 0});
  Settle();
  std::vector<engine::Camera*> live{&camera};
  for (int frame = 0; frame < 240; ++frame) {
    cameraObject.GetTransform().SetRotation(Quat::Euler({10.0f, frame * 1.5f, 0}));
    if (frame % 10 == 0) {
      MeshRenderer& joining = Box({random.Range(-60.0f, 60.0f), 1, random.Range(-60.0f, 60.0f)});
      all.push_back(&joining);
      all[static_cast<std::size_t>(random.Range(0, static_cast<int>(all.size())))]->SetEnabled(false);
      Transform& moved = all[static_cast<std::size_t>(random.Range(0, static_cast<int>(all.size())))]->GetTransform();
      moved.SetPosition(moved.Position() + Vec3{random.Range(-20.0f, 20.0f), 0, random.Range(-20.0f, 20.0f)});
    }
    driver.Step(FRAME);
    for (const MeshRenderer* r : all) {
      bool expected = r->IsActiveAndEnabled() && SeenByAll(live, *r);
      ASSERT_EQ(r->IsVisible(), expected) << "frame " << frame << ", box at " << r->GetTransform().Position().x
                                          << ", " << r->GetTransform().Position().z;
    }
  }
}

// A view running along columns of boxes, as a runner's camera passes the scenery beside its
// track: seen exactly as testing every renderer sees it, frame by frame, while each frame
// tests only the few renderers about the view's edges that its move may have carried across.
TEST_F(VisibilityGridTest, AViewRunningAlongColumnsTestsOnlyWhatItsMoveMayHaveCarriedAcross) {
  std::vector<MeshRenderer*> all = ColumnsOfBoxes(500, 0.4f);
  camera.farClipPlane = 120.0f;
  cameraObject.GetTransform().SetPositionAndRotation({0, 3, -10}, Quat::Euler({8, 0, 0}));
  Settle();
  std::vector<engine::Camera*> live{&camera};
  std::size_t tested = 0;
  constexpr int FRAMES = 300;
  for (int frame = 0; frame < FRAMES; ++frame) {
    cameraObject.GetTransform().SetPosition({0, 3, -10 + 0.2f * frame});
    driver.Step(FRAME);
    tested += render.TestedFiledCount();
    for (const MeshRenderer* r : all) {
      ASSERT_EQ(r->IsVisible(), SeenByAll(live, *r)) << "frame " << frame << ", box at "
                                                      << r->GetTransform().Position().x << ", "
                                                      << r->GetTransform().Position().z;
    }
  }
  EXPECT_LT(tested / FRAMES, all.size() / 25) << "renderers tested a frame, of " << all.size();
}

// Renderers filed in play where nothing was filed before (cells the grid makes after its
// first steps, blocks of a cell that had none) or among others, whether they joined there or
// stopped there, are seen as testing every renderer sees them while the view runs past.
struct LateFiling {
  const char* name;
  Vec3 at;       // where the late ones start, a box apart along z
  bool joining;  // new renderers, rather than some of the field moved there
};

class LateFilings : public VisibilityGridTest, public ::testing::WithParamInterface<LateFiling> {};

TEST_P(LateFilings, RenderersFiledAfterTheFirstStepsAreSeenAsTestingEveryRendererSees) {
  const LateFiling& c = GetParam();
  std::vector<MeshRenderer*> all = ColumnsOfBoxes(100, 1.0f);
  camera.farClipPlane = 60.0f;
  cameraObject.GetTransform().SetPositionAndRotation({0, 3, -10}, Quat::Euler({8, 0, 0}));
  Settle();
  for (int i = 0; i < 40; ++i) {
    const Vec3 at = c.at + Vec3{0, 0, 1.0f * i};
    if (c.joining) {
      all.push_back(&Box(at));
    } else {
      all[static_cast<std::size_t>(i * 7)]->GetTransform().SetPosition(at);
    }
  }
  Settle();
  ASSERT_EQ(render.FiledCount(), all.size());
  std::vector<engine::Camera*> live{&camera};
  for (int frame = 0; frame < 200; ++frame) {
    cameraObject.GetTransform().SetPosition({0, 3, -10 + 1.0f * frame});
    driver.Step(FRAME);
    for (const MeshRenderer* r : all) {
      ASSERT_EQ(r->IsVisible(), SeenByAll(live, *r)) << "frame " << frame << ", box at "
                                                      << r->GetTransform().Position().x << ", "
                                                      << r->GetTransform().Position().z;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, LateFilings,
                         ::testing::Values(LateFiling{"JoinNewCellsAhead", {0, 0.5f, 130}, true},
                                           LateFiling{"StopInNewCellsAside", {-40, 0.5f, 20}, false},
                                           LateFiling{"JoinEmptyBlocksOfFiledCells", {2, 0.5f, 20}, true},
                                           LateFiling{"StopAmongTheField", {7, 0.5f, 30.5f}, false}),
                         [](const auto& test) { return std::string(test.param.name); });

// A view, in perspective or not, near the origin or far out where rounding is coarse, with
// boxes set on each of its limits (the sides, near and far) as closely as floats allow, just
// inside and just outside: the members of the blocks it cuts, tested against its limits as
// planes in the world, are seen exactly as the view's own test of each sees them, also while
// the view creeps on by less than rounding and then moves on, across some planes and along
// others, and turns (what a block seen in part keeps is bounded by each plane's own part of
// the move).
struct EdgeView {
  const char* name;
  bool orthographic;
  Vec3 eye;
  Vec3 move;   // a frame's, in view space, once it moves on
  float turn;  // degrees a frame about the vertical, once it moves on
};

class EdgeViews : public VisibilityGridTest, public ::testing::WithParamInterface<EdgeView> {};

TEST_P(EdgeViews, BoxesOnTheViewsLimitsAreSeenAsTheViewsOwnTestSeesThem) {
  const EdgeView& c = GetParam();
  camera.orthographic = c.orthographic;
  camera.orthographicSize = 6.0f;
  camera.farClipPlane = 40.0f;
  const Quat turn = Quat::Euler({10, 20, 0});
  cameraObject.GetTransform().SetPositionAndRotation(c.eye, turn);
  const engine::ViewVolume view = camera.Volume();
  // Where a box's sphere (radius r) lies `beyond` past a limit, in view space at depth d.
  const float r = std::sqrt(3.0f) * 0.5f;
  auto side = [&](float d, float beyond, float tan, float norm, float half) {
    return c.orthographic ? half + r + beyond : d * tan + (r + beyond) / norm;
  };
  std::vector<MeshRenderer*> all;
  for (float beyond : {-1.0e-2f, -1.0e-4f, -1.0e-6f, 0.0f, 1.0e-6f, 1.0e-4f, 1.0e-2f}) {
    for (float d : {4.0f, 11.0f, 23.0f, 35.0f}) {
      const float x = side(d, beyond, view.tanX, view.normX, view.halfWidth);
      const float y = side(d, beyond, view.tanY, view.normY, view.halfHeight);
      const Vec3 inView[] = {{x, 0, d}, {-x, 0, d}, {0, y, d}, {0, -y, d}};
      for (Vec3 v : inView) all.push_back(&Box(view.eye + turn * v));
    }
    all.push_back(&Box(view.eye + turn * Vec3{1, 0, view.farClip + r + beyond}));
    all.push_back(&Box(view.eye + turn * Vec3{-1, 0, view.nearClip - r - beyond}));
  }
  // Wholly in view, a little short of the far limit, which comes over them as the view backs.
  for (float short_ : {0.5f, 1.0f, 1.5f, 2.0f, 3.0f}) {
    for (float x : {-2.0f, 0.0f, 2.0f}) all.push_back(&Box(view.eye + turn * Vec3{x, 0, view.farClip - r - short_}));
  }
  Settle();
  std::vector<engine::Camera*> live{&camera};
  int seen = 0;
  constexpr int FRAMES = 60;
  for (int frame = 0; frame <= FRAMES; ++frame) {
    // First by steps below rounding, then on.
    if (frame < FRAMES / 2) {
      cameraObject.GetTransform().SetPosition(c.eye + turn * Vec3{0, 0, 1.0e-5f * frame});
    } else {
      const float on = static_cast<float>(frame - FRAMES / 2);
      cameraObject.GetTransform().SetPositionAndRotation(c.eye + turn * (c.move * on),
                                                         Quat::Euler({0, c.turn * on, 0}) * turn);
    }
    driver.Step(FRAME);
    for (const MeshRenderer* m : all) {
      ASSERT_EQ(m->IsVisible(), SeenByAll(live, *m)) << "frame " << frame << ", box at " << m->GetTransform().Position().x
                                                     << ", " << m->GetTransform().Position().y << ", "
                                                     << m->GetTransform().Position().z;
      seen += m->IsVisible() ? 1 : 0;
    }
  }
  EXPECT_EQ(render.FiledCount(), all.size());
  // Both answers came up on the edges, or the boxes missed them.
  EXPECT_GT(seen, 0);
  EXPECT_LT(seen, static_cast<int>(all.size()) * (FRAMES + 1));
}

INSTANTIATE_TEST_SUITE_P(Cases, EdgeViews,
                         ::testing::Values(EdgeView{"PerspectiveOn", false, {0, 3, 0}, {0, 0, 0.05f}, 0.0f},
                                           EdgeView{"PerspectiveAside", false, {0, 3, 0}, {0.04f, 0, 0.01f}, 0.0f},
                                           EdgeView{"PerspectiveBack", false, {0, 3, 0}, {0, 0, -0.25f}, 0.0f},
                                           EdgeView{"OrthographicBack", true, {0, 3, 0}, {0.01f, 0, -0.25f}, 0.0f},
                                           EdgeView{"PerspectiveTurning", false, {0, 3, 0}, {0, 0, 0}, 0.2f},
                                           EdgeView{"PerspectiveFarOut", false, {30000, 3, -20000}, {0.03f, 0.02f, 0.05f}, 0.1f},
                                           EdgeView{"OrthographicAside", true, {0, 3, 0}, {0.04f, -0.02f, 0}, 0.0f},
                                           EdgeView{"OrthographicFarOut", true, {-25000, 3, 30000}, {0, 0, 0.05f}, -0.2f}),
                         [](const ::testing::TestParamInfo<EdgeView>& c) { return std::string(c.param.name); });

// What stays wholly in view, or out of it, is not tested again while the view keeps still;
// a view that moves tests only what its edges pass over.
TEST_F(VisibilityGridTest, FiledRenderersAreTestedOnlyWhereTheViewsEdgesAre) {
  // A row of boxes straight ahead, from near to far, and another far behind the camera.
  std::vector<MeshRenderer*> ahead;
  std::vector<MeshRenderer*> behind;
  for (int i = 0; i < 200; ++i) {
    ahead.push_back(&Box({0, 0, 10.0f + 0.4f * i}));
    behind.push_back(&Box({0, 0, -10.0f - 0.4f * i}));
  }
  Settle();
  ASSERT_EQ(render.FiledCount(), 400u);
  for (MeshRenderer* r : ahead) ASSERT_TRUE(r->IsVisible());
  for (MeshRenderer* r : behind) ASSERT_FALSE(r->IsVisible());
  EXPECT_EQ(render.TestedFiledCount(), 0u) << "a still view tests nothing it has tested before";
  // One joins among them, and is filed at once where the view holds everything: still told.
  MeshRenderer& joining = Box({0.2f, 0, 30.1f});
  driver.Step(FRAME);
  EXPECT_TRUE(joining.IsVisible());
  ahead.push_back(&joining);
  // The far clip plane comes in over the row's far end: only the renderers about it are tested.
  camera.farClipPlane = 60.0f;
  driver.Step(FRAME);
  EXPECT_GT(render.TestedFiledCount(), 0u);
  EXPECT_LT(render.TestedFiledCount(), 100u);
  for (MeshRenderer* r : ahead) {
    EXPECT_EQ(r->IsVisible(), r->GetTransform().Position().z - 0.87f <= 60.0f) << r->GetTransform().Position().z;
  }
  driver.Step(FRAME);
  EXPECT_LT(render.TestedFiledCount(), 100u) << "only the blocks the far plane cuts";
  // Turned around, every renderer's answer changes, and each is told.
  cameraObject.GetTransform().SetRotation(Quat::Euler({0, 180, 0}));
  driver.Step(FRAME);
  for (MeshRenderer* r : behind) EXPECT_EQ(r->IsVisible(), -r->GetTransform().Position().z - 0.87f <= 60.0f);
  for (MeshRenderer* r : ahead) EXPECT_FALSE(r->IsVisible());
}

TEST_F(VisibilityGridTest, AFiledRendererWhoseShapeChangesIsBoundedAgainWhenItSaysSo) {
  // A box just beside the view; as a plane (10 × 10) it reaches into it.
  MeshRenderer& r = Box({12, 0, 20});
  Settle();
  ASSERT_FALSE(r.IsVisible());
  r.mesh = engine::MeshKind::Plane;
  r.BoundsChanged();
  driver.Step(FRAME);
  EXPECT_TRUE(r.IsVisible());
}

TEST_F(VisibilityGridTest, ALineWhosePointsMoveIsCulledEveryFrameWithoutAMove) {
  GameObject& o = scene.CreateObject("line");
  auto& line = o.AddComponent<engine::LineRenderer>();
  line.positions = {{-50, 0, -10}, {-49, 0, -10}};
  Settle();
  EXPECT_FALSE(line.IsVisible());
  line.SetPosition(1, {0, 0, 10});
  driver.Step(FRAME);
  EXPECT_TRUE(line.IsVisible());
}

// Moved by job workers: each tells the render system from its own thread.
TEST_F(VisibilityGridTest, RenderersMovedByJobWorkersAreCulledWhereTheyAreNow) {
  engine::JobSystem jobs(3);
  std::vector<Transform*> moved;
  for (int i = 0; i < 1200; ++i) {
    GameObject& holder = scene.CreateObject("holder");
    holder.GetTransform().SetPosition({0, 0, 10.0f + 0.01f * i});
    moved.push_back(&Box({0, 0, 10.0f + 0.01f * i}, &holder.GetTransform()).GetTransform());
  }
  Settle();
  engine::TransformAccessArray set(moved);
  // Every other one goes out of the view, behind the camera.
  jobs.RunOnTransforms(set, [](int index, engine::TransformAccess& t) {
    if (index % 2 == 0) t.SetLocalPosition({0, 0, -40});
  });
  driver.Step(FRAME);
  for (std::size_t i = 0; i < moved.size(); ++i) {
    ASSERT_EQ(moved[i]->GetGameObject().GetComponent<MeshRenderer>()->IsVisible(), i % 2 == 1) << i;
  }
}

TEST_F(VisibilityGridTest, ARendererThatLeavesWhileFiledIsToldAndGoesFromItsCells) {
  MeshRenderer& r = Box({0, 0, 10});
  Settle();
  ASSERT_TRUE(r.IsVisible());
  r.SetEnabled(false);
  driver.Step(FRAME);
  EXPECT_FALSE(r.IsVisible());
  EXPECT_EQ(render.FiledCount(), 0u);
  r.GetTransform().SetPosition({0, 0, 20});
  r.SetEnabled(true);
  driver.Step(FRAME);
  EXPECT_TRUE(r.IsVisible());
  scene.DestroyImmediate(r.GetGameObject());
  driver.Step(FRAME);
  EXPECT_EQ(render.FiledCount() + render.MovingCount(), 0u);
}

}  // namespace
