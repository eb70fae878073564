// The table behind object handles: every live object owns a slot, and a slot's generation
// grows when its object goes, so old handles stop resolving. Below the scene, so that the
// registry's values and the routine scheduler's delayed calls can hold and resolve handles
// without knowing what an object is.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/types/object_handle.h"

namespace engine {

class Object;

namespace object_table {

namespace internal {

struct Slot {
  Object* object = nullptr;
  uint32_t generation = 1;
};
// The slots as Resolve reads them inline: every Ref read goes through it, many times a frame.
// A plain pointer and size, constant initialised on every standard library (a vector's is
// not on all of them), so objects made while the program starts find it ready; the table
// behind it updates it whenever its slots move (empty until the first object, which also
// takes slot 0, the null handle's).
struct SlotView {
  Slot* data = nullptr;
  std::size_t size = 0;
};
extern SlotView slots;

}  // namespace internal

// A slot for a new object.
ObjectHandle Add(Object& object);
// Frees the slot of an object being destroyed.
void Remove(ObjectHandle handle, const Object& object);
// The live object behind a handle, or nullptr once it has been destroyed.
inline Object* Resolve(ObjectHandle handle) {
  // The null handle's slot never holds an object.
  if (handle.index >= internal::slots.size) return nullptr;
  const internal::Slot& slot = internal::slots.data[handle.index];
  return slot.generation == handle.generation ? slot.object : nullptr;
}
// Number of live objects, for leak checks in tests.
std::size_t LiveCount();
// One more than the largest handle index in use: tables keyed by handle index fit in it.
std::size_t Capacity();

}  // namespace object_table

}  // namespace engine
