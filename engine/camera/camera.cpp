/*
 * Maps points between world, viewport and screen, and tests spheres against what a camera sees.
 * View space looks along +z, and the results carry that depth in z. Camera::Volume captures the
 * pose and lens as a ViewVolume, whose sphere tests then work without the camera; it has to be
 * taken again after either changes. Enabled cameras join the CameraSystem, through which Main
 * finds its answer.
 */
#include "engine/camera/camera.h"

#include <algorithm>
#include <cmath>

#include "engine/camera/camera_system.h"
#include "engine/core/portable_math.h"
#include "engine/frame/module_membership.h"
#include "engine/scene/scene.h"
#include "engine/scene/type_builder.h"

namespace engine {

Camera* Camera::Main(Scene& scene) {
  auto* system = scene.GetServices().Find<CameraSystem>();
  return system ? system->MainCamera() : nullptr;
}

Mat4 Camera::ViewMatrix() const {
  const Transform& t = GetTransform();
  // Unit scale keeps the object's own scale out of the view.
  return Mat4::TRS(t.Position(), t.Rotation(), Vec3::One()).Inverse();
}

Mat4 Camera::ProjectionMatrix(float aspect) const {
  if (orthographic) {
    // The size is half the height: 5 at aspect 2 shows 10 units by 20.
    float h = orthographicSize;
    float w = h * aspect;
    return Mat4::Orthographic(-w, w, -h, h, nearClipPlane, farClipPlane);
  }
  return Mat4::Perspective(fieldOfView, aspect, nearClipPlane, farClipPlane);
}

float Camera::TanHalfFieldOfView() const { return Tan(fieldOfView * DEG_TO_RAD * 0.5f); }

Vec3 Camera::ToView(Vec3 world) const {
  const Transform& t = GetTransform();
  return t.Rotation().Inverse() * (world - t.Position());
}

// With a 90 degree field of view, a point at y 5 and depth 10 has halfHeight 10 and lands at 0.75.
// Behind a perspective camera halfHeight is negative, which mirrors x and y, so callers must check
// z.
Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
  Vec3 v = ToView(world);
  float halfHeight = orthographic ? orthographicSize : TanHalfFieldOfView() * v.z;
  float halfWidth = halfHeight * Aspect();
  // In perspective, a point at depth 0 has no projection; the centre stands in and avoids the
  // division by zero.
  if (halfHeight == 0.0f) return {0.5f, 0.5f, v.z};
  return {0.5f + 0.5f * v.x / halfWidth, 0.5f + 0.5f * v.y / halfHeight, v.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
  Vec3 p = WorldToViewportPoint(world);
  return {p.x * static_cast<float>(pixelWidth), p.y * static_cast<float>(pixelHeight), p.z};
}

// Undoes WorldToScreenPoint, with screen.z as the depth along the view axis rather than the
// distance from the eye. At 1920 pixels wide, x 1440 gives nx 0.5. A side without pixels counts as
// its centre.
Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
  float nx = pixelWidth > 0 ? screen.x / static_cast<float>(pixelWidth) * 2.0f - 1.0f : 0.0f;
  float ny = pixelHeight > 0 ? screen.y / static_cast<float>(pixelHeight) * 2.0f - 1.0f : 0.0f;
  float halfHeight = orthographic ? orthographicSize : TanHalfFieldOfView() * screen.z;
  Vec3 view{nx * halfHeight * Aspect(), ny * halfHeight, screen.z};
  const Transform& t = GetTransform();
  return t.Position() + t.Rotation() * view;
}

ViewVolume Camera::Volume() const {
  const Transform& t = GetTransform();
  ViewVolume v;
  v.toView = t.Rotation().Inverse();
  v.eye = t.Position();
  v.nearClip = nearClipPlane;
  v.farClip = farClipPlane;
  v.orthographic = orthographic;
  v.halfHeight = orthographicSize;
  v.halfWidth = orthographicSize * Aspect();
  v.tanY = TanHalfFieldOfView();
  v.tanX = v.tanY * Aspect();
  // This is the cosine of the half angle; it turns an offset along x into a perpendicular distance
  // from the side plane.
  v.normX = 1.0f / std::sqrt(1.0f + v.tanX * v.tanX);
  v.normY = 1.0f / std::sqrt(1.0f + v.tanY * v.tanY);
  return v;
}

// Signed distances from the side planes, positive outside; fabs folds left onto right and bottom
// onto top. With tanX 1 (normX 0.7071), a point at x 12 and depth 10 is 1.414 beyond the side.
Vec2 ViewVolume::BeyondSides(Vec3 inView) const {
  return {(std::fabs(inView.x) - inView.z * tanX) * normX, (std::fabs(inView.y) - inView.z * tanY) * normY};
}

