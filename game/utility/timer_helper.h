// TimerHelper: a designer's timer. StartTimer waits `duration` seconds, of game time or of
// real time, then invokes `callback`, so a level can wire "two seconds after this, do that"
// as data:
//
//   {"type": "TimerHelper", "duration": 2, "isRealtime": true,
//    "callback": [{"asset": "channels/onLevelWin", "operation": "Raise"}]}
#pragma once

#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "game/shared/designer_event.h"

namespace Verdane::Utility {

class TimerHelper : public engine::Component {
 public:
  float duration = 0.0f;
  // Real time is not held by the time scale, so the timer still fires while paused.
  bool isRealtime = false;
  DesignerEvent<> callback;

  // A timer already running keeps running: two starts invoke the event twice.
  void StartTimer();
  // Stops the most recently started timer only.
  void CancelTimer();

  static void Reflect(engine::TypeBuilder<TimerHelper>& type);

 private:
  void StopTimerCoroutine();
  engine::Routine WaitThenInvoke();

  // Never cleared: stopping a timer that has fired is harmless. Destroying the component
  // ends the timer with it, since a component's routines end with it.
  engine::RoutineHandle timerCoroutine;
};

}  // namespace Verdane::Utility
