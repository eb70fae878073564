/*
 * Awake takes the collector out of automatic running and Update then requests the collections.
 * Both look the collector up when they need it and do nothing where the scene's services have
 * none.
 */
#include "game/utility/gc_manual_control.h"

#include <cmath>

#include "engine/platform/garbage_collector.h"
#include "engine/scene/services.h"
#include "engine/scene/type_builder.h"
#include "engine/time/game_clock.h"

namespace Verdane::Utility {

void GCManualControl::Awake() {
  if (auto* collector = GetServices().Find<engine::GarbageCollector>()) collector->SetMode(engine::GCMode::Manual);
}

void GCManualControl::Update() {
  // With an interval of 5, a time of 10.0 leaves no remainder and goes on.
  if (std::fmod(Time().TimeSinceStart(), static_cast<double>(collectInterval)) != 0.0) return;
  if (auto* collector = GetServices().Find<engine::GarbageCollector>()) collector->CollectIncremental(0);
}

void GCManualControl::Reflect(engine::TypeBuilder<GCManualControl>& type) {
  type.Field("collectInterval", &GCManualControl::collectInterval);
}

}  // namespace Verdane::Utility

ENGINE_REGISTER_AS(Verdane::Utility::GCManualControl, engine::Component, "GCManualControl")
