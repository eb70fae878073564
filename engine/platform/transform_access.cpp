#include "engine/platform/transform_access.h"

#include <algorithm>

namespace engine {

TransformAccessArray::TransformAccessArray(std::span<Transform* const> transforms) {
  transforms_.reserve(transforms.size());
  for (Transform* t : transforms) {
    if (t) Add(*t);
  }
}

void TransformAccessArray::Add(Transform& transform) {
  // Two writers on one transform would race: it is kept once.
  Ref<Transform> ref(transform);
  if (std::none_of(transforms_.begin(), transforms_.end(),
                   [&](const Ref<Transform>& r) { return r.Handle() == ref.Handle(); })) {
    transforms_.push_back(ref);
  }
}

}  // namespace engine
