// Tells the engine how large the game area is: the interface system's and the touch layer's
// screen size, every camera's pixel area, and the render backend's viewport.
// The app calls it once the frame driver's modules are added, and whenever a pump of the
// window's events says `resized`.
#pragma once

#include "engine/render/letterbox.h"

namespace engine {

class Services;

void ApplyScreenSize(Services& services, const Letterbox& letterbox);

}  // namespace engine
