// Scene::Instantiate: copies an object tree from its image and remaps the references inside it.
#include <cassert>
#include <cstring>

#include "engine/core/log.h"
#include "engine/scene/scene.h"
#include "engine/scene/tree_image.h"
#include "engine/types/type_info.h"
#include "engine/types/type_registry.h"

namespace engine {

namespace {

// Visits handles in AllFields order, and remap takes one slot per handle, so this order has to
// match the one in which the image stored its slots.
void RemapRefs(Component& component, const TypeInfo& type, const RefVisitor& remap) {
  for (const FieldInfo* field : type.AllFields()) {
    if (field->trivialSize || !field->HasRefs()) continue;
    void* at = field->Address(static_cast<Object*>(&component));
    if (TreeImage::HoldsHandle(*field)) {
      remap(*static_cast<ObjectHandle*>(at));
    } else {
      field->type->VisitRefs(at, remap);
    }
  }
}

}  // namespace

// Without a position or rotation the root keeps the local placement stored in the image.
GameObject& Scene::Instantiate(const GameObject& original, Transform* parent) {
  return InstantiatePlaced(TreeImage(original), parent, nullptr, nullptr);
}

GameObject& Scene::Instantiate(const GameObject& original, Vec3 position, Quat rotation, Transform* parent) {
  return InstantiatePlaced(TreeImage(original), parent, &position, &rotation);
}

// Takes a ready image, so repeated copies skip building a TreeImage from the original each time.
GameObject& Scene::Instantiate(const TreeImage& image, Transform* parent) {
  return InstantiatePlaced(image, parent, nullptr, nullptr);
}

// Builds the copies in one walk over the image's nodes, reading its flat arrays through cursors
// that move forward in step with parts and fields. References whose targets already exist are
// remapped during the walk and the others in a second pass, before AttachNew can run a hook.
GameObject& Scene::InstantiatePlaced(const TreeImage& image, Transform* parent, const Vec3* position,
                                     const Quat* rotation) {
  // The copies' handles for the image's slots, and the Transforms that children join.
  std::vector<ObjectHandle> targets(image.targets_);
  std::vector<Transform*> made(image.nodes_.size());
  std::vector<std::pair<Component*, const TypeInfo*>> withRefs;
  withRefs.reserve(image.partsAfter_);
  // References into the copied tree name the copies; others stay as they were.
  const auto remapFrom = [&targets](const uint32_t*& slot) {
    // The cursor is captured by reference, so it moves for the caller too. It advances even for a
    // handle that stays as it is: with slots {NOT_A_TARGET, 2}, the first handle is kept and the
    // second becomes targets[2].
    return RefVisitor([&slot, &targets](ObjectHandle& handle) {
      if (*slot != TreeImage::NOT_A_TARGET) handle = targets[*slot];
      ++slot;
    });
  };
  const uint32_t* atOnceSlot = image.refsAtOnce_.data();
  const RefVisitor remapAtOnce = remapFrom(atOnceSlot);
  const TreeImage::Part* part = image.parts_.data();
  const std::byte* bytes = image.bytes_.data();
  const TreeImage::Value* value = image.values_.data();
  for (std::size_t n = 0; n < image.nodes_.size(); ++n) {
    const TreeImage::Node& node = image.nodes_[n];
    GameObject& copy = CreateDetached(node.name);
    copy.tag_ = node.tag;
    copy.layer_ = node.layer;
    copy.activeSelf_ = node.active;
    copy.sourceTemplate_ = node.sourceTemplate;
    Transform& to = copy.GetTransform();
    to.localPosition_ = node.localPosition;
    to.localRotation_ = node.localRotation;
    to.localScale_ = node.localScale;
    to.eulerHint_ = node.eulerHint;
    made[n] = &to;
    // A node takes two neighbouring slots: with target 4, slot 4 names the GameObject and slot 5
    // its Transform.
    if (node.target != TreeImage::NOT_A_TARGET) {
      targets[node.target] = copy.Handle();
      targets[node.target + 1] = to.Handle();
    }
    // Parents must come before their children in the image, since made[node.parent] is read here.
    // Children are linked directly and stay inactive; the root remains detached until AttachNew
    // refreshes the whole tree.
    if (n > 0) {
      Transform& up = *made[node.parent];
      copy.detached_ = false;
      to.parent_ = &up;
      up.children_.push_back(&to);
    }
    to.children_.reserve(node.children);

    copy.components_.reserve(1 + node.components);
    for (const TreeImage::Part* end = part + node.components; part != end; ++part) {
      const TypeInfo& type = *part->type;
      Component* c = type.create ? static_cast<Component*>(type.create()) : nullptr;
      if (!c) {
        Log::Error("Instantiate: cannot copy a component of type " + type.name +
                   ", which has no default constructor in the registry");
        continue;
      }
      // Setting the type here spares the first Type() call its registry lookup.
      c->type_ = &type;
      assert(&TypeRegistry::ForDynamicType(typeid(*c)) == &type && "a type's create makes another class");
      copy.Attach(std::unique_ptr<Component>(c));
      c->enabled_ = part->enabled;
      // Filled in before the fields are read, so a component that refers to itself can be remapped
      // at once.
      if (part->target != TreeImage::NOT_A_TARGET) targets[part->target] = c->Handle();
      // Values are copied now; references still name the source tree until remapped.
      const bool atOnce = part->refsAtOnce;
      for (const FieldInfo* field : type.AllFields()) {
        void* dst = field->Address(static_cast<Object*>(c));
        // Trivial fields and handles come from the byte stream, the rest from the value list. For
        // an int, a handle and a string, bytes moves by sizeof(int), then by sizeof handle, and
        // value by one.
        if (field->trivialSize) {
          std::memcpy(dst, bytes, field->trivialSize);
          bytes += field->trivialSize;
        } else if (TreeImage::HoldsHandle(*field)) {
          auto& handle = *static_cast<ObjectHandle*>(dst);
          std::memcpy(&handle, bytes, sizeof handle);
          bytes += sizeof handle;
          if (atOnce && *atOnceSlot != TreeImage::NOT_A_TARGET) handle = targets[*atOnceSlot];
          // Adds 1 or 0: a part whose references wait for the second pass has no slots in
          // refsAtOnce_, so the cursor must stay put.
          atOnceSlot += atOnce;
        } else {
          value->type->Copy(value->value, dst);
          if (atOnce && field->HasRefs()) field->type->VisitRefs(dst, remapAtOnce);
          ++value;
        }
      }
      if (part->refs && !atOnce) withRefs.emplace_back(c, &type);
    }
  }

  // The rest name objects made after them.
  const uint32_t* after = image.refsAfter_.data();
  const RefVisitor remapAfter = remapFrom(after);
  for (auto [component, type] : withRefs) RemapRefs(*component, *type, remapAfter);
  // The placement is final before Awake runs, as the new components expect.
  GameObject& root = made[0]->GetGameObject();
  Transform& t = root.GetTransform();
  // The given placement is in world space and is turned into the parent's. Under an unrotated,
  // unscaled parent at (10, 0, 0), position (12, 0, 0) is stored as (2, 0, 0).
  if (position) t.localPosition_ = parent ? parent->InverseTransformPoint(*position) : *position;
  if (rotation) {
    t.localRotation_ = parent ? (parent->Rotation().Inverse() * *rotation).Normalized() : *rotation;
    // The hint copied from the image belongs to the rotation just replaced.
    t.eulerHint_.reset();
  }
  AttachNew(root, parent);
  return root;
}

}  // namespace engine
