// Where a benchmark's allocations come from. With STYLERUN_ALLOCATION_STACKS=N in the
// environment, the call stacks of the allocations made between Arm() and Disarm() are
// recorded, one frame per pair; Print() adds up those of the frames it is told count (a
// frame may be known to be a load only after the next one) and lists the N most frequent
// with their counts. Unset, it records nothing. Names need the program's symbols exported
// (ENABLE_EXPORTS); a release build's inlined calls do not show.
#pragma once

#include <cstddef>
#include <vector>

namespace bench {

class AllocationStacks {
 public:
  AllocationStacks();
  ~AllocationStacks();
  AllocationStacks(const AllocationStacks&) = delete;
  AllocationStacks& operator=(const AllocationStacks&) = delete;

  bool Enabled() const { return top_ > 0; }
  void Arm();
  void Disarm();
  // `counted[i]`: whether the i-th frame recorded counts.
  void Print(const std::vector<bool>& counted) const;

 private:
  using Stack = std::vector<void*>;
  std::size_t top_ = 0;
  std::vector<std::vector<Stack>> frames_;
};

}  // namespace bench
