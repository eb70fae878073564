#include "game/challenges/score_section.h"

#include <algorithm>
#include <optional>

#include "engine/anim/animator.h"
#include "engine/core/math_util.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/scene.h"
#include "engine/scene/type_builder.h"
#include "engine/time/game_clock.h"
#include "game/challenges/character_approach.h"
#include "game/challenges/score_tile.h"
#include "game/challenges/sequence_camera.h"
#include "game/interface/vibration_behaviour.h"
#include "game/runner/enemy_beat_counter.h"
#include "game/shared/value_ref_type.h"

namespace {

// The approach raises its hit channel once this share of it has passed, and slows the game
// from there until it runs at SLOWEST_TIME_SCALE for the last SLOWING_SPAN.
constexpr float HIT_PROGRESS = 0.7f;
constexpr float SLOWING_SPAN = 0.225f;
constexpr float SLOWEST_TIME_SCALE = 0.125f;
// About the game time the approach spends after its hit channel, as a share of its duration.
constexpr float AFTER_HIT_SHARE = 0.3f;
// The designer range of the speeds: a stray 0 in a file must not divide by zero.
constexpr float MIN_FLIGHT_SPEED = 0.01f;
// How much of the nearest-landing speed the enemy keeps rolling on with, per unit of f.
constexpr float ROLL_ON_FACTOR = 1.65f;

// The marker index for tile `index`, kept inside the markers there are; none without markers
// or where the marker is missing.
std::optional<std::size_t> MarkerIndex(const std::vector<engine::Ref<engine::Transform>>& texts, int index) {
  if (texts.empty()) return std::nullopt;
  auto i = static_cast<std::size_t>(engine::Clamp(index, 0, static_cast<int>(texts.size()) - 1));
  if (!texts[i]) return std::nullopt;
  return i;
}

}  // namespace

// The slow motion of one sequence. A time scale of 0 is a pause someone else set, and the
// approach does not write over it; a sequence stopped before its kick (its object deactivated
// or destroyed: the level left, retried or reloaded) hands normal speed back, unless someone
// has set the scale since its last write.
class ScoreSection::SlowMotion {
 public:
  explicit SlowMotion(engine::GameClock& clock) : clock_(clock) {}
  SlowMotion(const SlowMotion&) = delete;
  SlowMotion& operator=(const SlowMotion&) = delete;
  ~SlowMotion() {
    if (written_ && clock_.TimeScale() == *written_) clock_.SetTimeScale(1.0f);
  }

  void Slow(float scale) {
    if (clock_.TimeScale() == 0.0f) return;
    clock_.SetTimeScale(scale);
    written_ = clock_.TimeScale();
  }
  void End() {
    clock_.SetTimeScale(1.0f);
    written_.reset();
  }

 private:
  engine::GameClock& clock_;
  std::optional<float> written_;
};

void ScoreSection::OnTriggerEnter(engine::Collider& other, engine::Collider& /*self*/) {
  if (engine::Transform* character = EnteringCharacter(other)) StartSequence(character);
}

void ScoreSection::StartSequence(engine::Ref<engine::Transform> character) { StartRoutine(Sequence(character)); }

void ScoreSection::LaunchEnemy(int s) {
  if (std::optional<std::size_t> marker = MarkerIndex(texts, s)) {
    StartRoutine(Flight(texts[*marker]->LocalPosition().z));
  }
}

engine::Routine ScoreSection::Sequence(engine::Ref<engine::Transform> character) {
  SlowMotion slowMotion(GetScene().Clock());
  RaiseIfAssigned(onScoreSequenceStartEvent);
  SetCameraPriority(slowCam, SHOWN_PRIORITY);
  co_await MoveCharacterInPosition(character, slowMotion);
  co_await engine::Seconds(std::max(LeadTime() - elapsedTime, 0.0f));
  VibrateSoft();
  slowMotion.End();
  SetCameraPriority(slowCam, HANDED_BACK_PRIORITY);
  SetCameraPriority(scoreCam, SHOWN_PRIORITY);
  if (engine::Transform* e = enemy.Get()) {
    if (auto* animator = e->GetGameObject().GetComponentInChildren<engine::Animator>()) animator->SetEnabled(false);
  }
  if (std::optional<std::size_t> marker = MarkerIndex(texts, LandingTile())) {
    if (SharedVariable<int>* shown = landedTile.Get()) shown->SetValue(static_cast<int>(*marker));
    if (SharedVariable<int>* shown = landedMultiplier.Get()) {
      const ScoreTile* tile = texts[*marker]->GetGameObject().GetComponent<ScoreTile>();
      shown->SetValue(tile ? tile->multiplier : 1);
    }
    co_await Flight(texts[*marker]->LocalPosition().z);
  }
  VibrateSoft();
  RaiseIfAssigned(onScoreSequenceEndEvent);
}

