/*
 * Stores each transform's placement in its parent's space and works out world values only when
 * something asks for them. The setters refuse non-finite input, write the local value and mark the
 * subtree stale, which also tells the watchers. A later matrix read runs WorkOutWorld, which first
 * brings the parent's matrix up to date and so climbs as far as the nearest one still valid.
 * World-space setters convert through the parent and store local values. The hierarchy methods
 * keep the parent pointer and the parent's child list in step, and paths of names are resolved
 * over those lists.
 */
#include "engine/scene/transform.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/scene/type_builder.h"

namespace engine {

void Transform::SetLocalRotation(Quat r) {
  if (!Expect(IsFinite(r), "Transform::SetLocalRotation: the rotation is not finite (NaN or infinity); "
                           "make it from finite angles or a normalised quaternion")) {
    return;
  }
  localRotation_ = r;
  eulerHint_.reset();
  Reshaped();
}

Vec3 Transform::LocalEulerAngles() const { return eulerHint_ ? *eulerHint_ : localRotation_.EulerAngles(); }

void Transform::SetLocalEulerAngles(Vec3 degrees) {
  if (!Expect(IsFinite(degrees), "Transform::SetLocalEulerAngles: the angles are not finite (NaN or infinity); "
                                 "compute them from finite values")) {
    return;
  }
  localRotation_ = Quat::Euler(degrees);
  // Set after the quaternion so the getter returns the input itself: a yaw of 370 reads back as
  // 370, not as an equivalent angle taken from the quaternion.
  eulerHint_ = degrees;
  Reshaped();
}

void Transform::InvalidateWorld() {
  // A load and a store, not an exchange: one writer per subtree, and no locked instruction.
  if (worldStale_.load(std::memory_order_relaxed)) return;
  worldStale_.store(true, std::memory_order_relaxed);
  for (TransformWatcher* w = watchers_; w; w = w->nextWatcher_) w->WorldPlacementChanged();
  for (Transform* child : children_) child->InvalidateWorld();
}

void Transform::AddWatcher(TransformWatcher& watcher) const {
  watcher.nextWatcher_ = watchers_;
  watchers_ = &watcher;
}

// Walks the links rather than the watchers, so unlinking the head needs no special case. A watcher
// that is not in the list leaves it unchanged.
void Transform::RemoveWatcher(TransformWatcher& watcher) const {
  for (TransformWatcher** link = &watchers_; *link; link = &(*link)->nextWatcher_) {
    if (*link == &watcher) {
      *link = watcher.nextWatcher_;
      watcher.nextWatcher_ = nullptr;
      return;
    }
  }
}

void Transform::WorkOutTranslation(const Mat4& parentWorld) const {
  // Mat4::operator* with the local matrix's last column (position, 1), term by term.
  const float local[4] = {localPosition_.x, localPosition_.y, localPosition_.z, 1.0f};
  for (int r = 0; r < 4; ++r) {
    float sum = 0.0f;
    for (int k = 0; k < 4; ++k) sum += parentWorld.At(r, k) * local[k];
    world_.At(r, 3) = sum;
  }
}

void Transform::WorkOutWorld() const {
  if (!parent_) {
    if (linearStale_) {
      world_ = Mat4::TRS(localPosition_, localRotation_, localScale_);
      ++linearVersion_;
      linearStale_ = false;
    } else {
      world_.At(0, 3) = localPosition_.x;
      world_.At(1, 3) = localPosition_.y;
      world_.At(2, 3) = localPosition_.z;
    }
  } else {
    // Must come before the version check below: this call may work out the parent's matrix and so
    // raise its linearVersion_.
    const Mat4& parentWorld = parent_->LocalToWorldMatrix();
    // A translation beyond a float's range would reach them as infinity times zero.
    const bool finite = std::isfinite(parentWorld.At(0, 3) + parentWorld.At(1, 3) + parentWorld.At(2, 3));
    // The cheap path needs all three: own rotation, scale and parent unchanged, the parent's
    // columns the ones last seen, and a finite parent translation. A stale parentLinearSeen_ from
    // an earlier parent does no harm, since reparenting sets linearStale_.
    if (linearStale_ || parent_->linearVersion_ != parentLinearSeen_ || !finite) {
      world_ = parentWorld * Mat4::TRS(localPosition_, localRotation_, localScale_);
      ++linearVersion_;
      parentLinearSeen_ = parent_->linearVersion_;
      linearStale_ = false;
    } else {
      WorkOutTranslation(parentWorld);
    }
  }
  ++worldVersion_;
  worldStale_.store(false, std::memory_order_relaxed);
}

// Goes through the parent's matrix only, so reading a position does not work out this transform's
// own matrix or clear its stale flag.
Vec3 Transform::Position() const {
  return parent_ ? parent_->LocalToWorldMatrix().MultiplyPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vec3 world) {
  if (!Expect(IsFinite(world), "Transform::SetPosition: the position is not finite (NaN or infinity); "
                               "compute it from finite values, or leave the transform where it is")) {
    return;
  }
  localPosition_ = parent_ ? parent_->WorldToLocalMatrix().MultiplyPoint(world) : world;
  Moved();
}

Quat Transform::Rotation() const {
  Quat r = localRotation_;
  for (const Transform* p = parent_; p; p = p->parent_) r = p->localRotation_ * r;
  return r;
}

void Transform::SetRotation(Quat world) {
  if (!Expect(IsFinite(world), "Transform::SetRotation: the rotation is not finite (NaN or infinity); "
                               "make it from finite angles or a normalised quaternion")) {
    return;
  }
  // World rotation is parent times local, so the local one is the parent's inverse times world.
  // Going through SetLocalRotation also drops the kept Euler angles.
  SetLocalRotation(parent_ ? (parent_->Rotation().Inverse() * world).Normalized() : world.Normalized());
}

// Each half is checked on its own: a non-finite rotation is refused while the position still
// applies.
void Transform::SetPositionAndRotation(Vec3 world, Quat rotation) {
  SetPosition(world);
  SetRotation(rotation);
}

Vec3 Transform::LossyScale() const {
  Vec3 s = localScale_;
  for (const Transform* p = parent_; p; p = p->parent_) s = Vec3::Scale(p->localScale_, s);
  return s;
}

void Transform::DetachFromParent() {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  siblings.erase(std::find(siblings.begin(), siblings.end(), this));
  parent_ = nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  // A parent inside the object's own subtree would make a cycle.
  if (parent && (parent == this || parent->IsChildOf(*this))) return;
  // The world values have to be read while the old parent is still linked; after the detach they
  // would come out relative to nothing.
  Vec3 worldPos = Position();
  Quat worldRot = Rotation();
  Vec3 worldScale = LossyScale();
  GameObject& object = GetGameObject();
  Scene& scene = object.GetScene();
  bool wasRoot = parent_ == nullptr;
  DetachFromParent();
  parent_ = parent;
  // The new parent may already be stale, and marking stops at a stale transform, so this subtree
  // must be stale too or it would miss later moves.
  Reshaped();
  if (parent) parent->children_.push_back(this);
  scene.OnParentChanged(object, wasRoot);
  if (worldPositionStays) {
    SetPosition(worldPos);
    SetRotation(worldRot);
    Vec3 parentScale = parent ? parent->LossyScale() : Vec3::One();
    // A zero parent scale cannot be undone, so that axis takes the world value as its local one.
    // World 6 under parent 2 gives 3; under parent 0 it stays 6.
    auto divide = [](float a, float b) { return b != 0.0f ? a / b : a; };
    SetLocalScale({divide(worldScale.x, parentScale.x), divide(worldScale.y, parentScale.y),
                   divide(worldScale.z, parentScale.z)});
  }
  object.RefreshActiveInHierarchy();
}

int Transform::SiblingIndex() const {
  if (!parent_) return GetScene().RootIndex(GetGameObject());
  auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
  return static_cast<int>(it - parent_->children_.begin());
}

// The index counts positions after the transform is taken out: moving A to 2 in A, B, C gives B,
// C, A. Out-of-range values are clamped, and a root is left where it is.
void Transform::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  siblings.erase(std::find(siblings.begin(), siblings.end(), this));
  index = std::clamp(index, 0, static_cast<int>(siblings.size()));
  siblings.insert(siblings.begin() + index, this);
}

