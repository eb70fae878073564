/*
 * Times the two outcomes of the challenge with awaited delays and rebuilds the task object when
 * the style changes.
 */
#include "game/challenges/task_challenge.h"

#include "engine/scene/type_builder.h"

void TaskChallenge::SetStyle(engine::Ref<FightingStyle> style) {
  Challenge::SetStyle(style);
  RebuildTaskObject(*this, defaultObject.Get(), taskObject, style.Get());
}

engine::Routine TaskChallenge::PerformActionWin() {
  // The hit comes 0.2 s into the action and the hold adds 2 s, so a win takes about 2.2 s against
  // 1.5 s for a fail.
  co_await engine::Seconds(HIT_DELAY);
  RaiseIfAssigned(taskHitEvent);
  co_await engine::Seconds(WIN_HOLD);
}

engine::Routine TaskChallenge::PerformActionFail() { co_await engine::Seconds(FAIL_WAIT); }

void TaskChallenge::Reflect(engine::TypeBuilder<TaskChallenge>& type) {
  type.Field("defaultObject", &TaskChallenge::defaultObject)
      .Field("taskObject", &TaskChallenge::taskObject, engine::FIELD_HIDDEN)
      .Field("taskHitEvent", &TaskChallenge::taskHitEvent);
}

ENGINE_REGISTER(TaskChallenge, Challenge)
