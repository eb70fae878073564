// Room in a vector for as many items as it may come to hold, grown as push_back would grow
// it. The work lists a frame fills (the colliders or renderers moved, the bodies awake) are
// bounded by what is in the world; keeping room for that as things join, which they mostly
// do while a level is made, spares play the first-time growth of each list.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace engine {

template <class T>
void KeepRoomFor(std::vector<T>& items, std::size_t count) {
  if (items.capacity() < count) items.reserve(std::max(count, 2 * items.capacity()));
}

}  // namespace engine
