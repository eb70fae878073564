// SceneUtilities: the studio's static helpers over transforms, hierarchies, vectors,
// rotations, colours, rectangles, layers, colliders, cameras, random values, preferences and
// text. They keep no state; random draws go through the generator the caller passes (the
// scene's, so a seed reproduces them) and preferences through the engine's service.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/bounds.h"
#include "engine/core/quat.h"
#include "engine/core/random.h"
#include "engine/core/rect.h"
#include "engine/core/rgba.h"
#include "engine/core/vec2.h"
#include "engine/core/vec3.h"
#include "engine/core/vec4.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/scene/transform.h"

namespace engine {
class Camera;
class CapsuleCollider;
class Canvas;
class Collider;
class Preferences;
class RectTransform;
}  // namespace engine

namespace Verdane::Utility {

class SceneUtilities {
 public:
  using Opt = std::optional<float>;

  // Replace the given components of a value; absent ones keep the value's own.
  static engine::Vec2 Change2(engine::Vec2 vector, Opt x = {}, Opt y = {});
  static engine::Vec3 Change3(engine::Vec3 vector, Opt x = {}, Opt y = {}, Opt z = {});
  static engine::Vec4 Change4(engine::Vec4 vector, Opt x = {}, Opt y = {}, Opt z = {}, Opt w = {});
  static engine::Rgba Change(engine::Rgba colour, Opt r = {}, Opt g = {}, Opt b = {}, Opt a = {});
  static engine::Rgba ChangeAlpha(engine::Rgba colour, float a) { return colour.WithAlpha(a); }

  // Set the given components of a transform's placement; each returns the transform so that
  // calls chain.
  static engine::Transform& SetPosition(engine::Transform& transform, Opt x = {}, Opt y = {}, Opt z = {});
  static engine::Transform& SetLocalPosition(engine::Transform& transform, Opt x = {}, Opt y = {}, Opt z = {});
  static engine::Transform& SetLocalScale(engine::Transform& transform, Opt x = {}, Opt y = {}, Opt z = {});
  static engine::Transform& SetEulerAngles(engine::Transform& transform, Opt x = {}, Opt y = {}, Opt z = {});
  static engine::Transform& SetLocalEulerAngles(engine::Transform& transform, Opt x = {}, Opt y = {}, Opt z = {});
  // The world scale, reached through the local scale. An axis on which the parents' scale is
  // 0 cannot reach any world scale, and keeps its local scale.
  static engine::Transform& SetLossyScale(engine::Transform& transform, Opt x = {}, Opt y = {}, Opt z = {});

  // World (or local) position, then rotation, of `source`; scale is left alone.
  static void CopyPositionAndRotatationFrom(engine::Transform& transform, const engine::Transform& source);
  static void CopyLocalPositionAndRotatationFrom(engine::Transform& transform, const engine::Transform& source);

  // Every descendant with the tag, depth first, each before its own children; `parent` not
  // included.
  static std::vector<engine::GameObject*> FindObjectsWithTag(const engine::Transform& parent, std::string_view tag);
  // The nearest ancestor with the tag (the child itself not tested), or nullptr.
  static engine::GameObject* FindParentWithTag(const engine::GameObject& child, std::string_view tag);
  // Destruction takes effect at the end of the frame, so the children stay listed meanwhile.
  static engine::Transform& DestroyAllChildren(engine::Transform& transform);
  static engine::Transform& DisableAllChildren(engine::Transform& transform);
  // The object and its descendants that are active in the hierarchy.
  static void AssignLayerToHierarchy(engine::GameObject& object, int layer);
  // Scales the target to `newScale` about `pivot` (in the parent's space), moving it by the
  // ratio of the x scales on every axis. A target of x scale 0 has no ratio to move by, and
  // keeps its position.
  static void ScaleAround(engine::Transform& target, engine::Vec3 pivot, engine::Vec3 newScale);

  // The name up to its first "(Clone)", untrimmed; a name without one whole.
  static std::string GetNameWithoutClone(const engine::GameObject& object);
  static void StripCloneFromName(engine::GameObject& object);

  // Copies the fields registered by `other`'s own class (not its bases) onto `comp`;
  // nullptr, copying nothing, when the two are of different classes.
  template <class T>
  static T* GetCopyOf(engine::Component& comp, const engine::Component& other) {
    if (!CopyDeclaredFields(comp, other)) return nullptr;
    return dynamic_cast<T*>(&comp);
  }
  template <class T>
  static T* AddComponent(engine::GameObject& go, const T& toAdd) {
    return GetCopyOf<T>(go.AddComponent<T>(), toAdd);
  }
  // For each component in order, the T on the same object; those without one are skipped.
  template <class T, class C>
  static std::vector<T*> GetItemsAsT(const std::vector<C*>& objects) {
    std::vector<T*> out;
    for (C* item : objects) {
      if (T* found = item->GetGameObject().template GetComponent<T>()) out.push_back(found);
    }
    return out;
  }
  // Every T on the scene's roots and their active descendants, root by root.
  template <class T>
  static std::vector<T*> FindInterfaces(const engine::Scene& scene) {
    std::vector<T*> out;
    for (const engine::GameObject* root : scene.Roots()) {
      root->ForEachComponentInChildren<T>([&out](T& t) { out.push_back(&t); });
    }
    return out;
  }

