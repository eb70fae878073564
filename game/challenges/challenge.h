// Challenge: an obstacle the character cannot run through. When the character reaches it, it
// shows its own camera, brings the character to rest in front of it and plays out a win or a
// fail action, chosen only by whether the character's style equals its own. What the actions
// look like is up to the kind of challenge (a fight, a task); everything else hears of the
// sequence through its three channels.
#pragma once

#include "engine/camera/virtual_camera.h"
#include "engine/routine/routine.h"
#include "engine/scene/ref.h"
#include "game/runner/fighting_stylized_object.h"
#include "game/shared/event_channel.h"
#include "game/shared/shared_variable.h"
#include "game/shared/value_ref.h"

class Challenge : public FightingStylizedObject {
 public:
  // Where the character comes to rest in front of the challenge.
  engine::Ref<engine::Transform> targetPoint;
  engine::Ref<SharedVariable<FightingStyle>> characterFightingStyle;
  // The character's running speed, units per second: the approach starts at it.
  ValueRef<float> characterForwardSpeed;
  engine::Ref<engine::VirtualCamera> obstacleCam;
  engine::Ref<SharedVariable<float>> currentSpeedScale;
  engine::Ref<EventChannel<>> obstacleStartEvent;
  engine::Ref<EventChannel<>> obstacleFailEvent;
  engine::Ref<EventChannel<>> obstacleEndEvent;

  // Every entry of the player starts one more sequence: nothing guards against a second.
  void OnTriggerEnter(engine::Collider& other, engine::Collider& self) override;
  // Starts the sequence without a trigger.
  void StartSequence(engine::Ref<engine::Transform> character);

  static void Reflect(engine::TypeBuilder<Challenge>& type);

 protected:
  virtual engine::Routine PerformActionWin() = 0;
  virtual engine::Routine PerformActionFail() = 0;

 private:
  engine::Routine Sequence(engine::Ref<engine::Transform> character);
};
