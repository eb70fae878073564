// The engine facilities a scene's components can reach (physics, input, tweens, audio...),
// keyed by type. The frame driver provides them; components look them up by type.
#pragma once

#include <cassert>
#include <utility>
#include <vector>

namespace engine {

class Services {
 public:
  template <class T>
  void Provide(T* service) {
    const void* key = Key<T>();
    for (auto& [k, v] : entries_) {
      if (k == key) {
        v = service;
        return;
      }
    }
    entries_.emplace_back(key, service);
  }

  template <class T>
  T* Find() const {
    const void* key = Key<T>();
    for (const auto& [k, v] : entries_) {
      if (k == key) return static_cast<T*>(v);
    }
    return nullptr;
  }

  // For facilities every frame driver provides; a missing one is a wiring bug.
  template <class T>
  T& Get() const {
    T* service = Find<T>();
    assert(service && "service not provided: add it to the frame driver");
    return *service;
  }

 private:
  template <class T>
  static const void* Key() {
    static const char key = 0;
    return &key;
  }
  std::vector<std::pair<const void*, void*>> entries_;
};

}  // namespace engine
