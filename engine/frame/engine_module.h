// An engine facility that takes part in the frame (input, physics, tweens, cameras,
// rendering...). The frame driver calls each module's steps at their place in the frame.
#pragma once

namespace engine {

class Scene;

class EngineModule {
 public:
  virtual ~EngineModule() = default;

  // Once, when the module joins a driver: provide services, keep the scene.
  virtual void Attach(Scene& /*scene*/) {}
  // Start of the frame: read input.
  virtual void BeginFrame() {}
  // Each fixed step, after the components' FixedUpdate: physics and its callbacks.
  virtual void FixedStep() {}
  // After routines and delayed calls: tweens.
  virtual void AfterRoutines() {}
  // After LateUpdate: cameras and visibility.
  virtual void AfterLateUpdate() {}
  virtual void Render() {}
  // After deferred destruction, the last step of the frame.
  virtual void EndFrame() {}
  // Before the scene is cleared at shutdown.
  virtual void Shutdown() {}
};

}  // namespace engine
