// GarbageCollector: the collector controls the game's components ask for. The engine frees
// memory deterministically (scenes own their objects; nothing is collected), so the controls
// keep their meaning for callers and do nothing: the mode is stored and reported, and a
// collection request does no work and says there was nothing to collect.
#pragma once

#include <cstdint>

#include "engine/frame/engine_module.h"

namespace engine {

enum class GCMode { Enabled, Disabled, Manual };

class GarbageCollector final : public EngineModule {
 public:
  GCMode Mode() const { return mode_; }
  void SetMode(GCMode mode) { mode_ = mode; }
  // Asks for up to `budgetNanoseconds` of incremental collection; false: nothing left to do.
  bool CollectIncremental(uint64_t budgetNanoseconds);
  // Requests made so far (for tests of the callers).
  int RequestCount() const { return requests_; }

 private:
  GCMode mode_ = GCMode::Enabled;
  int requests_ = 0;
};

}  // namespace engine
