/*
 * Turns a screen point into a rectangle's own coordinates. A canvas that is not screen-space needs
 * a ray cast onto the rectangle's plane, which can fail; otherwise, or without a canvas, the
 * layout arithmetic is enough.
 */
#include "engine/ui/rect_transform_utility.h"

#include <cmath>

#include "engine/camera/camera.h"
#include "engine/scene/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace engine {

namespace {

bool OnWorldPlane(const RectTransform& rect, Vec2 screenPoint, const Camera* camera, Vec2& localPoint) {
  if (!camera) return false;
  Vec3 from = camera->ScreenToWorldPoint({screenPoint.x, screenPoint.y, camera->nearClipPlane});
  Vec3 towards = camera->ScreenToWorldPoint({screenPoint.x, screenPoint.y, camera->nearClipPlane + 1.0f}) - from;
  const Transform& t = rect.GetTransform();
  Vec3 normal = t.Forward();
  float along = Vec3::Dot(towards, normal);
  if (std::fabs(along) < EPSILON) return false;
  // Counted in lengths of `towards`, which is not normalised; multiplying by the same vector below
  // still lands on the plane.
  float distance = Vec3::Dot(t.Position() - from, normal) / along;
  if (distance < 0.0f) return false;
  localPoint = t.InverseTransformPoint(from + towards * distance).XY();
  return true;
}

}  // namespace

bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vec2 screenPoint, const Camera* camera,
                                        Vec2& localPoint) {
  const Canvas* canvas = rect.GetCanvas();
  if (canvas && !canvas->IsScreenSpace()) return OnWorldPlane(rect, screenPoint, camera, localPoint);
  float s = canvas ? canvas->ScaleFactor() : 1.0f;
  Rect area = rect.CanvasRect();
  Vec2 pivotAt{area.x + area.width * rect.pivot.x, area.y + area.height * rect.pivot.y};
  // At scale 2, pixel (300, 200) is (150, 100) in canvas units; with the pivot at (100, 100) the
  // result is (50, 0).
  localPoint = screenPoint / s - pivotAt;
  return true;
}

}  // namespace engine
