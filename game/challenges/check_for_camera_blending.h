// CheckForCameraBlending: watches the camera brain on its object and tells whoever
// subscribes when a blend between virtual cameras begins and when it ends. The events are
// class-wide, so code subscribes without finding the watch.
#pragma once

#include "engine/camera/camera_brain.h"
#include "engine/core/listener_list.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"

class CheckForCameraBlending : public engine::Component {
 public:
  using CameraBlendStarted = engine::ListenerList<>::Callback;
  using CameraBlendFinished = engine::ListenerList<>::Callback;

  // Add returns the id that Remove takes.
  static inline engine::ListenerList<> OnCameraBlendStarted;
  static inline engine::ListenerList<> OnCameraBlendFinished;

  void Awake() override;
  // Samples the brain once per frame: the first frame it is seen blending calls the started
  // subscribers, the first frame it is seen still again the finished ones. A blend over
  // between two samples is not seen.
  void Update() override;

  static void Reflect(engine::TypeBuilder<CheckForCameraBlending>& type);

 private:
  engine::Ref<engine::CameraBrain> cameraBrain;  // required
  bool wasBlendingLastFrame = false;
};
