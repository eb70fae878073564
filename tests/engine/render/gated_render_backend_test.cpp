/*
 * Drives one frame with the gate closed and one with it open, and counts what reaches the backend
 * behind it. Drawing must stop at the closed gate, while the viewport still passes and visibility
 * callbacks still run.
 */
#include "engine/render/gated_render_backend.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/camera/camera.h"
#include "engine/camera/camera_system.h"
#include "engine/frame/frame_driver.h"
#include "engine/render/letterbox.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_system.h"

namespace {

class CountingBackend final : public engine::RenderBackend {
 public:
  int draws = 0;
  int viewports = 0;
  void Draw(const engine::RenderView&) override { ++draws; }
  void SetViewport(const engine::Letterbox&) override { ++viewports; }
};

class SeenCounter : public engine::Component {
 public:
  int seen = 0;
  void OnBecameVisible() override { ++seen; }
};

TEST(GatedRenderBackendTest, AClosedGateSkipsDrawingButNeitherTheViewportNorWhatTheCamerasSee) {
  auto inner = std::make_unique<CountingBackend>();
  // These references are taken before the moves: ownership passes to the gate and then to the
  // render system, but the objects stay where they are.
  CountingBackend& counts = *inner;
  auto gated = std::make_unique<engine::GatedRenderBackend>(std::move(inner));
  engine::GatedRenderBackend& gate = *gated;
  engine::FrameDriver driver;
  driver.AddModule<engine::CameraSystem>();
  engine::RenderSystem& render = driver.AddModule<engine::RenderSystem>(std::move(gated));
  driver.GetScene().CreateObject("camera").AddComponent<engine::Camera>();
  engine::GameObject& thing = driver.GetScene().CreateObject("thing");
  thing.AddComponent<engine::MeshRenderer>();
  thing.GetTransform().SetPosition({0, 0, 10});
  auto& seen = thing.AddComponent<SeenCounter>();

  gate.SetOpen(false);
  driver.Step(0.1f);
  // Called straight on the render system's backend, which is the gate; the count of 1 below also
  // shows that the step passed on no viewport.
  render.Backend().SetViewport(engine::Letterbox{});
  EXPECT_EQ(counts.draws, 0);
  EXPECT_EQ(counts.viewports, 1);
  EXPECT_EQ(seen.seen, 1) << "what the camera sees is worked out with the gate closed";

  gate.SetOpen(true);
  driver.Step(0.1f);
  EXPECT_EQ(counts.draws, 1);
}

}  // namespace
