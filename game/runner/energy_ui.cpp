/*
 * Turns an energy value into a fill fraction and shows it on the bar, at once or through a routine
 * that moves the fill a step per frame. Both ways stop the running routine first, so two fills
 * never compete for the bar.
 */
#include "game/runner/energy_ui.h"

#include "engine/core/math_util.h"
#include "engine/scene/type_builder.h"
#include "engine/time/game_clock.h"
#include "game/runner/energy_data.h"

void EnergyUI::SetFillBar(float energy) {
  StopAllRoutines();
  // Energy 25 becomes a fill of 0.25.
  targetAmount = energy / EnergyData::MAX_ENERGY;
  if (engine::Image* bar = fillBar.Get()) bar->SetFillAmount(targetAmount);
}

void EnergyUI::SetFillBarWithAnimation(float energy) {
  // A little past the value, so the bar visibly settles on it.
  targetAmount = energy / EnergyData::MAX_ENERGY + 0.02f;
  StopAllRoutines();
  StartRoutine(Fill());
}

engine::Routine EnergyUI::Fill() {
  for (;;) {
    engine::Image* bar = fillBar.Get();
    if (!bar || bar->FillAmount() == targetAmount) co_return;
    // At a fillSpeed of 0.6, a frame of 0.02 seconds moves the fill by 0.012. The lower bound
    // keeps a zero or negative speed from freezing the bar.
    float step = engine::Clamp(fillSpeed, 0.01f, 1.0e9f) * Time().DeltaTime();
    bar->SetFillAmount(engine::MoveTowards(bar->FillAmount(), targetAmount, step));
    co_await engine::NextFrame();
  }
}

void EnergyUI::Reflect(engine::TypeBuilder<EnergyUI>& type) {
  type.Field("fillBar", &EnergyUI::fillBar)
      .Field("fillSpeed", &EnergyUI::fillSpeed)
      .Operation("SetFillBar", &EnergyUI::SetFillBar)
      .Operation("SetFillBarWithAnimation", &EnergyUI::SetFillBarWithAnimation);
}

ENGINE_REGISTER(EnergyUI, engine::Component)
