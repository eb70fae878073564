// Where a point on the screen falls inside an interface rectangle, measured from the
// rectangle's pivot: for placing interface elements over things in the scene.
#pragma once

#include "engine/core/vec2.h"

namespace engine {

class Camera;
class RectTransform;

// Under a screen-space canvas the point is in canvas units; such a rectangle is laid out on
// the screen whatever the canvas's camera, so `camera` is not needed there. Under a
// world-space canvas the point is cast from `camera` onto the rectangle's plane and given in
// its object's space; false, leaving `localPoint` as it was, without a camera or when the
// ray runs along the plane or away from it.
bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vec2 screenPoint, const Camera* camera,
                                        Vec2& localPoint);

}  // namespace engine
