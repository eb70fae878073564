// Renderers that keep moving hear nothing from their transforms: each render step sees from
// their world versions whether they moved. Whatever moves them, from whichever thread, and
// whoever works out their placement before the render step does, what the render system sees
// must be what testing every renderer's bounds against the view sees, through moving,
// settling, being filed by place and moving again.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/camera/camera.h"
#include "engine/camera/camera_system.h"
#include "engine/frame/frame_driver.h"
#include "engine/platform/job_system.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_system.h"

using engine::GameObject;
using engine::MeshRenderer;
using engine::Quat;
using engine::Transform;
using engine::Vec3;

namespace {

constexpr float FRAME = 0.02f;
constexpr int SETTLE = static_cast<int>(engine::RenderSystem::SETTLE_FRAMES);
constexpr int MODELS = 60;
// Moves come in bursts, each followed by a stillness long enough for the models to be filed.
constexpr int MOVING_FRAMES = 8;
constexpr int CYCLE = MOVING_FRAMES + SETTLE + 6;

// A model as the level builds a drink: a holder, an arm below it, the shape on a part below
// that; and a second holder far behind the camera that the part may be taken under.
struct Model {
  Transform* holder;
  Transform* arm;
  Transform* part;
  Transform* away;
  MeshRenderer* renderer;
};

// Where model `i` stands: in rows before the camera.
Vec3 Home(int i) { return {static_cast<float>(i % 10 - 5) * 4.0f, 0, 10.0f + static_cast<float>(i / 10) * 8.0f}; }

// How far model `i` swings at `frame`: enough to take it in and out of the view.
float Swing(int i, int frame) { return 40.0f * std::sin(0.7f * static_cast<float>(frame) + static_cast<float>(i)); }

struct Mover {
  const char* name;
  bool onJobWorkers;  // the holders' moves run on job workers, each telling nothing to anyone
  void (*move)(Model& m, int i, int frame);
};

class MovingRenderers : public ::testing::TestWithParam<Mover> {
 protected:
  engine::FrameDriver driver;
  engine::CameraSystem& cameras = driver.AddModule<engine::CameraSystem>();
  engine::RenderSystem& render = driver.AddModule<engine::RenderSystem>();
  engine::Scene& scene = driver.GetScene();
  engine::Camera& camera = scene.CreateObject("camera").AddComponent<engine::Camera>();
  std::vector<Model> models;

  MovingRenderers() {
    camera.farClipPlane = 100.0f;
    for (int i = 0; i < MODELS; ++i) {
      Model m{};
      m.holder = &scene.CreateObject("holder").GetTransform();
      m.holder->SetLocalPosition(Home(i));
      m.arm = &scene.CreateObject("arm", m.holder).GetTransform();
      GameObject& part = scene.CreateObject("part", m.arm);
      part.GetTransform().SetLocalPosition({2, 0, 0});
      m.part = &part.GetTransform();
      m.renderer = &part.AddComponent<MeshRenderer>();
      m.away = &scene.CreateObject("away").GetTransform();
      m.away->SetLocalPosition({0, 0, -30});
      models.push_back(m);
    }
  }

  bool SeenByTheCamera(const engine::Renderer& r) const { return camera.Volume().SeesBounds(r.WorldBounds()); }
};

TEST_P(MovingRenderers, WhatIsSeenIsWhatTestingEveryRendererSees) {
  const Mover& mover = GetParam();
  engine::JobSystem jobs(3);
  std::vector<Transform*> holders;
  for (const Model& m : models) holders.push_back(m.holder);
  engine::TransformAccessArray set(holders);
  bool filedAll = false;
  bool movedAfterFiling = false;
  for (int frame = 0; frame < 3 * CYCLE; ++frame) {
    if (frame % CYCLE < MOVING_FRAMES) {
      if (mover.onJobWorkers) {
        jobs.RunOnTransforms(set, [frame](int i, engine::TransformAccess& holder) {
          holder.SetLocalPosition(Home(i) + Vec3{Swing(i, frame), 0, 0});
        }, 8);
      } else {
        for (int i = 0; i < MODELS; ++i) mover.move(models[static_cast<std::size_t>(i)], i, frame);
      }
    }
    driver.Step(FRAME);
    int seen = 0;
    for (const Model& m : models) {
      ASSERT_EQ(m.renderer->IsVisible(), SeenByTheCamera(*m.renderer))
          << "frame " << frame << ", part at " << m.part->Position().x << ", " << m.part->Position().z;
      seen += m.renderer->IsVisible() ? 1 : 0;
    }
    EXPECT_GT(seen, 0) << "frame " << frame;
    movedAfterFiling = movedAfterFiling || (filedAll && render.MovingCount() > 0);
    filedAll = filedAll || render.FiledCount() == models.size();
  }
  // Both ways of keeping a renderer were gone through, and from one to the other.
  EXPECT_TRUE(filedAll);
  EXPECT_TRUE(movedAfterFiling);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MovingRenderers,
    ::testing::Values(
        Mover{"ThePartMovesItself", false,
              [](Model& m, int i, int frame) { m.part->SetLocalPosition({2.0f + Swing(i, frame), 0, 0}); }},
        Mover{"TheHolderMoves", false,
              [](Model& m, int i, int frame) { m.holder->SetLocalPosition(Home(i) + Vec3{Swing(i, frame), 0, 0}); }},
        // Worked out by someone else (physics, a script) before the render step: the move is
        // still seen there.
        Mover{"TheHolderMovesAndThePartsPlacementIsReadAtOnce", false,
              [](Model& m, int i, int frame) {
                m.holder->SetLocalPosition(Home(i) + Vec3{Swing(i, frame), 0, 0});
                (void)m.part->LocalToWorldMatrix();
              }},
        Mover{"TheHolderTurns", false,
              [](Model& m, int i, int frame) { m.holder->SetLocalRotation(Quat::Euler(0, Swing(i, frame) * 4.5f, 0)); }},
        Mover{"TheArmGrows", false,
              [](Model& m, int i, int frame) { m.arm->SetLocalScale({1.0f + std::fabs(Swing(i, frame)) / 4.0f, 1, 1}); }},
        // Its shape changes while it moves: a wide plane one frame, a small box the next.
        Mover{"TheHolderMovesAndTheShapeChanges", false,
              [](Model& m, int i, int frame) {
                m.holder->SetLocalPosition(Home(i) + Vec3{Swing(i, frame), 0, 0});
                m.renderer->mesh = (frame + i) % 2 ? engine::MeshKind::Plane : engine::MeshKind::Box;
                m.renderer->BoundsChanged();
              }},
        Mover{"ThePartChangesHolders", false,
              [](Model& m, int i, int frame) { m.part->SetParent(Swing(i, frame) > 0 ? m.away : m.arm, false); }},
        Mover{"TheHoldersAreMovedOnJobWorkers", true, nullptr}),
    [](const ::testing::TestParamInfo<Mover>& c) { return std::string(c.param.name); });

}  // namespace
