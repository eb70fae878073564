/*
 * Replaces the global operator new and delete: an allocation through the forms defined here adds
 * one to a process-wide counter, runs the hook if one is set, then calls malloc. Deletes leave the
 * counter alone, so it is a running total, not the number of live blocks.
 */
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
  // Loaded once into a local, so a hook cleared by another thread after the test cannot turn this
  // into a call through null.
  if (bench::AllocationHook h = hook.load(std::memory_order_acquire)) h();
  // malloc(0) may return null, which would read as out of memory here, so an empty request asks
  // for one byte.
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
// Forwards without counting, so an array adds one, not two.
void* operator new[](std::size_t size) { return operator new(size); }
// The nothrow forms count too (the standard library's temporary buffers take them), and must
// come from the same malloc as the deletes below free into.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (bench::AllocationHook h = hook.load(std::memory_order_acquire)) h();
  return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
