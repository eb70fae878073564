// SceneUtilities: the studio's static helpers over scenes, vectors and random values.
#pragma once

#include <vector>

#include "engine/core/random.h"

namespace Verdane::Utility {

class SceneUtilities {
 public:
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
};

}  // namespace Verdane::Utility
