// TaskWithInteraction: a task the player performs by touch. Like a challenge it takes the
// camera and brings the character to rest in front of it; then it hands the input to its task
// object's mini-game and polls it every frame. Each hit costs energy (more with the wrong
// style); on completion the object breaks at the impact of the character's task animation and
// the task hands the camera back. There is no win or fail: the wrong style makes it harder.
#pragma once

#include "engine/camera/virtual_camera.h"
#include "engine/routine/routine.h"
#include "engine/scene/game_object.h"
#include "engine/scene/ref.h"
#include "game/challenges/task_object.h"
#include "game/runner/fighting_stylized_object.h"
#include "game/shared/event_channel.h"
#include "game/shared/shared_variable.h"
#include "game/shared/value_ref.h"

class TaskWithInteraction : public FightingStylizedObject {
 public:
  static constexpr float END_HOLD = 2.0f;

  engine::Ref<engine::Transform> characterTargetPoint;
  engine::Ref<SharedVariable<FightingStyle>> characterFightingStyle;
  ValueRef<float> characterForwardSpeed;
  engine::Ref<SharedVariable<float>> currentSpeedScale;
  engine::Ref<engine::VirtualCamera> taskCam;
  // Shown while no style is applied; its local position is where the task object stands.
  engine::Ref<engine::GameObject> defaultObject;
  engine::Ref<EventChannel<>> onTaskStartEvent;
  engine::Ref<EventChannel<float>> onTaskHitEvent;  // the energy the hit costs
  engine::Ref<EventChannel<>> onTaskEndEvent;

  TaskObject* GetTaskObject() const { return taskObject.Get(); }

  void OnTriggerEnter(engine::Collider& other, engine::Collider& self) override;
  void StartSequence(engine::Ref<engine::Transform> character);
  // Stops the sequence and its mini-game where they are: no channel, the camera as it is.
  void Interrupt();
  // Stores the style and rebuilds the task object for it.
  void SetStyle(engine::Ref<FightingStyle> style) override;

  static void Reflect(engine::TypeBuilder<TaskWithInteraction>& type);

 private:
  engine::Routine Sequence(engine::Ref<engine::Transform> character);
  engine::Routine DoInteraction();
  engine::Ref<FightingStyle> CharacterStyle() const;

  // Stored with the task (and so with the level), hidden from designers.
  engine::Ref<TaskObject> taskObject;
};
