// VirtualCamera: a placement the camera brain can show. The live virtual camera with the
// highest priority is shown; a sequence shows its own by raising its priority. It can follow
// a transform (its position is the followed one plus `followOffset`, in world axes) and look
// at another; a CameraNoise on the same object wobbles what it shows.
#pragma once

#include "engine/core/quat.h"
#include "engine/core/vec3.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace engine {

class CameraNoise;

// What a camera shows: where it is, where it looks and how wide.
struct CameraState {
  Vec3 position;
  Quat rotation;
  float fieldOfView = 60.0f;

  static CameraState Lerp(const CameraState& a, const CameraState& b, float t);
};

class VirtualCamera final : public Component {
 public:
  int priority = 10;
  Ref<Transform> follow;
  Ref<Transform> lookAt;
  Vec3 followOffset;
  float fieldOfView = 60.0f;

  void SetPriority(int value) { priority = value; }
  // The noise channel on this object, or nullptr.
  CameraNoise* Noise() const;

  // Moves the object to its follow and look-at placement; advances the noise.
  void UpdatePlacement(float dt);
  // What this camera shows now, noise included.
  CameraState State() const;

  void OnEnable() override;
  void OnDisable() override;

  static void Reflect(TypeBuilder<VirtualCamera>& type);
};

}  // namespace engine
