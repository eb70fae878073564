// Environment: what surrounds the scene, drawn by a display backend around what the camera
// sees: a sky running from a horizon colour up to a zenith colour, a ground (or sea) plane
// to the horizon and distance fog that fades the scene into the horizon colour. It sits on
// the main camera's object, so a level's camera decides the world it looks at; the null
// backend ignores it.
#pragma once

#include "engine/core/rgba.h"
#include "engine/scene/component.h"

namespace engine {

class Environment final : public Component {
 public:
  Rgba skyTopColor{0.32f, 0.56f, 0.9f, 1.0f};
  Rgba skyHorizonColor{0.78f, 0.88f, 0.96f, 1.0f};  // also the fog's colour
  bool drawGround = true;
  Rgba groundColor{0.42f, 0.66f, 0.42f, 1.0f};
  float groundHeight = -0.5f;  // world y of the plane
  // Fog by depth along the view, from nothing at fogStart to the horizon colour at fogEnd;
  // off while fogEnd is not past fogStart.
  float fogStart = 40.0f;
  float fogEnd = 140.0f;

  static void Reflect(TypeBuilder<Environment>& type);
};

}  // namespace engine
