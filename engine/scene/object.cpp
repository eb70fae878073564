#include "engine/scene/object.h"

#include <cassert>
#include <vector>

#include "engine/data/type_builder.h"
#include "engine/data/type_registry.h"

namespace engine {

namespace {

struct Slot {
  Object* object = nullptr;
  uint32_t generation = 1;
};

// One thread at a time makes, destroys and resolves objects: the main thread; the session's
// loader while the main thread opens the window (which makes none); job workers only read,
// while the main thread waits for them.
struct HandleTable {
  std::vector<Slot> slots = std::vector<Slot>(1);  // slot 0 stays empty: the null handle
  std::vector<uint32_t> freeList;
  std::size_t live = 0;
};

HandleTable& Table() {
  static HandleTable table;
  return table;
}

}  // namespace

Object::Object() {
  HandleTable& t = Table();
  uint32_t index;
  if (!t.freeList.empty()) {
    index = t.freeList.back();
    t.freeList.pop_back();
  } else {
    index = static_cast<uint32_t>(t.slots.size());
    t.slots.emplace_back();
  }
  t.slots[index].object = this;
  handle_ = {index, t.slots[index].generation};
  ++t.live;
}

Object::~Object() {
  HandleTable& t = Table();
  Slot& slot = t.slots[handle_.index];
  assert(slot.object == this);
  slot.object = nullptr;
  ++slot.generation;
  t.freeList.push_back(handle_.index);
  --t.live;
}

const TypeInfo& Object::LookUpType() const {
  type_ = &TypeRegistry::ForDynamicType(typeid(*this));
  return *type_;
}

Object* Object::Resolve(ObjectHandle handle) {
  if (handle.index == 0) return nullptr;
  const HandleTable& t = Table();
  if (handle.index >= t.slots.size()) return nullptr;
  const Slot& slot = t.slots[handle.index];
  return slot.generation == handle.generation ? slot.object : nullptr;
}

std::size_t Object::LiveCount() { return Table().live; }

std::size_t Object::HandleCapacity() { return Table().slots.size(); }

}  // namespace engine

ENGINE_REGISTER_AS(engine::Object, void, "Object")
