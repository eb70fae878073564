// Component: behaviour attached to a GameObject. The engine calls the lifecycle hooks below
// at the moments the frame driver defines; a class overrides only the ones it uses, and a
// component with no per-frame hook costs nothing per frame.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/routine/routine.h"
#include "engine/scene/object.h"

namespace engine {

class Collider;
class GameClock;
class GameObject;
class Random;
class Scene;
class Services;
class Transform;
struct Collision;
template <class T>
class TypeBuilder;

class Component : public Object {
 public:
  Component() = default;
  ~Component() override;

  // Components come from pools by size (engine/core/block_pool.h), so the ones made together,
  // a level's transforms, renderers and colliders, lie together in the order they were made:
  // the per-frame passes over them then read memory in order, not wherever the heap put each
  // one among everything else. Any thread (a session is built on a loader thread).
  static void* operator new(std::size_t size);
  static void operator delete(void* component, std::size_t size) noexcept;

  GameObject& GetGameObject() const { return *gameObject_; }
  // Kept beside the object: the per-frame passes over renderers and colliders ask every one
  // of them, and going through the object would read one more place in memory each time.
  Transform& GetTransform() const { return *transform_; }
  Scene& GetScene() const;
  Services& GetServices() const;
  const GameClock& Time() const;
  Random& Rng() const;

  // A component's name is its object's name.
  const std::string& Name() const override;
  void SetName(std::string name) override;
  const std::string& Tag() const;
  bool CompareTag(std::string_view tag) const { return Tag() == tag; }

  bool Enabled() const { return enabled_; }
  // Disabling stops the per-frame hooks and calls OnDisable; routines keep running.
  void SetEnabled(bool enabled);
  bool IsActiveAndEnabled() const { return live_; }

  // Starts a routine owned by this component; its first step runs before this returns.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopAllRoutines();
  // Calls the operation named `operation` (no argument) after `delay` seconds of game time.
  // It still runs while the component is disabled and is dropped if the component is
  // destroyed. An operation the type does not offer is logged as an error.
  void Invoke(std::string_view operation, float delay);

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const;

  // Lifecycle hooks, called by the engine only.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void FixedUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  // `other` met `self`, one of this object's colliders (or of a collider whose rigidbody
  // sits on this object); at least one of the two is a trigger.
  virtual void OnTriggerEnter(Collider& /*other*/, Collider& /*self*/) {}
  virtual void OnCollisionEnter(const Collision& /*collision*/) {}
  virtual void OnCollisionStay(const Collision& /*collision*/) {}
  virtual void OnCollisionExit(const Collision& /*collision*/) {}
  virtual void OnBecameVisible() {}
  virtual void OnBecameInvisible() {}
  virtual void OnApplicationQuit() {}
  // Editor validation: the authoring tools call it after a designer edit.
  virtual void OnValidate() {}

  static void Reflect(TypeBuilder<Component>& type);

 private:
  friend class GameObject;
  friend class Scene;

  static constexpr uint32_t NOT_LISTED = UINT32_MAX;

  GameObject* gameObject_ = nullptr;
  Transform* transform_ = nullptr;  // the object's, which outlives its other components
  uint32_t routines_ = 0;  // head of this component's routine list in the scheduler
  uint32_t listIndex_[3] = {NOT_LISTED, NOT_LISTED, NOT_LISTED};
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool live_ = false;  // between OnEnable and OnDisable
  bool startPending_ = false;
};

}  // namespace engine
