// Work started now and collected with get(): on a thread of its own where the build has
// threads, else run inside get() on the collecting thread.
#pragma once

#include <future>
#include <utility>

#include "engine/platform/build_info.h"

namespace engine {

template <class F>
auto StartInBackground(F&& work) {
  return std::async(HasThreads() ? std::launch::async : std::launch::deferred, std::forward<F>(work));
}

}  // namespace engine
