// Transform: an object's placement (local position, rotation and scale) and its place in
// the hierarchy. The world matrix is worked out from the parents when asked for and kept
// until this transform or one above it changes. A change marks the transform's subtree
// only, so workers may each write the local placement of their own transforms (whose
// subtrees do not overlap) while nothing reads world placements. Watchers (the render system,
// physics) hear when a world placement goes stale, so they visit only what moved.
#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/contract.h"
#include "engine/core/mat4.h"
#include "engine/core/quat.h"
#include "engine/core/vec3.h"
#include "engine/scene/component.h"

namespace engine {

// Told when a watched transform's world placement may have changed (it or a parent moved or
// was reparented), the first time after the placement was last worked out
// (`LocalToWorldMatrix`). A watcher that reads the matrix after each tell therefore hears of
// every move, and a transform that moves many times between reads tells once. Tells can come
// from job workers, each moving its own transforms.
class TransformWatcher {
 public:
  virtual ~TransformWatcher() = default;
  virtual void WorldPlacementChanged() = 0;

 private:
  friend class Transform;
  TransformWatcher* nextWatcher_ = nullptr;
};

class Transform final : public Component {
 public:
  Vec3 LocalPosition() const { return localPosition_; }
  void SetLocalPosition(Vec3 p) {
    if (!Expect(IsFinite(p), "Transform::SetLocalPosition: the position is not finite (NaN or infinity); "
                             "compute it from finite values, or leave the transform where it is")) {
      return;
    }
    localPosition_ = p;
    Moved();
  }
  Quat LocalRotation() const { return localRotation_; }
  void SetLocalRotation(Quat r);
  Vec3 LocalScale() const { return localScale_; }
  void SetLocalScale(Vec3 s) {
    if (!Expect(IsFinite(s), "Transform::SetLocalScale: the scale is not finite (NaN or infinity); "
                             "compute it from finite values, or leave the scale as it is")) {
      return;
    }
    localScale_ = s;
    Reshaped();
  }
  // Euler angles in degrees; the designer's own values are kept for as long as nothing sets
  // the rotation another way, so data files read back exactly as written.
  Vec3 LocalEulerAngles() const;
  void SetLocalEulerAngles(Vec3 degrees);

  Vec3 Position() const;
  void SetPosition(Vec3 world);
  Quat Rotation() const;
  void SetRotation(Quat world);
  void SetPositionAndRotation(Vec3 world, Quat rotation);
  Vec3 EulerAngles() const { return Rotation().EulerAngles(); }
  void SetEulerAngles(Vec3 degrees) { SetRotation(Quat::Euler(degrees)); }
  // The world scale as a vector, exact without rotation and an approximation with it.
  Vec3 LossyScale() const;

  Vec3 Forward() const { return Rotation() * Vec3::Forward(); }
  Vec3 Right() const { return Rotation() * Vec3::Right(); }
  Vec3 Up() const { return Rotation() * Vec3::Up(); }

  const Mat4& LocalToWorldMatrix() const {
    // Inline for the kept matrix: the per-frame passes ask it of every transform they visit,
    // most of them not moved.
    if (worldStale_.load(std::memory_order_relaxed)) WorkOutWorld();
    return world_;
  }
  Mat4 WorldToLocalMatrix() const { return LocalToWorldMatrix().Inverse(); }
  Vec3 TransformPoint(Vec3 local) const { return LocalToWorldMatrix().MultiplyPoint(local); }
  Vec3 InverseTransformPoint(Vec3 world) const { return WorldToLocalMatrix().MultiplyPoint(world); }
  // Rotation only.
  Vec3 TransformDirection(Vec3 local) const { return Rotation() * local; }
  Vec3 InverseTransformDirection(Vec3 world) const { return Rotation().Inverse() * world; }
  // Rotation and scale.
  Vec3 TransformVector(Vec3 local) const { return LocalToWorldMatrix().MultiplyVector(local); }

  // Turns by Euler degrees about the object's own axes.
  void Rotate(Vec3 eulerDegrees) { SetLocalRotation(localRotation_ * Quat::Euler(eulerDegrees)); }

