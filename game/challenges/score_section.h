// ScoreSection: the finale of every level. The character slows to a halt in front of an enemy
// while the game slides into slow motion, then kicks it along a runway of multiplier tiles;
// the tile it lands on follows from the share of roadside enemies beaten and the energy left.
#pragma once

#include <vector>

#include "engine/camera/virtual_camera.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "game/runner/fighting_style.h"
#include "game/shared/event_channel.h"
#include "game/shared/shared_variable.h"
#include "game/shared/value_ref.h"

class ScoreSection : public engine::Component {
 public:
  static constexpr int TILE_COUNT = 74;

  // Its local position is animated during the flight.
  engine::Ref<engine::Transform> enemy;
  // Horizontal flight speeds, units per second, for the nearest and the farthest landing;
  // at least 0.01.
  float flightHorizontalSpeedMin = 15.0f;
  float flightHorizontalSpeedMax = 40.0f;
  // Downward acceleration of the flight, units per second squared; at least 0.01.
  float gravity = 10.0f;
  engine::Ref<engine::VirtualCamera> scoreCam;
  engine::Ref<engine::VirtualCamera> slowCam;
  engine::Ref<engine::Transform> characterTargetPoint;
  ValueRef<float> characterForwardSpeed;
  engine::Ref<SharedVariable<float>> currentSpeedScale;
  engine::Ref<SharedVariable<FightingStyle>> characterFightingStyle;
  engine::Ref<SharedVariable<float>> currentEnergy;
  // The tiles' markers, nearest first; a marker's local z is the flight distance to its tile.
  std::vector<engine::Ref<engine::Transform>> texts;
  engine::Ref<EventChannel<>> onScoreSequenceStartEvent;
  engine::Ref<EventChannel<>> onScoreSequenceHitEvent;
  engine::Ref<EventChannel<>> onScoreSequenceEndEvent;
  // Given the tile the enemy is launched to, for the end panel; optional.
  engine::Ref<SharedVariable<int>> landedTile;
  // Given that tile's multiplier (its ScoreTile's, 1 without one); optional.
  engine::Ref<SharedVariable<int>> landedMultiplier;

  // Game time the last approach spent after its hit channel, taken as 0.3 of its duration.
  float elapsedTime = 0.0f;

  void OnTriggerEnter(engine::Collider& other, engine::Collider& self) override;
  void StartSequence(engine::Ref<engine::Transform> character);
  // Flies the enemy to tile `s` at once: no approach, camera, haptic or channel.
  void LaunchEnemy(int s);

  static void Reflect(engine::TypeBuilder<ScoreSection>& type);

 private:
  class SlowMotion;

  engine::Routine Sequence(engine::Ref<engine::Transform> character);
  engine::Routine MoveCharacterInPosition(engine::Ref<engine::Transform> character, SlowMotion& slowMotion);
  engine::Routine Flight(float distance);

  // The impact time of the score animation the character's style plays.
  float LeadTime() const;
  // Where k = clamp01(0.75 × Score + 0.25 × energy / 100) puts the enemy, inside the markers.
  int LandingTile() const;
  void VibrateSoft() const;
};
