/*
 * Builds a play-mode scene, runs it and the modules through each frame, and takes both down in
 * dependency order.
 */
#include "engine/frame/frame_driver.h"

namespace engine {

FrameDriver::FrameDriver() : scene_(std::make_unique<Scene>(SceneMode::Play)) {}

FrameDriver::~FrameDriver() {
  // Shutdown runs while the scene's objects and services still exist.
  for (auto& m : modules_) m->Shutdown();
  // Components unregister from the modules as they go, so the objects go first.
  scene_->Clear();
  // The modules outlive the scene, then go from last added to first.
  scene_.reset();
  while (!modules_.empty()) modules_.pop_back();
}

void FrameDriver::Step(float realDelta) {
  Scene& scene = *scene_;
  GameClock& clock = scene.Clock();
  clock.BeginFrame(realDelta);
  scene.Routines().BeginFrame();
  for (auto& m : modules_) m->BeginFrame();
  // The clock decides how many fixed steps a frame gets, possibly none.
  while (clock.BeginFixedStep()) {
    scene.RunFixedUpdate();
    for (auto& m : modules_) m->FixedStep();
    clock.EndFixedStep();
  }
  scene.RunStarts();
  scene.RunUpdate();
  scene.Routines().ResumeDue();
  for (auto& m : modules_) m->AfterRoutines();
  scene.RunLateUpdate();
  for (auto& m : modules_) m->AfterLateUpdate();
  for (auto& m : modules_) m->Render();
  scene.FlushDestroyed();
  for (auto& m : modules_) m->EndFrame();
}

}  // namespace engine
