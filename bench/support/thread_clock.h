// The calling thread's processor time: what a single-threaded measurement should count on a
// machine where other work takes turns on the same cores.
#pragma once

#include <ctime>

namespace bench {

inline double ThreadSeconds() {
  timespec now{};
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

}  // namespace bench
