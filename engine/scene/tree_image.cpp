#include "engine/scene/tree_image.h"

#include <algorithm>
#include <cstring>
#include <type_traits>
#include <unordered_map>

#include "engine/scene/game_object.h"
#include "engine/types/type_info.h"

namespace engine {

namespace {

uint64_t Key(ObjectHandle handle) { return (static_cast<uint64_t>(handle.generation) << 32) | handle.index; }

}  // namespace

TreeImage::TreeImage(const GameObject& root) {
  std::vector<Member> members;
  Take(root, 0, members);

  // Slots are given out as references name the tree's objects, so a copy fills only those.
  std::unordered_map<uint64_t, uint32_t> byHandle;  // to the member's place in `members`
  byHandle.reserve(members.size());
  for (std::size_t at = 0; at < members.size(); ++at) byHandle.emplace(Key(members[at].handle), at);
  std::vector<uint32_t> found;  // the current part's
  uint32_t latest = 0;  // the last made of the members it names
  const RefVisitor collect = [&](ObjectHandle& handle) {
    auto it = byHandle.find(Key(handle));
    if (it == byHandle.end()) {
      found.push_back(NOT_A_TARGET);
      return;
    }
    const Member& m = members[it->second];
    latest = std::max(latest, it->second);
    // An object and its Transform share a pair of slots.
    uint32_t& target = m.node ? nodes_[m.index].target : parts_[m.index].target;
    if (target == NOT_A_TARGET) {
      target = targets_;
      targets_ += m.node ? 2 : 1;
    }
    found.push_back(target + m.offset);
  };
  const std::byte* bytes = bytes_.data();
  const Value* value = values_.data();
  for (uint32_t at = 0; at < members.size(); ++at) {
    if (members[at].node) continue;
    Part& p = parts_[members[at].index];
    found.clear();
    latest = 0;
    for (const FieldInfo* field : p.type->AllFields()) {
      if (field->trivialSize) {
        bytes += field->trivialSize;
      } else if (HoldsHandle(*field)) {
        ObjectHandle handle;
        std::memcpy(&handle, bytes, sizeof handle);
        collect(handle);
        bytes += sizeof handle;
      } else {
        if (field->HasRefs()) field->type->VisitRefs(value->value, collect);
        ++value;
      }
    }
    if (!p.refs) continue;
    // What names only objects made before it (or itself) is remapped as soon as it is
    // copied, while it is still in the cache; the rest once the whole tree is there.
    p.refsAtOnce = latest <= at;
    std::vector<uint32_t>& to = p.refsAtOnce ? refsAtOnce_ : refsAfter_;
    to.insert(to.end(), found.begin(), found.end());
    if (!p.refsAtOnce) ++partsAfter_;
  }
}

bool TreeImage::HoldsHandle(const FieldInfo& field) {
  // Only Ref<T> has that kind, and a Ref is its handle.
  static_assert(sizeof(Ref<Object>) == sizeof(ObjectHandle) && std::is_trivially_copyable_v<Ref<Object>> &&
                std::is_standard_layout_v<Ref<Object>>);
  return field.type->Kind() == ValueKind::Ref;
}

TreeImage::~TreeImage() {
  for (const Value& v : values_) v.type->Delete(v.value);
}

void TreeImage::Take(const GameObject& object, uint32_t parent, std::vector<Member>& members) {
  const Transform& transform = object.GetTransform();
  const uint32_t index = static_cast<uint32_t>(nodes_.size());
  Node& node = nodes_.emplace_back();
  node.name = object.Name();
  node.localPosition = transform.LocalPosition();
  node.localRotation = transform.LocalRotation();
  node.localScale = transform.LocalScale();
  node.eulerHint = transform.eulerHint_;
  node.sourceTemplate = object.SourceTemplate();
  node.tag = object.GetTagId();
  node.layer = object.Layer();
  node.parent = parent;
  node.components = static_cast<uint32_t>(object.Components().size() - 1);
  node.children = static_cast<uint32_t>(transform.Children().size());
  node.active = object.ActiveSelf();
  members.push_back({object.Handle(), index, 0, true});
  members.push_back({transform.Handle(), index, 1, true});

  for (const auto& component : object.Components().subspan(1)) {
    const TypeInfo& type = component->Type();
    Part& p = parts_.emplace_back();
    p.type = &type;
    p.enabled = component->Enabled();
    // A type the copy cannot make keeps no values, and references to it keep naming this
    // one: the copy reports it and goes on.
    if (!type.create) continue;
    members.push_back({component->Handle(), static_cast<uint32_t>(parts_.size() - 1), 0, false});
    for (const FieldInfo* field : type.AllFields()) {
      const void* from = field->Address(static_cast<const Object*>(component.get()));
      if (field->trivialSize || HoldsHandle(*field)) {
        const auto* begin = static_cast<const std::byte*>(from);
        bytes_.insert(bytes_.end(), begin, begin + (field->trivialSize ? field->trivialSize : sizeof(ObjectHandle)));
        p.refs = p.refs || !field->trivialSize;
        continue;
      }
      void* kept = field->type->New();
      field->type->Copy(from, kept);
      values_.push_back({field->type, kept});
      p.refs = p.refs || field->HasRefs();
    }
  }
  for (const Transform* child : transform.Children()) Take(child->GetGameObject(), index, members);
}

}  // namespace engine
