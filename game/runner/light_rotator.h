// LightRotator: turns the main light with whatever object carries it, so the light keeps
// its angle to the level as the track turns. The light's first yaw is captured once per
// application run, so every later level starts from the same light.
#pragma once

#include "engine/scene/component.h"
#include "engine/scene/ref.h"

class LightRotator : public engine::Component {
 public:
  void Start() override;
  void Update() override;

  // Forgets the captured yaw, as a new application run does (tests start one per case).
  static void ResetApplicationRun() { initialized = false; }

  static void Reflect(engine::TypeBuilder<LightRotator>& type);

 private:
  static float SetYaw(engine::Transform& t, float yaw);

  engine::Ref<engine::Transform> mainLight;
  static inline float startRot = 0.0f;
  static inline bool initialized = false;
};
