// CameraSystem: the module that knows the live cameras, virtual cameras and camera brains
// of a scene. After LateUpdate it places the virtual cameras (follow, look-at, noise) and then
// lets each brain pick and blend; add it to the frame driver before the render system.
#pragma once

#include "engine/core/live_list.h"
#include "engine/frame/engine_module.h"

namespace engine {

class Camera;
class CameraBrain;
class GameClock;
class VirtualCamera;

class CameraSystem final : public EngineModule {
 public:
  void Attach(Scene& scene) override;
  void AfterLateUpdate() override;

  // The first live camera on an object tagged "MainCamera", or nullptr.
  Camera* MainCamera();
  LiveList<Camera>& Cameras() { return cameras_; }

  // The screen's size in pixels, which every live camera and every camera that joins later
  // takes as its pixel area (the window layer sets it). Until it is set cameras keep theirs.
  void SetPixelSize(int width, int height);

  void Add(Camera& camera);
  void Remove(Camera& camera) { cameras_.Remove(camera); }
  void Add(VirtualCamera& camera) { virtualCameras_.Add(camera); }
  void Remove(VirtualCamera& camera) { virtualCameras_.Remove(camera); }
  void Add(CameraBrain& brain) { brains_.Add(brain); }
  void Remove(CameraBrain& brain) { brains_.Remove(brain); }

 private:
  const GameClock* clock_ = nullptr;
  LiveList<Camera> cameras_;
  LiveList<VirtualCamera> virtualCameras_;
  LiveList<CameraBrain> brains_;
  int pixelWidth_ = 0;
  int pixelHeight_ = 0;
};

}  // namespace engine
