// LightRotator: turns the main light with whatever object carries it, so the light keeps
// its angle to the level as the track turns. The light's first yaw is captured once per
// scene (the game keeps one for its whole run), so every later level loaded into it starts
// from the same light.
#pragma once

#include "engine/scene/component.h"
#include "engine/scene/ref.h"

class LightRotator : public engine::Component {
 public:
  void Start() override;
  void Update() override;

  static void Reflect(engine::TypeBuilder<LightRotator>& type);

 private:
  static float SetYaw(engine::Transform& t, float yaw);

  // The scene's state: the yaw the first rotator to start found on the light.
  struct CapturedLight {
    float startRot = 0.0f;
    bool initialized = false;
  };

  engine::Ref<engine::Transform> mainLight;
};