  // Grows with every change of this transform's local placement or parent, so a reader
  // (physics) finds out cheaply whether a world placement can have moved since it looked.
  uint32_t Version() const { return version_; }
  // Grows each time the world matrix's rotation and scale are worked out anew (below): while
  // it stays, Rotation() and LossyScale() give what they gave, and only the position moved.
  uint32_t LinearVersion() const { return linearVersion_; }
  // Grows each time the world matrix is worked out anew, which is after every move of this
  // transform or one above it (by whoever asks first): a reader that works the matrix out and
  // finds the version it saw last knows nothing moved since, without watching.
  uint32_t WorldVersion() const { return worldVersion_; }
  // Main thread only, while no job runs. A watcher leaves before it or the transform goes.
  void AddWatcher(TransformWatcher& watcher) const;
  void RemoveWatcher(TransformWatcher& watcher) const;

  Transform* Parent() const { return parent_; }
  // Moves the object under `parent` (nullptr: the scene root). With `worldPositionStays`
  // the world placement is kept; otherwise the local values are kept.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int ChildCount() const { return static_cast<int>(children_.size()); }
  Transform& Child(int index) const { return *children_[static_cast<std::size_t>(index)]; }
  const std::vector<Transform*>& Children() const { return children_; }
  // Room for `count` children: a parent that objects are moved under in play takes it
  // when its level is made, not at the first move.
  void ReserveChildren(std::size_t count) { children_.reserve(count); }
  int SiblingIndex() const;
  void SetSiblingIndex(int index);
  bool IsChildOf(const Transform& ancestor) const;
  Transform& Root();
  // A descendant by a path of names ("Body/Model"); "Name[2]" picks the third child of
  // that name. Nullptr when nothing matches.
  Transform* Find(std::string_view path) const;

 private:
  friend class GameObject;
  friend class Scene;
  friend class TreeImage;
  void DetachFromParent();
  // The local placement changed: a new version, and the world matrices below are stale.
  void Moved() {
    ++version_;
    InvalidateWorld();
  }
  // A change of the rotation, the scale or the parent: the world matrix's rotation and scale
  // columns are worked out anew too, not only its translation.
  void Reshaped() {
    linearStale_ = true;
    Moved();
  }
  void InvalidateWorld();
  // The world matrix anew, from the parent's.
  void WorkOutWorld() const;
  // The world matrix's translation, worked out as the full product works it out.
  void WorkOutTranslation(const Mat4& parentWorld) const;

  // What a move, the marking of its subtree and the working out of world matrices read lies
  // together and first, the kept matrix with it; what they do not read (the rotation and
  // scale, read only when the matrix's other columns are worked out anew, and the designer's
  // angles) comes last. A floating object's three transforms are read every frame, and a
  // level with thousands of them no longer fits in a core's cache: each transform then costs
  // the places in memory its hot part spans. Marking a subtree stale reads the flag, the
  // watchers and the children of each transform below the move, side by side, so a leaf it
  // reaches costs one place in memory.
  uint32_t version_ = 0;
  // A stale transform has only stale transforms below it, so marking stops at one. Relaxed
  // atomics: workers mark disjoint subtrees, and the job system's join orders them before
  // the next read.
  mutable std::atomic<bool> worldStale_{true};
  // A move that only translates leaves the world matrix's other columns as they were, so
  // they are worked out again only when this transform's rotation, scale or parent changed
  // or its parent's columns did (`linearVersion_` grows each time they are). The parent's
  // translation reaches them only times zero, added to a sum that starts at +0 and so is
  // never -0: the result is the full product's to the bit.
  mutable bool linearStale_ = true;
  mutable TransformWatcher* watchers_ = nullptr;
  std::vector<Transform*> children_;
  Transform* parent_ = nullptr;
  mutable uint32_t linearVersion_ = 0;
  mutable uint32_t worldVersion_ = 0;
  mutable uint32_t parentLinearSeen_ = 0;
  Vec3 localPosition_;
  mutable Mat4 world_;
  Quat localRotation_;
  Vec3 localScale_ = Vec3::One();
  std::optional<Vec3> eulerHint_;
};

}  // namespace engine
