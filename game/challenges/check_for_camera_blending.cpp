#include "game/challenges/check_for_camera_blending.h"

#include "engine/scene/type_builder.h"

void CheckForCameraBlending::Awake() { cameraBrain = GetComponent<engine::CameraBrain>(); }

void CheckForCameraBlending::Update() {
  // Without a brain on its object there is no blend to watch: it stays idle.
  const bool blending = cameraBrain && cameraBrain->IsBlending();
  if (blending == wasBlendingLastFrame) return;
  // The state is kept before the subscribers run: one of them may destroy this watch.
  wasBlendingLastFrame = blending;
  if (blending) {
    OnCameraBlendStarted.Call();
  } else {
    OnCameraBlendFinished.Call();
  }
}

// No designer fields or operations: it finds the brain itself and is heard through its events.
void CheckForCameraBlending::Reflect(engine::TypeBuilder<CheckForCameraBlending>&) {}

ENGINE_REGISTER(CheckForCameraBlending, engine::Component)