engine::Routine ScoreSection::MoveCharacterInPosition(engine::Ref<engine::Transform> character,
                                                      SlowMotion& slowMotion) {
  engine::Quat from = character ? character->Rotation() : engine::Quat::Identity();
  bool hitRaised = false;
  float duration = 0.0f;
  co_await ::MoveCharacterInPosition(
      Time(), character, characterTargetPoint, characterForwardSpeed.GetValue(), currentSpeedScale,
      [this, &character, &from](const CharacterApproach&, float s) {
        character->SetRotation(engine::Quat::Lerp(from, GetTransform().Rotation(), s));
      },
      [this, &hitRaised, &duration, &slowMotion](const CharacterApproach& approach, float s) {
        duration = approach.Duration();
        if (s <= HIT_PROGRESS) return;
        if (!hitRaised) {
          hitRaised = true;
          RaiseIfAssigned(onScoreSequenceHitEvent);
        }
        slowMotion.Slow(engine::Lerp(1.0f, SLOWEST_TIME_SCALE, (s - HIT_PROGRESS) / SLOWING_SPAN));
      });
  elapsedTime = duration * AFTER_HIT_SHARE;
}

engine::Routine ScoreSection::Flight(float distance) {
  if (!enemy || texts.empty()) co_return;
  const engine::Transform* farthest = texts.back().Get();
  float last = farthest ? farthest->LocalPosition().z : 0.0f;
  // Markers all at the start leave nothing to scale by: the throw counts as the nearest.
  float f = last != 0.0f ? distance / last : 0.0f;
  float speedMin = std::max(flightHorizontalSpeedMin, MIN_FLIGHT_SPEED);
  float speedMax = std::max(flightHorizontalSpeedMax, MIN_FLIGHT_SPEED);
  float u = engine::Lerp(speedMin, speedMax, f);
  engine::Vec3 start = enemy->LocalPosition();
  float flightTime = distance / u;
  float w = flightTime * gravity * 0.5f;
  auto place = [&](float tau) {
    enemy->SetLocalPosition(start + engine::Vec3{0.0f, tau * w - 0.5f * gravity * tau * tau, tau * u});
  };
  for (float tau = 0.0f; tau < flightTime; tau += Time().DeltaTime()) {
    place(tau);
    co_await engine::NextFrame();
    if (!enemy) co_return;
  }
  place(flightTime);
  engine::Vec3 rollOn = GetTransform().TransformVector({0.0f, -w, speedMin * f * ROLL_ON_FACTOR});
  enemy->GetGameObject().ForEachComponentInChildren<engine::Rigidbody>([&rollOn](engine::Rigidbody& body) {
    body.SetUseGravity(true);
    body.SetVelocity(body.Velocity() + rollOn);
  });
}

float ScoreSection::LeadTime() const {
  const FightingStyle* style = characterFightingStyle ? characterFightingStyle->GetValue().Get() : nullptr;
  // Without a style the character plays no score animation to wait for.
  if (!style) return 0.0f;
  return style->characterData.useTaskAnimationForScoreSequence ? style->taskData.ScaledHitTime()
                                                               : style->fightData.ScaledHitTime();
}

int ScoreSection::LandingTile() const {
  float energy = currentEnergy ? currentEnergy->GetValue() : 0.0f;
  float k = engine::Clamp01(0.75f * EnemyBeatCounter::Score(GetScene()) + 0.25f * energy / 100.0f);
  return static_cast<int>(k * static_cast<float>(TILE_COUNT - 1));
}

void ScoreSection::VibrateSoft() const {
  if (auto* vibration = GetScene().FindObjectOfType<Verdane::Managers::VibrationBehaviour>()) vibration->Soft();
}

void ScoreSection::Reflect(engine::TypeBuilder<ScoreSection>& type) {
  type.Field("enemy", &ScoreSection::enemy)
      .Field("flightHorizontalSpeedMin", &ScoreSection::flightHorizontalSpeedMin)
      .Field("flightHorizontalSpeedMax", &ScoreSection::flightHorizontalSpeedMax)
      .Field("gravity", &ScoreSection::gravity)
      .Field("scoreCam", &ScoreSection::scoreCam)
      .Field("slowCam", &ScoreSection::slowCam)
      .Field("characterTargetPoint", &ScoreSection::characterTargetPoint)
      .Field("characterForwardSpeed", &ScoreSection::characterForwardSpeed)
      .Field("currentSpeedScale", &ScoreSection::currentSpeedScale)
      .Field("characterFightingStyle", &ScoreSection::characterFightingStyle)
      .Field("currentEnergy", &ScoreSection::currentEnergy)
      .Field("texts", &ScoreSection::texts)
      .Field("onScoreSequenceStartEvent", &ScoreSection::onScoreSequenceStartEvent)
      .Field("onScoreSequenceHitEvent", &ScoreSection::onScoreSequenceHitEvent)
      .Field("onScoreSequenceEndEvent", &ScoreSection::onScoreSequenceEndEvent)
      .Field("landedTile", &ScoreSection::landedTile)
      .Field("landedMultiplier", &ScoreSection::landedMultiplier)
      .Operation("StartSequence", &ScoreSection::StartSequence)
      .Operation("LaunchEnemy", &ScoreSection::LaunchEnemy);
}

ENGINE_REGISTER(ScoreSection, engine::Component)
