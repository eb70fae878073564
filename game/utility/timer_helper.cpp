/*
 * Runs the wait as an engine routine and keeps the handle of the latest one, through which
 * CancelTimer stops it.
 */
#include "game/utility/timer_helper.h"

#include "engine/scene/type_builder.h"
#include "game/shared/designer_event_type.h"

namespace Verdane::Utility {

void TimerHelper::StartTimer() { timerCoroutine = StartRoutine(WaitThenInvoke()); }

void TimerHelper::CancelTimer() { StopTimerCoroutine(); }

void TimerHelper::StopTimerCoroutine() { StopRoutine(timerCoroutine); }

engine::Routine TimerHelper::WaitThenInvoke() {
  // The clock is chosen once, as the wait begins; changing isRealtime later affects only timers
  // started afterwards.
  if (isRealtime) {
    co_await engine::RealSeconds(duration);
  } else {
    co_await engine::Seconds(duration);
  }
  // Read after the wait, so the callback invoked is the one set at that moment.
  callback.Invoke();
}

void TimerHelper::Reflect(engine::TypeBuilder<TimerHelper>& type) {
  type.Field("duration", &TimerHelper::duration)
      .Field("isRealtime", &TimerHelper::isRealtime)
      .Field("callback", &TimerHelper::callback)
      .Operation("StartTimer", &TimerHelper::StartTimer)
      .Operation("CancelTimer", &TimerHelper::CancelTimer);
}

}  // namespace Verdane::Utility

ENGINE_REGISTER_AS(Verdane::Utility::TimerHelper, engine::Component, "TimerHelper")
