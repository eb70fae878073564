// A reference to an object by its slot in the object table and the slot's generation: a
// handle to an object that was destroyed (its slot reused or not) resolves to nothing.
#pragma once

#include <cstdint>

namespace engine {

struct ObjectHandle {
  uint32_t index = 0;  // 0 is the null handle
  uint32_t generation = 0;

  constexpr bool IsNull() const { return index == 0; }
  constexpr bool operator==(const ObjectHandle&) const = default;
};

}  // namespace engine
