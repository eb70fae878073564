/*
 * Keeps the live cameras, virtual cameras and brains, and drives the last two once a frame. Attach
 * must run before AfterLateUpdate, which reads the clock stored there.
 */
#include "engine/camera/camera_system.h"

#include "engine/camera/camera.h"
#include "engine/camera/camera_brain.h"
#include "engine/camera/virtual_camera.h"
#include "engine/frame/module_membership.h"

namespace engine {

void CameraSystem::Attach(Scene& scene) {
  clock_ = &scene.Clock();
  AddLiveComponents<Camera>(scene, *this);
  AddLiveComponents<VirtualCamera>(scene, *this);
  AddLiveComponents<CameraBrain>(scene, *this);
}

void CameraSystem::AfterLateUpdate() {
  const float dt = clock_->DeltaTime();
  const float realDt = clock_->UnscaledDeltaTime();
  // Placement comes first, so the brains read this frame's positions. It runs on scaled time, even
  // for a brain that ignores the time scale.
  virtualCameras_.ForEach([dt](VirtualCamera& v) { v.UpdatePlacement(dt); });
  brains_.ForEach([&](CameraBrain& brain) { brain.Advance(virtualCameras_, brain.ignoreTimeScale ? realDt : dt); });
}

void CameraSystem::SetPixelSize(int width, int height) {
  pixelWidth_ = width;
  pixelHeight_ = height;
  cameras_.ForEach([width, height](Camera& c) {
    c.pixelWidth = width;
    c.pixelHeight = height;
  });
}

void CameraSystem::Add(Camera& camera) {
  // Both sizes start at 0, meaning not set yet, so a camera added before then keeps its own.
  if (pixelWidth_ > 0 && pixelHeight_ > 0) {
    camera.pixelWidth = pixelWidth_;
    camera.pixelHeight = pixelHeight_;
  }
  cameras_.Add(camera);
}

Camera* CameraSystem::MainCamera() {
  Camera* main = nullptr;
  cameras_.ForEach([&main](Camera& c) {
    if (!main && c.CompareTag(Camera::MAIN_CAMERA_TAG)) main = &c;
  });
  return main;
}

}  // namespace engine
