// What the gizmos hand a canvas to draw: a box collider's volume (always, or only while
// selected), a box of the simple gizmo's size about its object, and a range as a sphere.
#include <gtest/gtest.h>

#include <vector>

#include "engine/frame/frame_driver.h"
#include "engine/physics/box_collider.h"
#include "engine/scene/scene.h"
#include "game/utility/box_collider_gizmo.h"
#include "game/utility/gizmo_canvas.h"
#include "game/utility/range_gizmo.h"
#include "game/utility/simple_gizmo.h"
#include "support/expect_near.h"

namespace {

using engine::Rgba;
using engine::Vec3;

// One recorded draw call of either kind. The box flag tells them apart: a box leaves the radius at
// 0, a sphere leaves the size at zero.
struct Drawn {
  bool box = false;
  Vec3 worldCentre;  // of the box, or the sphere's centre
  Vec3 size;
  float radius = 0.0f;
  Rgba colour;
};

// Stands in for a real canvas and stores each call, so the tests can compare what a gizmo asked
// for without rendering anything.
class RecordingCanvas final : public Verdane::Utility::GizmoCanvas {
 public:
  void SolidBox(const engine::Mat4& localToWorld, Vec3 centre, Vec3 size, Rgba colour) override {
    // The centre is taken through the matrix into world space, while the size is kept as passed,
    // in the box's local units.
    drawn.push_back({true, localToWorld.MultiplyPoint(centre), size, 0.0f, colour});
  }
  void WireSphere(Vec3 centre, float radius, Rgba colour) override { drawn.push_back({false, centre, {}, radius, colour}); }

  std::vector<Drawn> drawn;
};

constexpr Rgba GREEN{0, 1, 0, 0.5f};

// The object at (1, 0, 5) and the collider's centre offset (0, 1, 0) give a world centre of (1, 1,
// 5), so a gizmo that ignored the offset would fail.
TEST(GizmoDrawingTest, ABoxColliderGizmoDrawsItsCollidersVolumeOnlyWhileSelectedWhenAskedTo) {
  engine::FrameDriver driver;
  engine::GameObject& object = driver.GetScene().CreateObject("Trigger");
  object.GetTransform().SetPosition({1, 0, 5});
  auto& box = object.AddComponent<engine::BoxCollider>();
  box.SetCenter({0, 1, 0});
  box.SetSize({2, 2, 0.5f});
  auto& gizmo = object.AddComponent<Verdane::Utility::BoxColliderGizmo>();
  gizmo.boxCollider = &box;
  gizmo.color = GREEN;
  struct Case {
    bool onSelectedOnly;
    bool selected;
    bool drawn;
  };
  // Of the four combinations, selected-only on an unselected object is the one that draws nothing.
  for (Case c : {Case{false, false, true}, Case{false, true, true}, Case{true, false, false}, Case{true, true, true}}) {
    gizmo.OnSelectedOnly = c.onSelectedOnly;
    // A fresh canvas for each case keeps the count of draws from carrying over.
    RecordingCanvas canvas;
    gizmo.DrawGizmo(canvas, c.selected);
    // An assertion rather than an expectation, because the checks below index the first record.
    ASSERT_EQ(canvas.drawn.size(), c.drawn ? 1u : 0u) << c.onSelectedOnly << " " << c.selected;
    if (!c.drawn) continue;
    test::ExpectNear(canvas.drawn[0].worldCentre, {1, 1, 5});
    test::ExpectNear(canvas.drawn[0].size, {2, 2, 0.5f});
    EXPECT_EQ(canvas.drawn[0].colour, GREEN);
  }
  // Tried with the object selected, so the missing collider is the sole reason for an empty
  // canvas.
  gizmo.boxCollider = nullptr;
  RecordingCanvas canvas;
  gizmo.DrawGizmo(canvas, true);
  EXPECT_TRUE(canvas.drawn.empty()) << "without a collider there is nothing to draw";
}

TEST(GizmoDrawingTest, ASimpleGizmoDrawsItsSizeAboutItsObjectAndARangeGizmoASphere) {
  engine::FrameDriver driver;
  engine::Scene& scene = driver.GetScene();
  engine::GameObject& mark = scene.CreateObject("Spawn");
  mark.GetTransform().SetPosition({-2, 0, 3});
  auto& simple = mark.AddComponent<Verdane::Utility::SimpleGizmo>();
  simple.size = {0.5f, 1, 2};
  simple.color = GREEN;
  RecordingCanvas canvas;
  // Passing false for selected shows that this gizmo does not need a selection.
  simple.DrawGizmo(canvas, false);
  ASSERT_EQ(canvas.drawn.size(), 1u);
  EXPECT_TRUE(canvas.drawn[0].box);
  test::ExpectNear(canvas.drawn[0].worldCentre, {-2, 0, 3});
  test::ExpectNear(canvas.drawn[0].size, {0.5f, 1, 2});

  // A range gizmo stays only in the editor's scenes, which run no hooks.
  engine::Scene editScene(engine::SceneMode::Edit);
  engine::GameObject& reach = editScene.CreateObject("Reach");
  reach.GetTransform().SetPosition({4, 0, 1});
  auto& range = reach.AddComponent<Verdane::Utility::RangeGizmo>();
  range.range = 2.5f;
  range.gizmoColor = GREEN;
  // The canvas still holds the box from above; without clearing it, the count and the first record
  // would belong to that.
  canvas.drawn.clear();
  range.DrawGizmo(canvas, true);
  ASSERT_EQ(canvas.drawn.size(), 1u);
  EXPECT_FALSE(canvas.drawn[0].box);
  test::ExpectNear(canvas.drawn[0].worldCentre, {4, 0, 1});
  EXPECT_FLOAT_EQ(canvas.drawn[0].radius, 2.5f);
}

}  // namespace
