// GameObject: a named, tagged object in a scene that owns its Transform and components.
// Objects are created by the scene (CreateObject, Instantiate) and never freed by hand.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/component_cast.h"
#include "engine/scene/component_entry.h"
#include "engine/scene/ref.h"
#include "engine/scene/tag_id.h"
#include "engine/scene/transform.h"

namespace engine {

class Scene;
class TypeInfo;
template <class T>
class TypeBuilder;

class GameObject final : public Object {
 public:
  static constexpr const char* UNTAGGED = TagId::UNTAGGED;

  ~GameObject() override;

  static void Reflect(TypeBuilder<GameObject>& type);

  Transform& GetTransform() const { return *transform_; }
  Scene& GetScene() const { return *scene_; }

  const std::string& Tag() const { return tag_.Name(); }
  TagId GetTagId() const { return tag_; }
  void SetTag(std::string_view tag) { tag_ = TagId(tag); }
  bool CompareTag(std::string_view tag) const { return tag_.Name() == tag; }
  // For code that compares in every frame: keep the id, `static const TagId PLAYER{"Player"}`.
  bool CompareTag(TagId tag) const { return tag_ == tag; }
  int Layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer; }

  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const { return activeInHierarchy_; }
  // Activation runs OnEnable (and Awake the first time) down the hierarchy; deactivation
  // runs OnDisable and stops the routines of every component below.
  void SetActive(bool active);
  bool IsBeingDestroyed() const { return destroying_; }

  template <class T>
  T& AddComponent() {
    static_assert(std::is_base_of_v<Component, T> && !std::is_same_v<T, Transform>,
                  "AddComponent<T> needs a component type other than Transform");
    EnsureComponentEntry<T>();
    return static_cast<T&>(Attach(std::make_unique<T>()));
  }
  // Adds a component of a registered concrete type; nullptr for other types.
  Component* AddComponent(const TypeInfo& type);

  // Lookups by a registered type compare registry chains; dynamic_cast is left for what
  // the registry cannot answer: interfaces outside it (ParticleDrawSource) and classes that
  // did not register (test components).
  template <class T>
  T* GetComponent() const {
    return FirstOf<T>(engine::RegisteredTypeOf<T>());
  }
  Component* GetComponent(const TypeInfo& type) const;
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    ForEachComponent<T>([&out](T& t) { out.push_back(&t); });
    return out;
  }
  // Calls fn(T&) for the components GetComponents lists, in its order, without collecting
  // them first; fn must not add or remove components of this object.
  template <class T, class F>
  void ForEachComponent(F&& fn) const {
    const TypeInfo* type = engine::RegisteredTypeOf<T>();
    for (const auto& c : components_) {
      if (T* t = ComponentAs<T>(*c, type)) fn(*t);
    }
  }
  // Depth first, this object first; inactive objects only when asked for.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    return FirstInChildren<T>(engine::RegisteredTypeOf<T>(), includeInactive);
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    ForEachComponentInChildren<T>([&out](T& t) { out.push_back(&t); }, includeInactive);
    return out;
  }
  // Calls fn(T&) for the components GetComponentsInChildren lists, in its order, without
  // collecting them first (for walks in a frame, which must not allocate). The walk runs over
  // the live lists, so fn must not add, remove or move components or objects below this one.
  template <class T, class F>
  void ForEachComponentInChildren(F&& fn, bool includeInactive = false) const {
    VisitInChildren<T>(fn, engine::RegisteredTypeOf<T>(), includeInactive);
  }
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const {
    const TypeInfo* type = engine::RegisteredTypeOf<T>();
    for (const Transform* t = transform_; t; t = t->Parent()) {
      const GameObject& o = t->GetGameObject();
      if (!includeInactive && !o.activeInHierarchy_) continue;
      if (T* found = o.FirstOf<T>(type)) return found;
    }
    return nullptr;
  }

  std::span<const std::unique_ptr<Component>> Components() const { return components_; }

  // The template this object was instantiated from, when it is the root of an instance;
  // saving writes such an object as a reference to its template plus its changes.
  Ref<Object> SourceTemplate() const { return sourceTemplate_; }
  void SetSourceTemplate(Ref<Object> source) { sourceTemplate_ = source; }

 private:
  friend class Scene;
  friend class Transform;
  explicit GameObject(Scene& scene, std::string name);

  template <class T>
  T* FirstOf(const TypeInfo* type) const {
    for (const auto& c : components_) {
      if (T* t = ComponentAs<T>(*c, type)) return t;
    }
    return nullptr;
  }
  template <class T>
  T* FirstInChildren(const TypeInfo* type, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = FirstOf<T>(type)) return t;
    for (Transform* child : transform_->Children()) {
      if (T* t = child->GetGameObject().FirstInChildren<T>(type, includeInactive)) return t;
    }
    return nullptr;
  }
  template <class T, class F>
  void VisitInChildren(F& fn, const TypeInfo* type, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (const auto& c : components_) {
      if (T* t = ComponentAs<T>(*c, type)) fn(*t);
    }
    for (Transform* child : transform_->Children()) {
      child->GetGameObject().VisitInChildren<T>(fn, type, includeInactive);
    }
  }

  Component& Attach(std::unique_ptr<Component> component);
  void RefreshActiveInHierarchy();

  Scene* scene_;
  Transform* transform_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
  TagId tag_;
  Ref<Object> sourceTemplate_;
  std::size_t ownerIndex_ = 0;  // position in the scene's object list
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroying_ = false;
  bool detached_ = false;    // being built by Instantiate: no hook runs until it is placed
  bool persistent_ = false;  // kept across scene loads
};

template <class T>
T* Component::GetComponent() const {
  return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
  return gameObject_->GetComponentsInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
  return gameObject_->GetComponentInParent<T>(includeInactive);
}

}  // namespace engine