// A transform counts as a child of itself.
bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* p = this; p; p = p->parent_) {
    if (p == &ancestor) return true;
  }
  return false;
}

Transform& Transform::Root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return *t;
}

namespace {

// Splits "Name[2]" into the name and the index among same-named siblings.
std::pair<std::string_view, int> SplitIndexed(std::string_view part) {
  // "Leg[2]" gives "Leg" and 2. "[2]", "Leg[]" and "Leg[x]" come back whole with index 0.
  if (part.size() >= 3 && part.back() == ']') {
    std::size_t open = part.rfind('[');
    if (open != std::string_view::npos && open > 0) {
      int index = 0;
      auto digits = part.substr(open + 1, part.size() - open - 2);
      auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
      if (ec == std::errc() && ptr == digits.data() + digits.size() && index >= 0) {
        return {part.substr(0, open), index};
      }
    }
  }
  return {part, 0};
}

}  // namespace

// An empty path returns this transform, and empty or "." parts are skipped, so "A//B" finds the
// same as "A/B".
Transform* Transform::Find(std::string_view path) const {
  const Transform* current = this;
  while (!path.empty()) {
    std::size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    if (part.empty() || part == ".") continue;
    auto [name, index] = SplitIndexed(part);
    const Transform* next = nullptr;
    int seen = 0;
    for (const Transform* child : current->children_) {
      // The count advances only on a name match, so the index ignores siblings with other names.
      if (child->Name() == name && seen++ == index) {
        next = child;
        break;
      }
    }
    // A child whose own name ends in "[n]" is found by its literal name too.
    if (!next && name != part) {
      for (const Transform* child : current->children_) {
        if (child->Name() == part) {
          next = child;
          break;
        }
      }
    }
    if (!next) return nullptr;
    current = next;
  }
  return const_cast<Transform*>(current);
}

}  // namespace engine

ENGINE_REGISTER_AS(engine::Transform, engine::Component, "Transform")
