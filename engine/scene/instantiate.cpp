// Scene::Instantiate: copies an object tree and remaps the references inside it.
#include <algorithm>
#include <cassert>
#include <cstring>

#include "engine/core/log.h"
#include "engine/scene/scene.h"
#include "engine/types/type_info.h"

namespace engine {

namespace {

// The source-to-copy map of the instantiation under way, keyed by the source's handle
// index: a flat table keeps the copy from touching (and dirtying) the source objects.
struct CloneSlot {
  uint32_t epoch = 0;
  ObjectHandle copy;
};

std::vector<CloneSlot>& CloneMap() {
  static std::vector<CloneSlot> map;
  return map;
}

uint32_t NextEpoch() {
  static uint32_t epoch = 0;
  return ++epoch;
}

void MapCopy(const Object& source, const Object& copy, uint32_t epoch) {
  std::vector<CloneSlot>& map = CloneMap();
  uint32_t index = source.Handle().index;
  if (index >= map.size()) map.resize(Object::HandleCapacity());
  map[index] = {epoch, copy.Handle()};
}

const CloneSlot* CopyOf(ObjectHandle source, uint32_t epoch) {
  const std::vector<CloneSlot>& map = CloneMap();
  if (source.index >= map.size()) return nullptr;
  const CloneSlot& slot = map[source.index];
  // A stale handle to a slot reused by a source object must not map: check the object too.
  return slot.epoch == epoch && Object::Resolve(source) ? &slot : nullptr;
}

}  // namespace

GameObject& Scene::CloneTree(const GameObject& original, uint32_t epoch,
                             std::vector<std::pair<Component*, const TypeInfo*>>& withRefs) {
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
  MapCopy(original, copy, epoch);
  MapCopy(from, to, epoch);

  copy.components_.reserve(original.components_.size());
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
    MapCopy(source, c, epoch);
    // Values are copied now; references still name the source tree until it is all copied.
    bool refs = false;
    for (const FieldInfo* field : type.AllFields()) {
      const void* src = field->Address(static_cast<const Object*>(&source));
      void* dst = field->Address(static_cast<Object*>(&c));
      if (field->trivialSize) {
        std::memcpy(dst, src, field->trivialSize);
        continue;
      }
      field->type->Copy(src, dst);
      refs = refs || field->HasRefs();
    }
    if (refs) withRefs.emplace_back(&c, &type);
  }
  to.children_.reserve(from.Children().size());
  for (const Transform* child : from.Children()) {
    GameObject& childCopy = CloneTree(child->GetGameObject(), epoch, withRefs);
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
  std::vector<std::pair<Component*, const TypeInfo*>> withRefs;
  GameObject& root = CloneTree(original, epoch, withRefs);

  // References into the copied tree now name the copies; others stay as they were.
  const RefVisitor remap = [epoch](ObjectHandle& handle) {
    if (const CloneSlot* slot = CopyOf(handle, epoch)) handle = slot->copy;
  };
  for (auto [component, type] : withRefs) {
    for (const FieldInfo* field : type->AllFields()) {
      if (field->trivialSize || !field->HasRefs()) continue;
      field->type->VisitRefs(field->Address(static_cast<Object*>(component)), remap);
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
