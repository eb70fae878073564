/*
 * Looks up the analytics service at start and initialises it; where there is none, the component
 * does nothing.
 */
#include "game/levels/game_analytics_init.h"

#include "engine/platform/analytics.h"
#include "engine/scene/services.h"
#include "engine/scene/type_builder.h"

namespace Verdane {

void GameAnalyticsInit::Start() {
  if (auto* analytics = GetServices().Find<engine::Analytics>()) analytics->Initialize();
}

}  // namespace Verdane

ENGINE_REGISTER_AS(Verdane::GameAnalyticsInit, engine::Component, "GameAnalyticsInit")
