#include "engine/core/contract.h"

#include <cstdio>
#include <cstdlib>

#include "engine/core/log.h"

namespace engine {

bool Refuse(const char* fix) {
  Log::Error(fix);
#ifndef NDEBUG
  // The log may be captured or filtered; the reason reaches the terminal either way.
  std::fprintf(stderr, "stopped by a failed check: %s\n", fix);
  std::abort();
#endif
  return false;
}

}  // namespace engine
