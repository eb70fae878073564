// Singleton<T>: a component base that gives T one shared instance, reached explicitly through
// Instance(scene): the first active T in the scene, or a new one on an object of its own that
// survives scene loads. Once any T has been destroyed or told that the application quits,
// Instance answers nothing with a warning, so late callers never reach a dead instance.
//
//   class Music : public Verdane::Utility::Singleton<Music> { ... };
//   if (Music* music = Music::Instance(scene)) music->Play();
#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene.h"

namespace Verdane::Utility {

// The type's qualified name as written in code ("Verdane::Utility::TimerHelper").
std::string FullTypeName(const std::type_info& type);
// The warning of a read while shutting down.
void WarnSingletonDestroyed(const std::type_info& type);

template <class T>
class Singleton : public engine::Component {
 public:
  static T* Instance(engine::Scene& scene) {
    static_assert(std::is_base_of_v<Singleton<T>, T>, "T derives from Singleton<T>");
    if (m_ShuttingDown) {
      WarnSingletonDestroyed(typeid(T));
      return nullptr;
    }
    std::lock_guard<std::mutex> lock(m_Lock);
    if (!m_Instance) {
      m_Instance = scene.FindObjectOfType<T>();
      if (!m_Instance) {
        engine::GameObject& holder = scene.CreateObject(FullTypeName(typeid(T)) + " (Singleton)");
        m_Instance = holder.AddComponent<T>();
        scene.DontDestroyOnLoad(holder);
      }
    }
    return m_Instance.Get();
  }

  // A T that overrides these calls them too, or the shutting down goes unnoticed.
  void OnApplicationQuit() override { m_ShuttingDown = true; }
  void OnDestroy() override { m_ShuttingDown = true; }

 protected:
  Singleton() = default;

 private:
  // Read outside the lock, hence atomic. Never cleared: the state is final for the run.
  static inline std::atomic<bool> m_ShuttingDown{false};
  static inline std::mutex m_Lock;
  static inline engine::Ref<T> m_Instance;
};

}  // namespace Verdane::Utility
