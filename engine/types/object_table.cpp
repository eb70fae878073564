#include "engine/types/object_table.h"

#include <cassert>
#include <cstdint>
#include <vector>

#include "engine/core/keep_room.h"

namespace engine::object_table {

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

ObjectHandle Add(Object& object) {
  HandleTable& t = Table();
  uint32_t index;
  if (!t.freeList.empty()) {
    index = t.freeList.back();
    t.freeList.pop_back();
  } else {
    index = static_cast<uint32_t>(t.slots.size());
    t.slots.emplace_back();
    // Every slot may come to be free at once: objects made at a level's load are destroyed
    // in play without growing the list.
    KeepRoomFor(t.freeList, t.slots.size());
  }
  t.slots[index].object = &object;
  ++t.live;
  return {index, t.slots[index].generation};
}

void Remove(ObjectHandle handle, [[maybe_unused]] const Object& object) {
  HandleTable& t = Table();
  Slot& slot = t.slots[handle.index];
  assert(slot.object == &object);
  slot.object = nullptr;
  ++slot.generation;
  t.freeList.push_back(handle.index);
  --t.live;
}

Object* Resolve(ObjectHandle handle) {
  if (handle.index == 0) return nullptr;
  const HandleTable& t = Table();
  if (handle.index >= t.slots.size()) return nullptr;
  const Slot& slot = t.slots[handle.index];
  return slot.generation == handle.generation ? slot.object : nullptr;
}

std::size_t LiveCount() { return Table().live; }

std::size_t Capacity() { return Table().slots.size(); }

}  // namespace engine::object_table