  // Plane vectors and rotations; counter-clockwise angles.
  static engine::Vec2 RotateRad(engine::Vec2 v, float angleRad);
  static engine::Vec2 RotateDeg(engine::Vec2 v, float angleDeg);
  static engine::Vec2 CreateVec2AngleRad(float angleRad);
  static engine::Vec2 CreateVec2AngleDeg(float angleDeg);
  // The angle of (x, y); z is ignored.
  static float GetAngleRad(engine::Vec3 vector);
  static float GetAngleDeg(engine::Vec3 vector);
  static engine::Vec2 XZ(engine::Vec3 vector) { return {vector.x, vector.z}; }
  // The tolerance is compared with the squared distance.
  static bool V3Equal(engine::Vec3 a, engine::Vec3 b, float tolerancy);
  // Limits the rotation about each axis to ±bounds (degrees).
  static engine::Quat ClampRotation(engine::Quat q, engine::Vec3 bounds);

  // Rectangles. A positive extendDistance grows the area, except in Contains, where it
  // shrinks the area tested.
  static engine::Vec2 RandomPosition(const engine::Rect& rect, float extendDistance, engine::Random& random);
  // A rect of at most the given size that always lies inside `rect`.
  static engine::Rect RandomSubRect(const engine::Rect& rect, float width, float height, engine::Random& random);
  static engine::Vec2 Clamp2(const engine::Rect& rect, engine::Vec2 position, float extendDistance);
  static engine::Vec3 Clamp3(const engine::Rect& rect, engine::Vec3 position, float extendDistance);
  static engine::Rect Extend(const engine::Rect& rect, float extendDistance);
  static bool Contains(const engine::Rect& rect, engine::Vec2 position, float extendDistance);
  // (xMin, yMin), (xMax, yMin), (xMax, yMax), (xMin, yMax).
  static std::array<engine::Vec2, 4> GetCornerPoints(const engine::Rect& rect);

  // Booleans stored as 1 and 0; only a stored 1 reads as true.
  static bool PreferencesGetBool(const engine::Preferences& preferences, std::string_view key, bool defaultValue);
  static void PreferencesSetBool(engine::Preferences& preferences, std::string_view key, bool value);

  static bool ContainsLayer(uint32_t mask, int layer);
  // The index of the highest layer in the mask: a one-layer mask's layer; -1 for no layer.
  static int LayerMaskToInt(uint32_t mask);
  // The world bounds around every collider; at least one is needed.
  static engine::Bounds CombineColliderBounds(const std::vector<engine::Collider*>& colliders);
  // The lower and upper sphere centres and the radius of a capsule collider placed at
  // `origin`, for a capsule sweep.
  static void GetCapsuleCastData(const engine::CapsuleCollider& controller, engine::Vec3 origin,
                                 engine::Vec3& point1, engine::Vec3& point2, float& radius);

  // The speed that carries a projectile fired `angle` radians above the horizontal over
  // `distance` to a point `yOffset` below the launch point. Not validated: a target out of
  // reach at that angle gives not-a-number, a zero denominator infinity.
  static float CalculateLaunchSpeed(float distance, float yOffset, float gravity, float angle);
  // (width, height) of the camera's view at `distance`; an aspect ratio of 0 takes the
  // camera's own.
  static engine::Vec2 CalculateViewportWorldSizeAtDistance(const engine::Camera& camera, float distance,
                                                           float aspectRatio);
  // The world position's place inside `canvasRect`, measured from its pivot.
  static engine::Vec2 WorldToCanvasPosition(const engine::Canvas& canvas, const engine::RectTransform& canvasRect,
                                            const engine::Camera& camera, engine::Vec3 position);

  static engine::Vec2 RandomOnUnitCircle(engine::Random& random);
  static float RandomSign(engine::Random& random) { return random.Range(0.0f, 1.0f) < 0.5f ? -1.0f : 1.0f; }
  static bool RandomBool(engine::Random& random) { return random.Range(0.0f, 1.0f) < 0.5f; }

  template <class T>
  static bool HasElements(const std::vector<T>* items) {
    return items != nullptr && !items->empty();
  }

  // One element picked uniformly, or nullptr for a missing or empty list. A list of one
  // gives its element without drawing, so it leaves the random sequence untouched.
  template <class T>
  static const T* RandomElement(const std::vector<T>* items, engine::Random& random) {
    if (!HasElements(items)) return nullptr;
    if (items->size() == 1) return &items->front();
    return &(*items)[static_cast<std::size_t>(random.Range(0, static_cast<int>(items->size())))];
  }

  // Not clamped: values outside [from1, to1] map outside [from2, to2].
  static float Remap(float value, float from1, float to1, float from2, float to2);
  static bool RoughlyEqual(float a, float b, float threshold);
  // Appends the decimal form of i character by character, with no text made on the way.
  static void AppendNonAlloc(std::string& s, int i);

 private:
  static bool CopyDeclaredFields(engine::Component& comp, const engine::Component& other);
  static void AppendDigits(std::string& s, uint32_t magnitude);

  static constexpr std::string_view digits = "0123456789";
};

}  // namespace Verdane::Utility
