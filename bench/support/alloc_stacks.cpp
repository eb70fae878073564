#include "support/alloc_stacks.h"

#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "support/alloc_counter.h"

namespace bench {

namespace {

// Deep enough for a whole frame's stack, so that the part every stack shares can be cut.
constexpr int DEPTH = 64;
// The hook and operator new stand above the caller.
constexpr int SKIPPED = 2;
constexpr std::size_t RECORDS = 4096;

struct Record {
  std::array<void*, DEPTH> frames;
  int depth;
};

// Filled by the hook without allocating: a fixed table, claimed slot by slot (jobs allocate
// on their own threads).
std::array<Record, RECORDS> records;
std::atomic<std::size_t> recorded{0};

void RecordStack() {
  std::size_t slot = recorded.fetch_add(1, std::memory_order_relaxed);
  if (slot >= RECORDS) return;
  Record& r = records[slot];
  r.depth = backtrace(r.frames.data(), DEPTH);
}

// A function's name without its template arguments and parameters, which make a line of
// the JSON library's names hundreds of characters long.
std::string Shortened(const std::string& name) {
  std::string out;
  int depth = 0;
  for (char c : name) {
    if (c == '<' || c == '(') {
      if (depth++ == 0) out += c == '<' ? "<>" : "()";
    } else if (c == '>' || c == ')') {
      depth = std::max(0, depth - 1);
    } else if (depth == 0) {
      out += c;
    }
  }
  return out;
}

std::string NameOf(void* address) {
  Dl_info info{};
  if (!dladdr(address, &info)) return "?";
  if (!info.dli_sname) {
    // Not exported (a lambda, a function of an anonymous namespace): where addr2line finds it.
    char place[320];
    std::snprintf(place, sizeof place, "%s+%#zx", info.dli_fname ? info.dli_fname : "?",
                  static_cast<std::size_t>(static_cast<char*>(address) - static_cast<char*>(info.dli_fbase)));
    return place;
  }
  int status = 0;
  char* demangled = abi::__cxa_demangle(info.dli_sname, nullptr, nullptr, &status);
  std::string name = status == 0 && demangled ? Shortened(demangled) : info.dli_sname;
  std::free(demangled);
  return name;
}

}  // namespace

AllocationStacks::AllocationStacks() {
  const char* top = std::getenv("STYLERUN_ALLOCATION_STACKS");
  if (!top) return;
  top_ = static_cast<std::size_t>(std::max(1L, std::strtol(top, nullptr, 10)));
  // The first backtrace loads the unwinder, which allocates: not in a measured frame.
  std::array<void*, DEPTH> warm;
  backtrace(warm.data(), DEPTH);
}

AllocationStacks::~AllocationStacks() { SetAllocationHook(nullptr); }

void AllocationStacks::Arm() {
  if (!Enabled()) return;
  recorded.store(0, std::memory_order_relaxed);
  SetAllocationHook(&RecordStack);
}

void AllocationStacks::Disarm() {
  if (!Enabled()) return;
  SetAllocationHook(nullptr);
  std::size_t n = recorded.load(std::memory_order_relaxed);
  std::vector<Stack>& frame = frames_.emplace_back();
  for (std::size_t i = 0; i < std::min(n, RECORDS); ++i) {
    const Record& r = records[i];
    int from = std::min(SKIPPED, r.depth);
    frame.emplace_back(r.frames.begin() + from, r.frames.begin() + r.depth);
  }
  if (n > RECORDS) frame.resize(n);  // past the table: counted, not placed
}

void AllocationStacks::Print(const std::vector<bool>& counted) const {
  if (!Enabled()) return;
  // By names, so that two calls from one function are one line; without the frames every
  // stack shares (the benchmark's own loop and what runs it).
  std::map<Stack, std::size_t> byAddress;
  std::size_t total = 0;
  for (std::size_t i = 0; i < frames_.size() && i < counted.size(); ++i) {
    if (!counted[i]) continue;
    for (const Stack& stack : frames_[i]) ++byAddress[stack];
    total += frames_[i].size();
  }
  std::map<std::vector<std::string>, std::size_t> byName;
  for (const auto& [stack, count] : byAddress) {
    std::vector<std::string> names;
    for (void* frame : stack) names.push_back(NameOf(frame));
    byName[names] += count;
  }
  std::size_t shared = std::numeric_limits<std::size_t>::max();
  const std::vector<std::string>* first = byName.empty() ? nullptr : &byName.begin()->first;
  for (const auto& [names, count] : byName) {
    std::size_t n = 0;
    while (n < names.size() && n < first->size() && names[names.size() - 1 - n] == (*first)[first->size() - 1 - n]) ++n;
    shared = std::min(shared, n);
  }
  std::vector<std::pair<std::size_t, const std::vector<std::string>*>> sorted;
  for (const auto& [names, count] : byName) sorted.emplace_back(count, &names);
  std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  std::printf("allocation stacks: %zu allocations from %zu stacks\n", total, sorted.size());
  for (std::size_t i = 0; i < std::min(top_, sorted.size()); ++i) {
    const std::vector<std::string>& names = *sorted[i].second;
    std::printf("%zu allocations:\n", sorted[i].first);
    if (names.empty()) std::printf("    (not recorded: more in the frame than the table holds)\n");
    for (std::size_t f = 0; f + shared < names.size(); ++f) std::printf("    %s\n", names[f].c_str());
  }
}

}  // namespace bench
