/*
 * Turns the end of a level into a delayed channel raise. The win and lose entry points only pick a
 * channel and a delay; ShowPanel checks both and starts a routine that waits and raises. Each call
 * starts a wait of its own.
 */
#include "game/interface/end_panel_behaviour.h"

#include "engine/core/log.h"
#include "engine/scene/type_builder.h"
#include "game/shared/value_ref_type.h"

namespace Verdane::Managers {

void EndPanelBehaviour::ShowWinPanel() { ShowPanel(OnActivateWinScreen, delayToShowWinPanel); }

void EndPanelBehaviour::ShowLosePanel() { ShowPanel(OnActivateLoseScreen, delayToShowLosePanel); }

void EndPanelBehaviour::ShowPanel(const engine::Ref<EventChannel<>>& showEvent, const ValueRef<float>& delay) {
  // Checked before the wait, so missing wiring is logged at the call and not after the delay.
  if (!showEvent || !delay.IsAssigned()) {
    engine::Log::Error(MISSING_REFERENCES);
    return;
  }
  StartRoutine(ShowPanelAfterDelay(showEvent, delay.GetValue()));
}

// Both parameters are taken by value because the routine runs on after ShowPanel has returned. The
// delay is therefore fixed at the start, and later changes to it do not affect a running wait.
engine::Routine EndPanelBehaviour::ShowPanelAfterDelay(engine::Ref<EventChannel<>> showEvent, float delay) {
  co_await engine::Seconds(delay);
  RaiseIfAssigned(showEvent);
}

void EndPanelBehaviour::Reflect(engine::TypeBuilder<EndPanelBehaviour>& type) {
  type.Field("delayToShowWinPanel", &EndPanelBehaviour::delayToShowWinPanel)
      .Field("delayToShowLosePanel", &EndPanelBehaviour::delayToShowLosePanel)
      .Field("OnActivateWinScreen", &EndPanelBehaviour::OnActivateWinScreen)
      .Field("OnActivateLoseScreen", &EndPanelBehaviour::OnActivateLoseScreen)
      .Operation("ShowWinPanel", &EndPanelBehaviour::ShowWinPanel)
      .Operation("ShowLosePanel", &EndPanelBehaviour::ShowLosePanel);
}

}  // namespace Verdane::Managers

ENGINE_REGISTER_AS(Verdane::Managers::EndPanelBehaviour, engine::Component, "EndPanelBehaviour")
