#include "engine/camera/camera.h"

#include <cmath>

#include "engine/camera/camera_system.h"
#include "engine/data/type_builder.h"
#include "engine/frame/module_membership.h"
#include "engine/scene/scene.h"

namespace engine {

Camera* Camera::Main(Scene& scene) {
  auto* system = scene.GetServices().Find<CameraSystem>();
  return system ? system->MainCamera() : nullptr;
}

Mat4 Camera::ViewMatrix() const {
  const Transform& t = GetTransform();
  return Mat4::TRS(t.Position(), t.Rotation(), Vec3::One()).Inverse();
}

Mat4 Camera::ProjectionMatrix() const {
  if (orthographic) {
    float h = orthographicSize;
    float w = h * Aspect();
    return Mat4::Orthographic(-w, w, -h, h, nearClipPlane, farClipPlane);
  }
  return Mat4::Perspective(fieldOfView, Aspect(), nearClipPlane, farClipPlane);
}

Vec3 Camera::ToView(Vec3 world) const {
  const Transform& t = GetTransform();
  return t.Rotation().Inverse() * (world - t.Position());
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
  Vec3 v = ToView(world);
  float halfHeight = orthographic ? orthographicSize : std::tan(fieldOfView * DEG_TO_RAD * 0.5f) * v.z;
  float halfWidth = halfHeight * Aspect();
  if (halfHeight == 0.0f) return {0.5f, 0.5f, v.z};
  return {0.5f + 0.5f * v.x / halfWidth, 0.5f + 0.5f * v.y / halfHeight, v.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
  Vec3 p = WorldToViewportPoint(world);
  return {p.x * static_cast<float>(pixelWidth), p.y * static_cast<float>(pixelHeight), p.z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
  float nx = pixelWidth > 0 ? screen.x / static_cast<float>(pixelWidth) * 2.0f - 1.0f : 0.0f;
  float ny = pixelHeight > 0 ? screen.y / static_cast<float>(pixelHeight) * 2.0f - 1.0f : 0.0f;
  float halfHeight = orthographic ? orthographicSize : std::tan(fieldOfView * DEG_TO_RAD * 0.5f) * screen.z;
  Vec3 view{nx * halfHeight * Aspect(), ny * halfHeight, screen.z};
  const Transform& t = GetTransform();
  return t.Position() + t.Rotation() * view;
}

bool Camera::SeesSphere(Vec3 center, float radius) const {
  Vec3 v = ToView(center);
  if (v.z + radius < nearClipPlane || v.z - radius > farClipPlane) return false;
  if (orthographic) {
    float halfHeight = orthographicSize;
    return std::fabs(v.x) <= halfHeight * Aspect() + radius && std::fabs(v.y) <= halfHeight + radius;
  }
  float tanY = std::tan(fieldOfView * DEG_TO_RAD * 0.5f);
  float tanX = tanY * Aspect();
  // Distance outside each side plane through the eye; inside while at most the radius.
  float outsideX = (std::fabs(v.x) - v.z * tanX) / std::sqrt(1.0f + tanX * tanX);
  float outsideY = (std::fabs(v.y) - v.z * tanY) / std::sqrt(1.0f + tanY * tanY);
  return outsideX <= radius && outsideY <= radius;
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
