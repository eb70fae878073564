// Camera: a view into the scene from its transform, looking along +z. It projects world
// points to pixels and decides what its view holds; the main camera is the enabled camera
// on an object tagged "MainCamera".
#pragma once

#include "engine/core/bounds.h"
#include "engine/core/mat4.h"
#include "engine/core/quat.h"
#include "engine/core/vec2.h"
#include "engine/core/vec3.h"
#include "engine/scene/component.h"

namespace engine {

// What a camera's view holds, worked out once for many tests in a row (the render step's
// visibility pass); it is a snapshot, stale once the camera moves or changes settings.
struct ViewVolume {
  Quat toView;  // world to view rotation
  Vec3 eye;
  float nearClip = 0.0f;
  float farClip = 0.0f;
  bool orthographic = false;
  float halfWidth = 0.0f;   // orthographic
  float halfHeight = 0.0f;  // orthographic
  float tanX = 0.0f;        // perspective: the side planes' slopes and their normalisers
  float tanY = 0.0f;
  float normX = 1.0f;
  float normY = 1.0f;

  bool SeesSphere(Vec3 center, float radius) const;
  bool SeesBounds(const Bounds& bounds) const { return SeesSphere(bounds.center, bounds.extents.Length()); }
  // Whether all of the sphere is in the view: what lies inside it needs no test of its own.
  bool HoldsSphere(Vec3 center, float radius) const;
  bool HoldsBounds(const Bounds& bounds) const { return HoldsSphere(bounds.center, bounds.extents.Length()); }
  // Both answers at once, and how far the sphere's centre may move against the view (in
  // view space) before either can change: each side's test moves by at most as much as the
  // centre does.
  struct Standing {
    bool seen = false;
    bool held = false;
    float seenSlack = 0.0f;  // before `seen` can change
    float slack = 0.0f;      // before either can change
  };
  // `held` and `slack` only when `withHeld`.
  Standing Stand(Vec3 center, float radius, bool withHeld = true) const;
  // Whether two snapshots have the same shape (clip planes, projection), so that only their
  // placements differ.
  bool SameShape(const ViewVolume& other) const;

 private:
  // Perspective: how far a point in view space lies outside the side planes through the eye,
  // left or right (x) and above or below (y); negative inside.
  Vec2 BeyondSides(Vec3 inView) const;
};

class Camera final : public Component {
 public:
  static constexpr const char* MAIN_CAMERA_TAG = "MainCamera";

  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  bool orthographic = false;
  float orthographicSize = 5.0f;  // half the view's height, scene units
  // The pixel area the camera draws to; the window layer sets it to the screen's.
  int pixelWidth = 1080;
  int pixelHeight = 1920;

  // The main camera of the scene, or nullptr (also when the scene has no CameraSystem).
  static Camera* Main(Scene& scene);

  float Aspect() const { return pixelHeight > 0 ? static_cast<float>(pixelWidth) / static_cast<float>(pixelHeight) : 1.0f; }
  void SetFieldOfView(float degrees) { fieldOfView = degrees; }
  // The view's half height at unit distance in perspective.
  float TanHalfFieldOfView() const;
  Mat4 ViewMatrix() const;
  Mat4 ProjectionMatrix() const { return ProjectionMatrix(Aspect()); }
  // The projection for an area of another shape than the camera's pixels (the drawn frame).
  Mat4 ProjectionMatrix(float aspect) const;

  // Pixels from the bottom-left corner of the pixel area; z is the distance in front of the
  // camera along its forward axis (negative behind it).
  Vec3 WorldToScreenPoint(Vec3 world) const;
  // The same in fractions of the pixel area (0 to 1).
  Vec3 WorldToViewportPoint(Vec3 world) const;
  // The world point at pixel (x, y) and distance z in front of the camera.
  Vec3 ScreenToWorldPoint(Vec3 screen) const;

  // Whether any part of a sphere lies inside the view (near to far plane).
  bool SeesSphere(Vec3 center, float radius) const { return Volume().SeesSphere(center, radius); }
  ViewVolume Volume() const;

  void OnEnable() override;
  void OnDisable() override;

  static void Reflect(TypeBuilder<Camera>& type);

 private:
  Vec3 ToView(Vec3 world) const;
};

}  // namespace engine
