/*
 * Counts requests for incremental collection, answering each that nothing is left to do, and
 * registers the mode's value names.
 */
#include "engine/platform/garbage_collector.h"

#include "engine/types/value_types.h"

namespace engine {

bool GarbageCollector::CollectIncremental(uint64_t /*budgetNanoseconds*/) {
  ++requests_;
  return false;
}

namespace {
[[maybe_unused]] const bool registered = RegisterEnum<GCMode>(
    "GCMode", {{"Enabled", GCMode::Enabled}, {"Disabled", GCMode::Disabled}, {"Manual", GCMode::Manual}});
}  // namespace

}  // namespace engine
