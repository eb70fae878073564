/*
 * Plays an obstacle's encounter as one routine that suspends at its co_awaits, so the steps keep
 * their order across frames. The player entering the trigger, or the bound operation, starts it
 * through StartSequence. The approach has to end before the styles are compared, and that
 * comparison picks which derived action runs and which channel closes the sequence.
 */
#include "game/challenges/challenge.h"

#include "engine/physics/collider.h"
#include "engine/scene/type_builder.h"
#include "game/challenges/character_approach.h"
#include "game/challenges/sequence_camera.h"
#include "game/shared/value_ref_type.h"

void Challenge::OnTriggerEnter(engine::Collider& other, engine::Collider& /*self*/) {
  if (engine::Transform* character = EnteringCharacter(other)) StartSequence(character);
}

void Challenge::StartSequence(engine::Ref<engine::Transform> character) { StartRoutine(Sequence(character)); }

engine::Routine Challenge::Sequence(engine::Ref<engine::Transform> character) {
  RaiseIfAssigned(obstacleStartEvent);
  SetCameraPriority(obstacleCam, SHOWN_PRIORITY);
  co_await MoveCharacterInPosition(Time(), character, targetPoint, characterForwardSpeed.GetValue(),
                                   currentSpeedScale);
  // Read after the approach, so a style changed on the way still counts. With no variable assigned
  // the reference is empty.
  engine::Ref<FightingStyle> characterStyle =
      characterFightingStyle ? characterFightingStyle->GetValue() : engine::Ref<FightingStyle>();
  // A challenge with no style of its own takes the fail branch.
  if (fightingStyle && fightingStyle->Equals(characterStyle)) {
    co_await PerformActionWin();
    SetCameraPriority(obstacleCam, HANDED_BACK_PRIORITY);
    RaiseIfAssigned(obstacleEndEvent);
  } else {
    // This branch leaves the obstacle camera at SHOWN_PRIORITY.
    co_await PerformActionFail();
    RaiseIfAssigned(obstacleFailEvent);
  }
}

void Challenge::Reflect(engine::TypeBuilder<Challenge>& type) {
  type.Field("targetPoint", &Challenge::targetPoint)
      .Field("characterFightingStyle", &Challenge::characterFightingStyle)
      .Field("characterForwardSpeed", &Challenge::characterForwardSpeed)
      .Field("obstacleCam", &Challenge::obstacleCam)
      .Field("currentSpeedScale", &Challenge::currentSpeedScale)
      .Field("obstacleStartEvent", &Challenge::obstacleStartEvent)
      .Field("obstacleFailEvent", &Challenge::obstacleFailEvent)
      .Field("obstacleEndEvent", &Challenge::obstacleEndEvent)
      .Operation("StartSequence", &Challenge::StartSequence);
}

ENGINE_REGISTER(Challenge, FightingStylizedObject)
