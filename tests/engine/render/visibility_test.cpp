/*
 * Steps a frame driver that has a camera and checks which renderers count as seen and what their
 * objects are told. The fixture puts a renderer and a listening component on one object ahead of
 * the camera. A test then moves, scales or switches something, steps a frame, and reads the
 * renderer's flag and the callbacks heard since the last reading. A change shows only after a
 * step, so each expectation follows one. The last two tests look at what a render backend is
 * handed, and at when a backend swapped in later begins to draw.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/camera/camera.h"
#include "engine/camera/camera_system.h"
#include "engine/frame/frame_driver.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_system.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Hears visibility while disabled, as a component that wakes itself up would.
class Watcher : public engine::Component {
 public:
  // Callbacks in the order they came. Tests empty the list as they read it, so each check covers
  // only the steps since the last one.
  std::vector<std::string> heard;
  void OnBecameVisible() override { heard.push_back("visible"); }
  void OnBecameInvisible() override { heard.push_back("invisible"); }
};

// Members are initialised from top to bottom and the references all come out of `driver`, so it
// has to stay first.
class VisibilityTest : public ::testing::Test {
 protected:
  engine::FrameDriver driver;
  engine::CameraSystem& cameras = driver.AddModule<engine::CameraSystem>();
  engine::RenderSystem& render = driver.AddModule<engine::RenderSystem>();
  engine::GameObject& cameraObject = driver.GetScene().CreateObject("camera");
  engine::GameObject& thing = driver.GetScene().CreateObject("thing");
  engine::MeshRenderer& renderer = thing.AddComponent<engine::MeshRenderer>();
  Watcher& watcher = thing.AddComponent<Watcher>();

  VisibilityTest() {
    cameraObject.AddComponent<engine::Camera>();
    // If callbacks skipped disabled components, each test that expects "visible" here would find
    // an empty list.
    watcher.SetEnabled(false);
    thing.GetTransform().SetPosition({0, 0, 10});
  }
  std::vector<std::string> Heard() { return std::exchange(watcher.heard, {}); }
};

TEST_F(VisibilityTest, ObjectsHearWhenTheirRendererComesIntoAndLeavesTheView) {
  driver.Step(0.1f);
  EXPECT_THAT(Heard(), ElementsAre("visible"));
  EXPECT_TRUE(renderer.IsVisible());
  // Nothing moved, so nothing may be heard: callbacks mark a change of the answer, not every frame
  // in view.
  driver.Step(0.1f);
  EXPECT_THAT(Heard(), IsEmpty());
  thing.GetTransform().SetPosition({0, 0, -10});
  driver.Step(0.1f);
  EXPECT_THAT(Heard(), ElementsAre("invisible"));
  EXPECT_FALSE(renderer.IsVisible());
}

TEST_F(VisibilityTest, BoundsThatReachIntoTheViewCount) {
  thing.GetTransform().SetPosition({0, 30, 10});
  driver.Step(0.1f);
  EXPECT_FALSE(renderer.IsVisible());
  // The centre stays at height 30 and only the scale changes, so the second answer has to come
  // from the bounds, and a change of scale alone must get them tested again.
  thing.GetTransform().SetLocalScale({1, 45, 1});
  driver.Step(0.1f);
  EXPECT_TRUE(renderer.IsVisible());
}

TEST_F(VisibilityTest, WithoutACameraNothingIsSeen) {
  // Switched off before the first step, so the renderer was never seen and there is no "invisible"
  // to hear either.
  cameraObject.SetActive(false);
  driver.Run(2, 0.1f);
  EXPECT_THAT(Heard(), IsEmpty());
  EXPECT_FALSE(renderer.IsVisible());
}

TEST_F(VisibilityTest, ARendererThatStopsWhileSeenBecomesInvisibleAndVisibleAgainWhenBack) {
  driver.Step(0.1f);
  // Drops the first "visible", so the next check holds only what disabling caused.
  Heard();
  renderer.SetEnabled(false);
  driver.Step(0.1f);
  EXPECT_THAT(Heard(), ElementsAre("invisible"));
  renderer.SetEnabled(true);
  driver.Step(0.1f);
  EXPECT_THAT(Heard(), ElementsAre("visible"));
}

// A model built of child renderers: the object above hears when the first of them comes into
// view and when the last leaves it, also when that last one is destroyed while seen.
TEST_F(VisibilityTest, AnObjectIsSeenWhileAnyRendererBelowItIsSeen) {
  engine::Scene& scene = driver.GetScene();
  engine::GameObject& model = scene.CreateObject("model");
  Watcher& above = model.AddComponent<Watcher>();
  engine::GameObject& left = scene.CreateObject("left", &model.GetTransform());
  engine::GameObject& right = scene.CreateObject("right", &model.GetTransform());
  left.AddComponent<engine::MeshRenderer>();
  right.AddComponent<engine::MeshRenderer>();
  // Both halves come into view in the same step, yet the object above must hear it once, not once
  // per child.
  left.GetTransform().SetPosition({-1, 0, 10});
  right.GetTransform().SetPosition({1, 0, 10});
  driver.Step(0.1f);
  EXPECT_THAT(std::exchange(above.heard, {}), ElementsAre("visible"));

  left.GetTransform().SetPosition({-1, 0, -10});
  driver.Step(0.1f);
  EXPECT_THAT(std::exchange(above.heard, {}), IsEmpty()) << "the right half is still seen";
  right.GetTransform().SetPosition({1, 0, -10});
  driver.Step(0.1f);
  EXPECT_THAT(std::exchange(above.heard, {}), ElementsAre("invisible"));

  // The right half stays behind the camera, which makes the left one the only renderer seen when
  // it is destroyed below.
  left.GetTransform().SetPosition({-1, 0, 10});
  driver.Step(0.1f);
  EXPECT_THAT(std::exchange(above.heard, {}), ElementsAre("visible"));
  // Destroy takes effect at the end of a frame, so the first step may still see the left half; the
  // second is sure to run without it.
  scene.Destroy(left);
  driver.Step(0.1f);
  driver.Step(0.1f);
  EXPECT_THAT(std::exchange(above.heard, {}), ElementsAre("invisible"));
}

TEST_F(VisibilityTest, TheBackendIsHandedTheRenderersInView) {
  struct Recording final : engine::RenderBackend {
    // One entry per Draw, so expecting exactly one count of 2 also checks that one camera and one
    // step give one call.
    std::vector<std::size_t> counts;
    void Draw(const engine::RenderView& view) override { counts.push_back(view.visible.size()); }
  };
  engine::FrameDriver other;
  other.AddModule<engine::CameraSystem>();
  auto backend = std::make_unique<Recording>();
  // Taken before the move below empties `backend`; the render system owns the object from then on.
  Recording& recording = *backend;
  other.AddModule<engine::RenderSystem>(std::move(backend));
  other.GetScene().CreateObject("camera").AddComponent<engine::Camera>();
  for (float z : {5.0f, 10.0f, -5.0f}) {
    engine::GameObject& o = other.GetScene().CreateObject("box");
    o.GetTransform().SetPosition({0, 0, z});
    o.AddComponent<engine::MeshRenderer>();
  }
  other.Step(0.1f);
  EXPECT_THAT(recording.counts, ElementsAre(2u));
}

TEST_F(VisibilityTest, ABackendSetAfterTheSceneDrawsFromTheNextFrameOn) {
  driver.Step(0.1f);
  auto later = std::make_unique<engine::NullRenderBackend>();
  engine::NullRenderBackend& drawing = *later;
  render.SetBackend(std::move(later));
  driver.Step(0.1f);
  driver.Step(0.1f);
  // The step before the swap went to the earlier backend, so only the two after it count here.
  EXPECT_EQ(drawing.Frames(), 2);
  EXPECT_THAT(Heard(), ElementsAre("visible"));  // the view went on as before
  render.SetBackend(nullptr);  // draws nothing rather than through a null backend
  driver.Step(0.1f);
}

}  // namespace
