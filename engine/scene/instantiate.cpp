// Scene::Instantiate: copies an object tree and remaps the references inside it.
#include <cassert>

#include "engine/core/log.h"
#include "engine/data/type_info.h"
#include "engine/scene/scene.h"

namespace engine {

namespace {

uint32_t NextEpoch() {
  static uint32_t epoch = 0;
  return ++epoch;
}

}  // namespace

GameObject& Scene::CloneTree(const GameObject& original, uint32_t epoch) {
  GameObject& copy = CreateDetached(original.Name());
  copy.tag_ = original.tag_;
  copy.layer_ = original.layer_;
  copy.activeSelf_ = original.activeSelf_;
  copy.sourceTemplate_ = original.sourceTemplate_;
  const Transform& from = original.GetTransform();
  Transform& to = copy.GetTransform();
  to.localPosition_ = from.localPosition_;
  to.localRotation_ = from.localRotation_;
  to.localScale_ = from.localScale_;
  to.eulerHint_ = from.eulerHint_;
  original.cloneEpoch_ = epoch;
  original.cloneTarget_ = copy.Handle();
  from.cloneEpoch_ = epoch;
  from.cloneTarget_ = to.Handle();

  for (std::size_t i = 1; i < original.components_.size(); ++i) {
    const Component& source = *original.components_[i];
    const TypeInfo& type = source.Type();
    Component* made = type.create ? static_cast<Component*>(type.create()) : nullptr;
    if (!made) {
      Log::Error("Instantiate: cannot copy a component of type " + type.name +
                 ", which has no default constructor in the registry");
      continue;
    }
    Component& c = copy.Attach(std::unique_ptr<Component>(made));
    c.enabled_ = source.enabled_;
    source.cloneEpoch_ = epoch;
    source.cloneTarget_ = c.Handle();
  }
  for (const Transform* child : from.Children()) {
    GameObject& childCopy = CloneTree(child->GetGameObject(), epoch);
    childCopy.detached_ = false;
    childCopy.GetTransform().parent_ = &to;
    to.children_.push_back(&childCopy.GetTransform());
  }
  return copy;
}

GameObject& Scene::Instantiate(const GameObject& original, Transform* parent) {
  return InstantiatePlaced(original, parent, nullptr, nullptr);
}

GameObject& Scene::Instantiate(const GameObject& original, Vec3 position, Quat rotation, Transform* parent) {
  return InstantiatePlaced(original, parent, &position, &rotation);
}

GameObject& Scene::InstantiatePlaced(const GameObject& original, Transform* parent, const Vec3* position,
                                     const Quat* rotation) {
  const uint32_t epoch = NextEpoch();
  GameObject& root = CloneTree(original, epoch);

  const RefVisitor remap = [epoch](ObjectHandle& handle) {
    const Object* target = Object::Resolve(handle);
    if (target && target->cloneEpoch_ == epoch) handle = target->cloneTarget_;
  };
  // Walk source and copy side by side: the copy has the same shape by construction.
  std::vector<std::pair<const GameObject*, GameObject*>> stack{{&original, &root}};
  while (!stack.empty()) {
    auto [source, copy] = stack.back();
    stack.pop_back();
    std::size_t made = 1;
    for (std::size_t i = 1; i < source->components_.size(); ++i) {
      const Component& from = *source->components_[i];
      if (from.cloneEpoch_ != epoch) continue;  // its type could not be made
      Component& to = *copy->components_[made++];
      for (const FieldInfo* field : from.Type().AllFields()) {
        void* src = field->address(const_cast<Component*>(&from));
        void* dst = field->address(&to);
        field->type->Copy(src, dst);
        if (field->type->HasRefs()) field->type->VisitRefs(dst, remap);
      }
    }
    const auto& sourceChildren = source->GetTransform().Children();
    const auto& copyChildren = copy->GetTransform().Children();
    for (std::size_t i = 0; i < sourceChildren.size(); ++i) {
      stack.emplace_back(&sourceChildren[i]->GetGameObject(), &copyChildren[i]->GetGameObject());
    }
  }
  // The placement is final before Awake runs, as the new components expect.
  Transform& t = root.GetTransform();
  if (position) t.localPosition_ = parent ? parent->InverseTransformPoint(*position) : *position;
  if (rotation) {
    t.localRotation_ = parent ? (parent->Rotation().Inverse() * *rotation).Normalized() : *rotation;
    t.eulerHint_.reset();
  }
  AttachNew(root, parent);
  return root;
}

}  // namespace engine
