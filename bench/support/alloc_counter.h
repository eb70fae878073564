// Counts heap allocations made through the global operator new, so a benchmark can show
// that a steady-state frame allocates nothing.
#pragma once

#include <cstddef>

namespace bench {

std::size_t AllocationCount();

// Allocations made while it lives.
class AllocationScope {
 public:
  AllocationScope() : start_(AllocationCount()) {}
  std::size_t Count() const { return AllocationCount() - start_; }

 private:
  std::size_t start_;
};

// Called on every counted allocation while set, on the allocating thread (the stack
// recorder of alloc_stacks.h); it must not allocate through operator new itself.
using AllocationHook = void (*)();
void SetAllocationHook(AllocationHook hook);

}  // namespace bench
