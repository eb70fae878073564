/*
 * Runs the task as one routine, started by a character entering the trigger or by a direct call to
 * StartSequence. Sequence frames the work with the camera and the start and end channels, and
 * DoInteraction in the middle polls the mini-game. SetStyle can replace the task object between
 * any two frames, so the code after a wait tests its references again.
 */
#include "game/challenges/task_with_interaction.h"

#include "engine/physics/collider.h"
#include "engine/scene/type_builder.h"
#include "game/challenges/character_approach.h"
#include "game/challenges/sequence_camera.h"
#include "game/challenges/task_interaction.h"
#include "game/shared/value_ref_type.h"

void TaskWithInteraction::OnTriggerEnter(engine::Collider& other, engine::Collider& /*self*/) {
  if (engine::Transform* character = EnteringCharacter(other)) StartSequence(character);
}

void TaskWithInteraction::StartSequence(engine::Ref<engine::Transform> character) {
  StartRoutine(Sequence(character));
}

void TaskWithInteraction::Interrupt() {
  StopAllRoutines();
  // With the routines stopped, DoInteraction no longer reaches its own Disable, so the mini-game
  // has to be switched off here.
  TaskInteraction* game = taskObject ? taskObject->Interaction() : nullptr;
  if (game) game->Disable();
}

void TaskWithInteraction::SetStyle(engine::Ref<FightingStyle> style) {
  FightingStylizedObject::SetStyle(style);
  RebuildTaskObject(*this, defaultObject.Get(), taskObject, style.Get());
}

engine::Ref<FightingStyle> TaskWithInteraction::CharacterStyle() const {
  return characterFightingStyle ? characterFightingStyle->GetValue() : engine::Ref<FightingStyle>();
}

engine::Routine TaskWithInteraction::Sequence(engine::Ref<engine::Transform> character) {
  RaiseIfAssigned(onTaskStartEvent);
  SetCameraPriority(taskCam, SHOWN_PRIORITY);
  // The mini-game is not enabled before this wait ends, so touches made while the character is
  // still moving do not count.
  co_await MoveCharacterInPosition(Time(), character, characterTargetPoint, characterForwardSpeed.GetValue(),
                                   currentSpeedScale);
  co_await DoInteraction();
  SetCameraPriority(taskCam, HANDED_BACK_PRIORITY);
  RaiseIfAssigned(onTaskEndEvent);
}

engine::Routine TaskWithInteraction::DoInteraction() {
  engine::Ref<TaskInteraction> game = taskObject ? taskObject->Interaction() : nullptr;
  // Without a mini-game there are no hits: no energy is charged and the object is not blasted, the
  // camera just holds for END_HOLD seconds.
  if (!game) {
    co_await engine::Seconds(END_HOLD);
    co_return;
  }
  game->Enable(fightingStyle, CharacterStyle());
  // The mini-game is fetched once, before the loop. If it or the task object goes while a frame
  // passes, the loop ends without the closing hold, and Sequence carries on to hand the camera
  // back.
  while (game && taskObject) {
    TaskInteraction::InteractionResult result = game->Interact();
    // Completing counts as a hit too: polls that give Hit, Hit, Complete raise the channel three
    // times. Styles are compared as assets, so two missing ones pay the normal price.
    if (result != TaskInteraction::InteractionResult::None) {
      // Priced afresh at every hit: a change of style mid-task changes what the next costs.
      RaiseIfAssigned(onTaskHitEvent, taskObject->GetEnergyConsumption(fightingStyle.Get() == CharacterStyle().Get()));
    }
    // The wait comes before the test for completion, so a frame passes even after the last hit;
    // that is why the references are tested again below.
    co_await engine::NextFrame();
    if (result != TaskInteraction::InteractionResult::Complete) continue;
    if (game) game->Disable();
    // A character without a style has no task timing to wait for: the object breaks at once.
    const FightingStyle* style = CharacterStyle().Get();
    // The blast delay and the hold start together. With a hit time of 0.5 the object breaks half a
    // second into the 2 second hold, which leaves 1.5 seconds to see the pieces fly.
    if (taskObject) taskObject->Animate(style ? style->taskData.ScaledHitTime() : 0.0f);
    co_await engine::Seconds(END_HOLD);
    co_return;
  }
}

void TaskWithInteraction::Reflect(engine::TypeBuilder<TaskWithInteraction>& type) {
  type.Field("characterTargetPoint", &TaskWithInteraction::characterTargetPoint)
      .Field("characterFightingStyle", &TaskWithInteraction::characterFightingStyle)
      .Field("characterForwardSpeed", &TaskWithInteraction::characterForwardSpeed)
      .Field("currentSpeedScale", &TaskWithInteraction::currentSpeedScale)
      .Field("taskCam", &TaskWithInteraction::taskCam)
      .Field("defaultObject", &TaskWithInteraction::defaultObject)
      .Field("taskObject", &TaskWithInteraction::taskObject, engine::FIELD_HIDDEN)
      .Field("onTaskStartEvent", &TaskWithInteraction::onTaskStartEvent)
      .Field("onTaskHitEvent", &TaskWithInteraction::onTaskHitEvent)
      .Field("onTaskEndEvent", &TaskWithInteraction::onTaskEndEvent)
      .Operation("StartSequence", &TaskWithInteraction::StartSequence)
      .Operation("Interrupt", &TaskWithInteraction::Interrupt);
}

ENGINE_REGISTER(TaskWithInteraction, FightingStylizedObject)
