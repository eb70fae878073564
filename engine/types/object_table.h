// The table behind object handles: every live object owns a slot, and a slot's generation
// grows when its object goes, so old handles stop resolving. Below the scene, so that the
// registry's values and the routine scheduler's delayed calls can hold and resolve handles
// without knowing what an object is.
#pragma once

#include <cstddef>

#include "engine/types/object_handle.h"

namespace engine {

class Object;

namespace object_table {

// A slot for a new object.
ObjectHandle Add(Object& object);
// Frees the slot of an object being destroyed.
void Remove(ObjectHandle handle, const Object& object);
// The live object behind a handle, or nullptr once it has been destroyed.
Object* Resolve(ObjectHandle handle);
// Number of live objects, for leak checks in tests.
std::size_t LiveCount();
// One more than the largest handle index in use: tables keyed by handle index fit in it.
std::size_t Capacity();

}  // namespace object_table

}  // namespace engine
