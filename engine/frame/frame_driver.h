// The frame driver owns a scene, its clock and the engine modules, and runs whole frames
// in one fixed order:
//
//   input → fixed steps (FixedUpdate, physics, trigger and collision callbacks) →
//   pending Starts → Update → routines and delayed calls → tweens → LateUpdate →
//   cameras → render → deferred destruction
//
// The game passes measured frame times; tests pass exact ones.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "engine/frame/engine_module.h"
#include "engine/scene/scene.h"

namespace engine {

class FrameDriver {
 public:
  FrameDriver();
  ~FrameDriver();
  FrameDriver(const FrameDriver&) = delete;
  FrameDriver& operator=(const FrameDriver&) = delete;

  Scene& GetScene() { return *scene_; }
  GameClock& Clock() { return scene_->Clock(); }
  Services& GetServices() { return scene_->GetServices(); }

  // Adds a module, makes it a service of the scene under its own type, and attaches it.
  template <class T, class... Args>
  T& AddModule(Args&&... args) {
    auto module = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *module;
    scene_->GetServices().Provide<T>(&ref);
    modules_.push_back(std::move(module));
    ref.Attach(*scene_);
    return ref;
  }

  // Runs one frame that took `realDelta` seconds.
  void Step(float realDelta);
  void Run(int frames, float realDelta) {
    for (int i = 0; i < frames; ++i) Step(realDelta);
  }
  // Tells the components that the application quits (before saving and shutting down).
  void Quit() { scene_->NotifyApplicationQuit(); }

 private:
  std::vector<std::unique_ptr<EngineModule>> modules_;
  std::unique_ptr<Scene> scene_;
};

}  // namespace engine
