// Spikes: rise and sink on a smooth cycle, so the character must time its way past them.
#pragma once

#include "engine/scene/component.h"

class Spikes : public engine::Component {
 public:
  float height = 0.41f;
  float speed = 1.5f;
  float startPosition = 0.0f;  // phase offset in [0, 1]; 1 is half a cycle
  float time = 0.0f;

  void Update() override;

  static void Reflect(engine::TypeBuilder<Spikes>& type);
};
