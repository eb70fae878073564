// Scene: owns every GameObject in play, runs their lifecycle in the frame's phases, and
// answers scene queries. A scene in edit mode holds objects without running any hook: the
// asset database keeps templates in one, and the authoring tools edit levels in one.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/quat.h"
#include "engine/core/random.h"
#include "engine/core/reused_storage.h"
#include "engine/core/vec3.h"
#include "engine/routine/scheduler.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene_state.h"
#include "engine/scene/services.h"
#include "engine/time/game_clock.h"

namespace engine {

class TreeImage;
class TypeInfo;

enum class SceneMode { Play, Edit };

class Scene {
 public:
  explicit Scene(SceneMode mode = SceneMode::Play);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  bool RunsLifecycle() const { return mode_ == SceneMode::Play; }

  GameObject& CreateObject(std::string name = "GameObject", Transform* parent = nullptr);
  // Clones `original` (a template's root or any object, from any scene) with its children
  // and components. References inside the copied tree point at the copies; references
  // outside it are kept. The copy keeps the original's local placement under `parent`.
  GameObject& Instantiate(const GameObject& original, Transform* parent = nullptr);
  GameObject& Instantiate(const GameObject& original, Vec3 position, Quat rotation, Transform* parent = nullptr);
  // The same from an image of a tree taken earlier (a template keeps one of its prototype).
  GameObject& Instantiate(const TreeImage& image, Transform* parent = nullptr);

  // Destroys at the end of the frame (a GameObject with its children, or one component).
  void Destroy(Object& object);
  void DestroyImmediate(Object& object);
  void DontDestroyOnLoad(GameObject& object);
  // Destroys every root object that is not kept across loads (the start of a scene load).
  void DestroyNonPersistent();
  void Clear();

  // The first component of type T, depth first from the roots; objects that are inactive in
  // the hierarchy only with `includeInactive`.
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    for (GameObject* root : roots_) {
      if (T* found = root->GetComponentInChildren<T>(includeInactive)) return found;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    for (GameObject* root : roots_) {
      root->ForEachComponentInChildren<T>([&out](T& t) { out.push_back(&t); }, includeInactive);
    }
    return out;
  }
  // The first object with the tag that is active in the hierarchy.
  GameObject* FindWithTag(std::string_view tag) const;
  const std::vector<GameObject*>& Roots() const { return roots_; }
  int RootIndex(const GameObject& object) const;
  std::size_t ObjectCount() const { return objects_.size(); }
  // Grows with every object made or destroyed, so code that keeps what it found in the scene
  // knows when to look again (a count may come out the same after a level is rebuilt).
  uint64_t ObjectsVersion() const { return objectsVersion_; }

  // The frame's phases, called by the frame driver in its order.
  void RunFixedUpdate();
  void RunStarts();
  void RunUpdate();
  void RunLateUpdate();
  void FlushDestroyed();
  // Tells every live component that the application is quitting.
  void NotifyApplicationQuit();

  GameClock& Clock() { return clock_; }
  const GameClock& Clock() const { return clock_; }
  Scheduler& Routines() { return scheduler_; }
  Random& Rng() { return random_; }
  Services& GetServices() { return services_; }
  // State of the whole scene, shared by everything in it and kept until the scene goes
  // (levels loaded into the scene come and go under it); one T per scene, made on first use.
  template <class T>
  T& SharedState() {
    return state_.Get<T>();
  }
  // The scene's T, or null while nothing has made it.
  template <class T>
  const T* FindSharedState() const {
    return state_.Find<T>();
  }

 private:
  friend class Component;
  friend class GameObject;
  friend class Transform;

  static constexpr int UPDATE_LIST = 0;
  static constexpr int LATE_LIST = 1;
  static constexpr int FIXED_LIST = 2;

  GameObject& CreateDetached(std::string name);
  void AttachNew(GameObject& root, Transform* parent);
  GameObject& InstantiatePlaced(const TreeImage& image, Transform* parent, const Vec3* position,
                                const Quat* rotation);
  void OnParentChanged(GameObject& object, bool wasRoot);
  void ActivateComponent(Component& c);
  void DeactivateComponent(Component& c);
  void OnActiveInHierarchyChanged(GameObject& object, bool active);
  void Register(Component& c);
  void Unregister(Component& c);
  // A component joins (+1) or leaves (-1) one of the scene's objects.
  void CountHooked(const Component& c, int change);
  template <void (Component::*Hook)()>
  void RunList(int list);
  void CompactList(int list);
  void DestroyObjectImmediate(GameObject& object);
  void DestroyComponentImmediate(Component& component);
  void RemoveOwned(GameObject& object);

  SceneMode mode_;
  GameClock clock_;
  Random random_;
  Services services_;
  SceneState state_;  // declared before the objects: they may still reach it when they go
  Scheduler scheduler_{clock_};  // declared before the objects: routines end before it does
  std::vector<std::unique_ptr<GameObject>> objects_;
  uint64_t objectsVersion_ = 0;
  ReusedStorage<GameObject*> destroyedSubtree_;
  std::vector<GameObject*> roots_;
  std::vector<Component*> lists_[3];
  bool listHoles_[3] = {false, false, false};
  // Components on the scene's objects with each list's hook: the list keeps room for them
  // all, so one that starts in play (a panel's first showing) is listed without the heap.
  std::size_t hooked_[3] = {0, 0, 0};
  std::vector<Ref<Component>> pendingStarts_;
  std::vector<Ref<Component>> startsRunning_;
  std::vector<Ref<Object>> pendingDestroy_;
};

}  // namespace engine
