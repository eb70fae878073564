// FloatingObject: bobs up and down while some camera sees it; off screen it costs nothing.
// All floating objects share the game clock, so equal settings bob in step.
#pragma once

#include "engine/scene/component.h"

class FloatingObject : public engine::Component {
 public:
  float amplitude = 1.0f;
  float frequency = 1.0f;

  void Awake() override;
  void Update() override;
  void OnBecameVisible() override { SetEnabled(true); }
  void OnBecameInvisible() override { SetEnabled(false); }

  static void Reflect(engine::TypeBuilder<FloatingObject>& type);

 private:
  float startY = 0.0f;
};
