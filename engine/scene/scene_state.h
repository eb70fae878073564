// SceneState: values that live as long as one scene and are shared by everything in it, one
// per type. Game state that every level of a run sees belongs here rather than in a
// class-wide static, which a second scene (or the next test in the process) would inherit.
// A value is made on first use and destroyed with the scene.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "engine/scene/services.h"

namespace engine {

class SceneState {
 public:
  SceneState() = default;
  SceneState(const SceneState&) = delete;
  SceneState& operator=(const SceneState&) = delete;

  // The scene's T, value-initialised on the first call.
  template <class T>
  T& Get() {
    if (T* found = index_.Find<T>()) return *found;
    Owned owned(new T(), [](void* value) { delete static_cast<T*>(value); });
    T& value = *static_cast<T*>(owned.get());
    values_.push_back(std::move(owned));
    index_.Provide<T>(&value);
    return value;
  }

  // The scene's T if anything has made it yet, for readers that must not make it.
  template <class T>
  const T* Find() const {
    return index_.Find<T>();
  }

 private:
  using Owned = std::unique_ptr<void, void (*)(void*)>;

  // Looked up by type the way services are; the values themselves are owned here.
  Services index_;
  std::vector<Owned> values_;
};

}  // namespace engine
