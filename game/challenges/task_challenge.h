// TaskChallenge: a challenge whose obstacle is a task object built from its style, on which
// the character performs its style's task animation. With the right style the task hits
// shortly after the character has come to rest; with the wrong one the challenge waits and
// fails.
#pragma once

#include "engine/scene/game_object.h"
#include "game/challenges/challenge.h"
#include "game/challenges/task_object.h"

class TaskChallenge : public Challenge {
 public:
  static constexpr float HIT_DELAY = 0.2f;
  static constexpr float WIN_HOLD = 2.0f;
  static constexpr float FAIL_WAIT = 1.5f;

  // Shown while no style is applied; its local position is where the task object stands.
  engine::Ref<engine::GameObject> defaultObject;
  engine::Ref<EventChannel<>> taskHitEvent;

  TaskObject* GetTaskObject() const { return taskObject.Get(); }

  // Stores the style and rebuilds the task object for it.
  void SetStyle(engine::Ref<FightingStyle> style) override;

  static void Reflect(engine::TypeBuilder<TaskChallenge>& type);

 protected:
  engine::Routine PerformActionWin() override;
  engine::Routine PerformActionFail() override;

 private:
  // Stored with the challenge (and so with the level), hidden from designers.
  engine::Ref<TaskObject> taskObject;
};
