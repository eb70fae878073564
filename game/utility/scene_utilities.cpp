/*
 * Helpers for transforms, hierarchies, vectors, rectangles, layer masks, preferences and text,
 * which keep no state between calls. The transform setters read the present value, let Change3
 * replace the axes supplied and write the result back, returning the transform so that calls can
 * be chained. Where an angle function has a degree form, that form converts and relies on the
 * radian one. The random helpers draw from the generator passed in, so the number and order of
 * their draws decide what a seed produces.
 */
#include "game/utility/scene_utilities.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cmath>

#include "engine/camera/camera.h"
#include "engine/core/math_util.h"
#include "engine/core/portable_math.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/collider.h"
#include "engine/platform/preferences.h"
#include "engine/types/type_info.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_utility.h"

namespace Verdane::Utility {

namespace {

constexpr std::string_view CLONE_MARK = "(Clone)";
constexpr float TWO_PI = 6.2831855f;

}  // namespace

// An axis left unset keeps its present value, while an explicit 0 counts as set: (3, 4) with only
// y given as 0 becomes (3, 0).
engine::Vec2 SceneUtilities::Change2(engine::Vec2 vector, Opt x, Opt y) {
  return {x.value_or(vector.x), y.value_or(vector.y)};
}

engine::Vec3 SceneUtilities::Change3(engine::Vec3 vector, Opt x, Opt y, Opt z) {
  return {x.value_or(vector.x), y.value_or(vector.y), z.value_or(vector.z)};
}

engine::Vec4 SceneUtilities::Change4(engine::Vec4 vector, Opt x, Opt y, Opt z, Opt w) {
  return {x.value_or(vector.x), y.value_or(vector.y), z.value_or(vector.z), w.value_or(vector.w)};
}

engine::Rgba SceneUtilities::Change(engine::Rgba colour, Opt r, Opt g, Opt b, Opt a) {
  return {r.value_or(colour.r), g.value_or(colour.g), b.value_or(colour.b), a.value_or(colour.a)};
}

engine::Transform& SceneUtilities::SetPosition(engine::Transform& transform, Opt x, Opt y, Opt z) {
  transform.SetPosition(Change3(transform.Position(), x, y, z));
  return transform;
}

engine::Transform& SceneUtilities::SetLocalPosition(engine::Transform& transform, Opt x, Opt y, Opt z) {
  transform.SetLocalPosition(Change3(transform.LocalPosition(), x, y, z));
  return transform;
}

engine::Transform& SceneUtilities::SetLocalScale(engine::Transform& transform, Opt x, Opt y, Opt z) {
  transform.SetLocalScale(Change3(transform.LocalScale(), x, y, z));
  return transform;
}

engine::Transform& SceneUtilities::SetEulerAngles(engine::Transform& transform, Opt x, Opt y, Opt z) {
  transform.SetEulerAngles(Change3(transform.EulerAngles(), x, y, z));
  return transform;
}

engine::Transform& SceneUtilities::SetLocalEulerAngles(engine::Transform& transform, Opt x, Opt y, Opt z) {
  transform.SetLocalEulerAngles(Change3(transform.LocalEulerAngles(), x, y, z));
  return transform;
}

// World scale cannot be written directly, so the local scale is derived by dividing the wanted
// scale by the parent's, axis by axis: a wanted 6 under a parent scaled by 2 gives a local 3.
engine::Transform& SceneUtilities::SetLossyScale(engine::Transform& transform, Opt x, Opt y, Opt z) {
  const engine::Vec3 wanted = Change3(transform.LossyScale(), x, y, z);
  const engine::Vec3 before = transform.LocalScale();
  // A root object has no parent to divide by, so its local scale becomes the wanted scale itself.
  const engine::Vec3 parents = transform.Parent() ? transform.Parent()->LossyScale() : engine::Vec3::One();
  // Under a parent flattened to 0 on an axis no local scale can reach the wanted one, so that axis
  // keeps its old local value and the division by zero is avoided.
  auto axis = [](float want, float parent, float kept) { return parent != 0.0f ? want / parent : kept; };
  transform.SetLocalScale({axis(wanted.x, parents.x, before.x), axis(wanted.y, parents.y, before.y),
                           axis(wanted.z, parents.z, before.z)});
  return transform;
}

void SceneUtilities::CopyPositionAndRotatationFrom(engine::Transform& transform, const engine::Transform& source) {
  transform.SetPosition(source.Position());
  transform.SetRotation(source.Rotation());
}

// The values are relative to each transform's own parent, so under different parents the two can
// end up at different places in the world.
void SceneUtilities::CopyLocalPositionAndRotatationFrom(engine::Transform& transform,
                                                        const engine::Transform& source) {
  transform.SetLocalPosition(source.LocalPosition());
  transform.SetLocalRotation(source.LocalRotation());
}

std::vector<engine::GameObject*> SceneUtilities::FindObjectsWithTag(const engine::Transform& parent,
                                                                    std::string_view tag) {
  std::vector<engine::GameObject*> found;
  // Depth first, each object before its children, inactive ones too; not the parent itself.
  parent.GetGameObject().ForEachComponentInChildren<engine::Transform>(
      [&](engine::Transform& t) {
        if (&t != &parent && t.GetGameObject().Tag() == tag) found.push_back(&t.GetGameObject());
      },
      true);
  return found;
}

// The search starts at the parent, so the child's own tag does not count. The nearest matching
// ancestor wins, and null means that the root was passed without a match.
engine::GameObject* SceneUtilities::FindParentWithTag(const engine::GameObject& child, std::string_view tag) {
  for (engine::Transform* t = child.GetTransform().Parent(); t; t = t->Parent()) {
    if (t->GetGameObject().Tag() == tag) return &t->GetGameObject();
  }
  return nullptr;
}

engine::Transform& SceneUtilities::DestroyAllChildren(engine::Transform& transform) {
  engine::Scene& scene = transform.GetScene();
  // Walking upwards by index reaches every child only if Destroy leaves the child list unchanged
  // until the loop ends.
  for (int i = 0; i < transform.ChildCount(); ++i) scene.Destroy(transform.Child(i).GetGameObject());
  return transform;
}

engine::Transform& SceneUtilities::DisableAllChildren(engine::Transform& transform) {
  for (int i = 0; i < transform.ChildCount(); ++i) transform.Child(i).GetGameObject().SetActive(false);
  return transform;
}

void SceneUtilities::AssignLayerToHierarchy(engine::GameObject& object, int layer) {
  // Set directly, so the object's own layer does not depend on whether the walk below visits it.
  object.SetLayer(layer);
  object.ForEachComponentInChildren<engine::Transform>(
      [layer](engine::Transform& t) { t.GetGameObject().SetLayer(layer); });
}

// Rescales the target and moves it so that the pivot, given in the same parent space as the local
// position, stays put. Going from scale 1 to 2 with the pivot at 0 moves a target at 3 to 6. The
// ratio comes from the x axis alone and applies to the whole offset.
void SceneUtilities::ScaleAround(engine::Transform& target, engine::Vec3 pivot, engine::Vec3 newScale) {
  const float current = target.LocalScale().x;
  // A present x scale of 0 gives no ratio, so the position is left alone and just the scale is
  // written.
  if (current != 0.0f) {
    const float r = newScale.x / current;
    target.SetLocalPosition(pivot + (target.LocalPosition() - pivot) * r);
  }
  target.SetLocalScale(newScale);
}

// Cuts at the first mark and drops all that follows, so "Crate(Clone)(Clone)" gives "Crate".
// Without a mark, find returns npos and substr keeps the whole name.
std::string SceneUtilities::GetNameWithoutClone(const engine::GameObject& object) {
  const std::string& name = object.Name();
  return name.substr(0, name.find(CLONE_MARK));
}

void SceneUtilities::StripCloneFromName(engine::GameObject& object) { object.SetName(GetNameWithoutClone(object)); }

bool SceneUtilities::CopyDeclaredFields(engine::Component& comp, const engine::Component& other) {
  const engine::TypeInfo& type = other.Type();
  // The types must be identical, not merely related, because the field addresses below are
  // computed from one type for both objects. On a mismatch nothing is written.
  if (&comp.Type() != &type) return false;
  // The registry knows fields, not properties: the registered fields are the copy.
  for (const engine::FieldInfo& field : type.fields) {
    field.type->Copy(field.Address(static_cast<const engine::Object*>(&other)),
                     field.Address(static_cast<engine::Object*>(&comp)));
  }
  return true;
}

// A positive angle turns from the x axis towards the y axis: (1, 0) by a quarter turn becomes (0,
// 1).
engine::Vec2 SceneUtilities::RotateRad(engine::Vec2 v, float angleRad) {
  const float c = engine::Cos(angleRad);
  const float s = engine::Sin(angleRad);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

engine::Vec2 SceneUtilities::RotateDeg(engine::Vec2 v, float angleDeg) {
  return RotateRad(v, angleDeg * engine::DEG_TO_RAD);
}

engine::Vec2 SceneUtilities::CreateVec2AngleRad(float angleRad) { return {engine::Cos(angleRad), engine::Sin(angleRad)}; }

engine::Vec2 SceneUtilities::CreateVec2AngleDeg(float angleDeg) {
  return CreateVec2AngleRad(angleDeg * engine::DEG_TO_RAD);
}

// The angle is measured from the x axis in the xy plane, and z is ignored: (0, 1, 5) gives a
// quarter turn.
float SceneUtilities::GetAngleRad(engine::Vec3 vector) { return engine::Atan2(vector.y, vector.x); }

float SceneUtilities::GetAngleDeg(engine::Vec3 vector) { return GetAngleRad(vector) * engine::RAD_TO_DEG; }

// The tolerance is compared with the squared distance, so 0.01 accepts points less than 0.1 apart.
// The comparison is strict, so a tolerance of 0 rejects even identical vectors.
bool SceneUtilities::V3Equal(engine::Vec3 a, engine::Vec3 b, float tolerancy) {
  return (a - b).SqrLength() < tolerancy;
}

// Limits the turn about each axis to plus or minus its bound, in degrees. A 90 degree turn about x
// has x and w both near 0.707; atan2 gives 45, doubled to 90, and a bound of 30 brings it down to
// 30, stored as tan(15), about 0.268, over a w of 1.
engine::Quat SceneUtilities::ClampRotation(engine::Quat q, engine::Vec3 bounds) {
  // Each component over w is the tangent of half the angle about its axis. q and -q are one
  // rotation, so w is made non-negative; atan2 then equals atan(component / w) and stays
  // defined at w = 0 (a half turn), where the quotient would be 0 / 0 on the other axes.
  if (q.w < 0.0f) q = engine::Quat{-q.x, -q.y, -q.z, -q.w};
  auto clampAxis = [&q](float component, float bound) {
    const float angle = engine::Clamp(engine::Atan2(component, q.w) * 2.0f * engine::RAD_TO_DEG, -bound, bound);
    return engine::Tan(angle * 0.5f * engine::DEG_TO_RAD);
  };
  // The clamped tangents are ratios to w, so w must be 1 here, and normalising then restores a
  // unit quaternion.
  return engine::Quat{clampAxis(q.x, bounds.x), clampAxis(q.y, bounds.y), clampAxis(q.z, bounds.z), 1.0f}
      .Normalized();
}

engine::Vec2 SceneUtilities::RandomPosition(const engine::Rect& rect, float extendDistance, engine::Random& random) {
  // x is drawn before y; swapping the two would change the positions a seed gives.
  const float x = random.Range(rect.XMin() - extendDistance, rect.XMax() + extendDistance);
  const float y = random.Range(rect.YMin() - extendDistance, rect.YMax() + extendDistance);
  return {x, y};
}

// Draws the centre from the range that keeps the whole result inside: for a width of 4 in a
// rectangle from 0 to 10, the centre falls between 2 and 8.
engine::Rect SceneUtilities::RandomSubRect(const engine::Rect& rect, float width, float height,
                                           engine::Random& random) {
  // A size larger than the rectangle is cut to fit, which shrinks the centre's range to the
  // middle.
  const float w = std::min(rect.width, width);
  const float h = std::min(rect.height, height);
  const float cx = random.Range(rect.XMin() + w / 2.0f, rect.XMax() - w / 2.0f);
  const float cy = random.Range(rect.YMin() + h / 2.0f, rect.YMax() - h / 2.0f);
  return {cx - w / 2.0f, cy - h / 2.0f, w, h};
}

engine::Vec2 SceneUtilities::Clamp2(const engine::Rect& rect, engine::Vec2 position, float extendDistance) {
  return {engine::Clamp(position.x, rect.XMin() - extendDistance, rect.XMax() + extendDistance),
          engine::Clamp(position.y, rect.YMin() - extendDistance, rect.YMax() + extendDistance)};
}

engine::Vec3 SceneUtilities::Clamp3(const engine::Rect& rect, engine::Vec3 position, float extendDistance) {
  return engine::Vec3(Clamp2(rect, position.XY(), extendDistance), position.z);
}

engine::Rect SceneUtilities::Extend(const engine::Rect& rect, float extendDistance) {
  return {rect.x - extendDistance, rect.y - extendDistance, rect.width + 2.0f * extendDistance,
          rect.height + 2.0f * extendDistance};
}

// The distance moves the edges inwards here, whereas Extend moves them outwards. Points on an edge
// are outside: from 0 to 10 with a distance of 1, 1 is rejected and 5 accepted.
bool SceneUtilities::Contains(const engine::Rect& rect, engine::Vec2 position, float extendDistance) {
  return rect.XMin() + extendDistance < position.x && position.x < rect.XMax() - extendDistance &&
         rect.YMin() + extendDistance < position.y && position.y < rect.YMax() - extendDistance;
}

// Goes round the outline from the minimum corner, along the lower y edge first, so neighbouring
// entries share a side.
std::array<engine::Vec2, 4> SceneUtilities::GetCornerPoints(const engine::Rect& rect) {
  return {engine::Vec2{rect.XMin(), rect.YMin()}, engine::Vec2{rect.XMax(), rect.YMin()},
          engine::Vec2{rect.XMax(), rect.YMax()}, engine::Vec2{rect.XMin(), rect.YMax()}};
}

bool SceneUtilities::PreferencesGetBool(const engine::Preferences& preferences, std::string_view key,
                                        bool defaultValue) {
  // Only a stored 1 reads as true; any other integer under the key reads as false.
  return preferences.GetInt(key, defaultValue ? 1 : 0) == 1;
}

void SceneUtilities::PreferencesSetBool(engine::Preferences& preferences, std::string_view key, bool value) {
  preferences.SetInt(key, value ? 1 : 0);
}

bool SceneUtilities::ContainsLayer(uint32_t mask, int layer) {
  // The mask by 31 keeps the shift within the 32 bits, since a longer shift is undefined; layer 32
  // therefore tests the same bit as layer 0.
  const uint32_t bit = 1u << (static_cast<uint32_t>(layer) & 31u);
  // Adding a bit that is already there changes nothing: mask 5 with layer 2 stays 5, while with
  // layer 1 it becomes 7.
  return (mask | bit) == mask;
}

// Gives the index of the highest layer set: mask 8 gives 3, mask 10 also gives 3, and an empty
// mask gives -1.
int SceneUtilities::LayerMaskToInt(uint32_t mask) {
  // The integer part of log2, without the logarithm of 0 (minus infinity) that an empty mask
  // would otherwise turn into an integer.
  return static_cast<int>(std::bit_width(mask)) - 1;
}

engine::Bounds SceneUtilities::CombineColliderBounds(const std::vector<engine::Collider*>& colliders) {
  assert(!colliders.empty() && "CombineColliderBounds needs at least one collider");
  // Starting from the first collider's box and not from a zero one keeps the world origin out of
  // the result. This read is why the list must not be empty.
  engine::Vec3 lo = colliders.front()->GetBounds().Min();
  engine::Vec3 hi = colliders.front()->GetBounds().Max();
  for (const engine::Collider* collider : colliders) {
    const engine::Bounds b = collider->GetBounds();
    lo = engine::Vec3::Min(lo, b.Min());
    hi = engine::Vec3::Max(hi, b.Max());
  }
  return engine::Bounds::MinMax(lo, hi);
}

// Gives the centres of the capsule's two end spheres, lower one first, along the world's up axis
// whatever the object's rotation. Radius 0.5 and height 2 at scale 1 leave 1 between the centres,
// half on each side of the middle.
void SceneUtilities::GetCapsuleCastData(const engine::CapsuleCollider& controller, engine::Vec3 origin,
                                        engine::Vec3& point1, engine::Vec3& point2, float& radius) {
  const engine::Vec3 s = controller.GetTransform().LossyScale();
  radius = controller.Radius() * s.x;
  const float h = s.y * controller.Height() - 2.0f * radius;
  point1 = origin + engine::Vec3::Scale(s, controller.Center()) - engine::Vec3::Up() * (h / 2.0f);
  point2 = point1 + engine::Vec3::Up() * h;
}

// Solves the projectile path for the speed that covers `distance` when launched at `angle` radians
// from `yOffset` above the target. With distance 10, gravity 10, no offset and an eighth of a
// turn, the speed is 10. The angle must keep the cosine and the sum under the root positive.
float SceneUtilities::CalculateLaunchSpeed(float distance, float yOffset, float gravity, float angle) {
  return std::sqrt(gravity) * distance * std::sqrt(1.0f / engine::Cos(angle)) /
         std::sqrt(2.0f * distance * engine::Sin(angle) + 2.0f * yOffset * engine::Cos(angle));
}

engine::Vec2 SceneUtilities::CalculateViewportWorldSizeAtDistance(const engine::Camera& camera, float distance,
                                                                  float aspectRatio) {
  // An aspect ratio of 0 stands for the camera's own.
  const float aspect = aspectRatio == 0.0f ? camera.Aspect() : aspectRatio;
  const float height = 2.0f * distance * camera.TanHalfFieldOfView();
  return {aspect * height, height};
}

engine::Vec2 SceneUtilities::WorldToCanvasPosition(const engine::Canvas& canvas,
                                                   const engine::RectTransform& canvasRect,
                                                   const engine::Camera& camera, engine::Vec3 position) {
  const engine::Vec2 screen = camera.WorldToScreenPoint(position).XY();
  // An overlay canvas is laid out directly in screen pixels, so the conversion takes no camera;
  // the other modes need the one that projected the point.
  const engine::Camera* through = canvas.renderMode == engine::RenderMode::ScreenSpaceOverlay ? nullptr : &camera;
  engine::Vec2 local;
  engine::ScreenPointToLocalPointInRectangle(canvasRect, screen, through, local);
  return local;
}

engine::Vec2 SceneUtilities::RandomOnUnitCircle(engine::Random& random) {
  return CreateVec2AngleRad(random.Range(0.0f, TWO_PI));
}

float SceneUtilities::Remap(float value, float from1, float to1, float from2, float to2) {
  // An empty source range has no ratio to map by: everything lands on the start of the target.
  if (to1 == from1) return from2;
  // The result is not clamped: from 0..10 to 100..200, 5 gives 150 and 15 gives 250.
  return (value - from1) / (to1 - from1) * (to2 - from2) + from2;
}

bool SceneUtilities::RoughlyEqual(float a, float b, float threshold) { return std::fabs(a - b) < threshold; }

void SceneUtilities::AppendNonAlloc(std::string& s, int i) {
  if (i == 0) {
    s.push_back(digits[0]);
    return;
  }
  // The magnitude as unsigned, so that the smallest integer has one too.
  uint32_t magnitude = static_cast<uint32_t>(i);
  if (i < 0) {
    s.push_back('-');
    // Unsigned negation wraps, so -12 turns back into 12 and the smallest integer into 2147483648,
    // which a signed int cannot hold.
    magnitude = 0u - magnitude;
  }
  AppendDigits(s, magnitude);
}

// Recursing on the higher digits first puts them in reading order without a temporary buffer: 472
// calls with 47, then 4, and appends 4, 7 and 2 on the way back. Ten levels are the most a 32-bit
// value needs.
void SceneUtilities::AppendDigits(std::string& s, uint32_t magnitude) {
  if (magnitude / 10u > 0u) AppendDigits(s, magnitude / 10u);
  s.push_back(digits[magnitude % 10u]);
}

}  // namespace Verdane::Utility
