// The part of a transform that a parallel job may touch: its local position, and nothing that
// reaches other objects (world placement is worked out from the parents on demand, so local
// writes from worker threads, one transform each, keep the hierarchy correct).
#pragma once

#include <span>
#include <vector>

#include "engine/core/vec3.h"
#include "engine/scene/ref.h"
#include "engine/scene/transform.h"

namespace engine {

class TransformAccess {
 public:
  explicit TransformAccess(Transform& transform) : transform_(&transform) {}
  Vec3 LocalPosition() const { return transform_->LocalPosition(); }
  void SetLocalPosition(Vec3 position) { transform_->SetLocalPosition(position); }

 private:
  Transform* transform_;
};

// The transforms a job runs over, in order; each at most once. Transforms destroyed since
// they were added are skipped (their index stays theirs).
class TransformAccessArray {
 public:
  TransformAccessArray() = default;
  explicit TransformAccessArray(std::span<Transform* const> transforms);

  void Add(Transform& transform);
  void Clear() { transforms_.clear(); }
  int Length() const { return static_cast<int>(transforms_.size()); }

 private:
  friend class JobSystem;
  std::vector<Ref<Transform>> transforms_;
};

}  // namespace engine
