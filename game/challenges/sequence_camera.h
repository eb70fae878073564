// The camera hand-over of the challenge, task and score sequences: a sequence shows its own
// virtual camera by raising it over the level's cameras (priority 10) and hands back by
// lowering it below them.
#pragma once

#include "engine/camera/virtual_camera.h"
#include "engine/scene/ref.h"

inline constexpr int SHOWN_PRIORITY = 11;
inline constexpr int HANDED_BACK_PRIORITY = 9;

// Sets the camera's priority; a camera the level does not give is skipped.
inline void SetCameraPriority(const engine::Ref<engine::VirtualCamera>& camera, int priority) {
  if (engine::VirtualCamera* c = camera.Get()) c->SetPriority(priority);
}
