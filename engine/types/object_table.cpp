#include "engine/types/object_table.h"

#include <algorithm>
#include <cassert>
#include <vector>

#include "engine/core/keep_room.h"

namespace engine::object_table {

namespace internal {

constinit SlotView slots;

}  // namespace internal

namespace {

// One thread at a time makes, destroys and resolves objects: the main thread; the session's
// loader while the main thread opens the window (which makes none); job workers only read,
// while the main thread waits for them.
struct HandleTable {
  // Seen through internal::slots from the first object's slot on; slot 0 stays empty: the
  // null handle's.
  std::vector<internal::Slot> slots = std::vector<internal::Slot>(1);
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
  std::vector<internal::Slot>& slots = t.slots;
  uint32_t index;
  if (!t.freeList.empty()) {
    index = t.freeList.back();
    t.freeList.pop_back();
  } else {
    index = static_cast<uint32_t>(slots.size());
    slots.emplace_back();
    // Every slot may come to be free at once: objects made at a level's load are destroyed
    // in play without growing the list.
    KeepRoomFor(t.freeList, slots.size());
    internal::slots = {slots.data(), slots.size()};
  }
  slots[index].object = &object;
  ++t.live;
  return {index, slots[index].generation};
}

void Remove(ObjectHandle handle, [[maybe_unused]] const Object& object) {
  HandleTable& t = Table();
  internal::Slot& slot = t.slots[handle.index];
  assert(slot.object == &object);
  slot.object = nullptr;
  ++slot.generation;
  t.freeList.push_back(handle.index);
  --t.live;
}

std::size_t LiveCount() { return Table().live; }

std::size_t Capacity() { return std::max<std::size_t>(internal::slots.size, 1); }

}  // namespace engine::object_table