// Each plane is tested by itself, so a sphere just outside a corner, where two planes meet, can
// still count as seen.
bool ViewVolume::SeesSphere(Vec3 center, float radius) const {
  Vec3 v = toView * (center - eye);
  if (v.z + radius < nearClip || v.z - radius > farClip) return false;
  if (orthographic) return std::fabs(v.x) <= halfWidth + radius && std::fabs(v.y) <= halfHeight + radius;
  Vec2 beyond = BeyondSides(v);
  return beyond.x <= radius && beyond.y <= radius;
}

// True only when the whole sphere is inside: the radius counts against the sphere here, where
// SeesSphere counts it in its favour.
bool ViewVolume::HoldsSphere(Vec3 center, float radius) const {
  Vec3 v = toView * (center - eye);
  if (v.z - radius < nearClip || v.z + radius > farClip) return false;
  if (orthographic) return std::fabs(v.x) + radius <= halfWidth && std::fabs(v.y) + radius <= halfHeight;
  Vec2 beyond = BeyondSides(v);
  return beyond.x <= -radius && beyond.y <= -radius;
}

ViewVolume::Standing ViewVolume::Stand(Vec3 center, float radius, bool withHeld) const {
  // The same tests as SeesSphere and HoldsSphere, each also as a signed distance from its
  // limit (positive while it passes). An answer that holds changes when its nearest test
  // fails; one that does not, when its farthest failing test passes.
  auto slackOf = [](float a, float b, float c, float d, bool passes) {
    // Passing with 3, 5, 2, 4 gives 2; failing with -1, 4, -3, 2 gives 3. The floor at 0 absorbs
    // rounding, as the tests and the distances are computed in different ways.
    return passes ? std::max(0.0f, std::min({a, b, c, d})) : std::max({-a, -b, -c, -d});
  };
  const Vec3 v = toView * (center - eye);
  const bool seenAlong = !(v.z + radius < nearClip || v.z - radius > farClip);
  const bool heldAlong = !(v.z - radius < nearClip || v.z + radius > farClip);
  float sideX;  // how far inside the sides (x, y) the centre is, less the limit it must keep
  float sideY;
  Standing s;
  if (orthographic) {
    const float ax = std::fabs(v.x);
    const float ay = std::fabs(v.y);
    s.seen = seenAlong && ax <= halfWidth + radius && ay <= halfHeight + radius;
    s.held = withHeld && heldAlong && ax + radius <= halfWidth && ay + radius <= halfHeight;
    sideX = halfWidth - ax;
    sideY = halfHeight - ay;
  } else {
    const Vec2 beyond = BeyondSides(v);
    s.seen = seenAlong && beyond.x <= radius && beyond.y <= radius;
    s.held = withHeld && heldAlong && beyond.x <= -radius && beyond.y <= -radius;
    sideX = -beyond.x;
    sideY = -beyond.y;
  }
  const float nearSide = v.z - nearClip;
  const float farSide = farClip - v.z;
  // Each distance is measured square to its plane, so moving the centre by d changes it by at most
  // d. While the volume and radius stay the same, the answer therefore holds for moves shorter
  // than the slack.
  s.seenSlack = slackOf(nearSide + radius, farSide + radius, sideX + radius, sideY + radius, s.seen);
  if (withHeld) {
    // The smaller slack covers both answers, seen and held. Without withHeld, held is false and
    // slack is not set here.
    s.slack = std::min(s.seenSlack,
                       slackOf(nearSide - radius, farSide - radius, sideX - radius, sideY - radius, s.held));
  }
  return s;
}

// Leaves out eye and toView, so a camera that only moved or turned keeps its shape. The comparison
// is exact: any change in the lens or aspect that alters a value counts.
bool ViewVolume::SameShape(const ViewVolume& o) const {
  return nearClip == o.nearClip && farClip == o.farClip && orthographic == o.orthographic &&
         halfWidth == o.halfWidth && halfHeight == o.halfHeight && tanX == o.tanX && tanY == o.tanY &&
         normX == o.normX && normY == o.normY;
}

void Camera::OnEnable() { JoinModule<CameraSystem>(*this); }

void Camera::OnDisable() { LeaveModule<CameraSystem>(*this); }

void Camera::Reflect(TypeBuilder<Camera>& type) {
  type.Field("fieldOfView", &Camera::fieldOfView)
      .Field("nearClipPlane", &Camera::nearClipPlane)
      .Field("farClipPlane", &Camera::farClipPlane)
      .Field("orthographic", &Camera::orthographic)
      .Field("orthographicSize", &Camera::orthographicSize)
      .Field("pixelWidth", &Camera::pixelWidth)
      .Field("pixelHeight", &Camera::pixelHeight)
      .Operation("SetFieldOfView", &Camera::SetFieldOfView);
}

}  // namespace engine

ENGINE_REGISTER_AS(engine::Camera, engine::Component, "Camera")
