#include "support/alloc_counter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<std::size_t> allocations{0};
std::atomic<bench::AllocationHook> hook{nullptr};
}  // namespace

namespace bench {
std::size_t AllocationCount() { return allocations.load(std::memory_order_relaxed); }
void SetAllocationHook(AllocationHook h) { hook.store(h, std::memory_order_release); }
}  // namespace bench

void* operator new(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (bench::AllocationHook h = hook.load(std::memory_order_acquire)) h();
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
