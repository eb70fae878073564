#include "engine/scene/game_object.h"

#include <cassert>

#include "engine/scene/scene.h"
#include "engine/scene/type_builder.h"
#include "engine/types/type_info.h"

namespace engine {

GameObject::GameObject(Scene& scene, std::string name) : scene_(&scene) {
  SetName(std::move(name));
  // Most objects carry a few components: one allocation up front instead of regrowing.
  components_.reserve(4);
  auto transform = std::make_unique<Transform>();
  transform->gameObject_ = this;
  transform->transform_ = transform.get();
  transform_ = transform.get();
  components_.push_back(std::move(transform));
}

GameObject::~GameObject() {
  // Components go in reverse order of addition, the Transform last; the Transform was never
  // counted among the hooked (it has no hooks), so its type need not be looked up here.
  while (components_.size() > 1) {
    scene_->CountHooked(*components_.back(), -1);
    components_.pop_back();
  }
  components_.clear();
}

Component& GameObject::Attach(std::unique_ptr<Component> component) {
  Component& c = *component;
  c.gameObject_ = this;
  c.transform_ = transform_;
  components_.push_back(std::move(component));
  scene_->CountHooked(c, +1);
  if (scene_->RunsLifecycle() && activeInHierarchy_ && !destroying_) scene_->ActivateComponent(c);
  return c;
}

Component* GameObject::AddComponent(const TypeInfo& type) {
  if (type.kind != TypeKind::Component || !type.create || &type == &TypeOf<Transform>()) return nullptr;
  return &Attach(std::unique_ptr<Component>(static_cast<Component*>(type.create())));
}

Component* GameObject::GetComponent(const TypeInfo& type) const {
  for (const auto& c : components_) {
    if (c->Type().IsA(type)) return c.get();
  }
  return nullptr;
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  RefreshActiveInHierarchy();
}

void GameObject::RefreshActiveInHierarchy() {
  Transform* parent = transform_->Parent();
  bool parentActive = parent ? parent->GetGameObject().activeInHierarchy_ : !detached_;
  bool now = activeSelf_ && parentActive;
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  scene_->OnActiveInHierarchyChanged(*this, now);
}

}  // namespace engine

namespace engine {

void GameObject::Reflect(TypeBuilder<GameObject>& type) { type.Operation("SetActive", &GameObject::SetActive); }

}  // namespace engine

ENGINE_REGISTER_AS(engine::GameObject, engine::Object, "GameObject")
