#include "app/stylerun_data/playtest_observer.h"

#include <cmath>
#include <limits>
#include <string>

#include "engine/data/asset_database.h"
#include "engine/frame/frame_driver.h"
#include "engine/physics/collider.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "game/challenges/challenge.h"
#include "game/challenges/task_with_interaction.h"
#include "game/runner/character.h"
#include "game/runner/door.h"
#include "game/runner/enemy_beat_counter.h"
#include "game/runner/enemy_fight.h"
#include "game/runner/runner_controller.h"
#include "game/shared/event_channel.h"

namespace playtest {

namespace {

// A feature counts as passed where the track's line comes this close to it (roadside
// enemies stand beside the track).
constexpr float PASS_REACH = 8.0f;
// A feature this close to where a run stopped was reached (what stopped it, often).
constexpr float AT_RUNNER = 1.5f;
// The track's line is kept at this spacing.
constexpr double PATH_STEP = 0.5;
// A target point that moves more than this in a frame was put back, not run.
constexpr float JUMP = 2.0f;

float FlatDistance(engine::Vec3 a, engine::Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

// The object's path under the level's root (the object with the beaten-enemy counter), in
// the tool's form: "Track/Straight[2]/Wall", an index where siblings share a name.
std::string LevelPath(const engine::GameObject& object) {
  std::string path;
  for (const engine::Transform* t = &object.GetTransform(); t; t = t->Parent()) {
    if (t->GetComponent<EnemyBeatCounter>()) break;
    std::string part = t->Name();
    if (const engine::Transform* parent = t->Parent()) {
      int index = 0;
      int same = 0;
      for (const engine::Transform* sibling : parent->Children()) {
        if (sibling->Name() != t->Name()) continue;
        if (sibling == t) index = same;
        ++same;
      }
      if (same > 1) {
        part += '[';
        part += std::to_string(index);
        part += ']';
      }
    }
    path = path.empty() ? part : part + "/" + path;
  }
  return path;
}

// What a collider stands for along the track; null for anything the report does not mark.
const char* KindOf(const engine::Collider& collider) {
  if (collider.CompareTag("Obstacle")) return "obstacle";
  if (collider.CompareTag("Drink")) return "drink";
  if (collider.GetComponent<Door>()) return "door";
  if (collider.GetComponent<EnemyFight>()) return "enemy";
  if (collider.GetComponent<Challenge>() || collider.GetComponent<TaskWithInteraction>()) return "challenge";
  return nullptr;
}

}  // namespace

RunObserver::RunObserver(engine::FrameDriver& driver, engine::AssetDatabase& data) : driver_(driver) {
  auto listen = [&]<class T>(const char* path, auto callback, T*) {
    if (auto* channel = data.Find<EventChannel<T>>(path)) {
      listeners_.emplace_back(engine::Ref<engine::Object>(channel), channel->AddListener(callback));
    }
  };
  listen("channels/OnGameplayStart", [this] { OnGameplayStart(); }, static_cast<void*>(nullptr));
  listen("channels/onObstacleHit", [this] { Blame("obstacle"); }, static_cast<void*>(nullptr));
  listen("channels/onEnemyFight", [this](const auto&) { Blame("enemy"); }, static_cast<FightingStyle*>(nullptr));
  listen("channels/onTaskHit", [this](const auto&) { Blame("challenge"); }, static_cast<float*>(nullptr));
  listen("channels/obstacleFail", [this] {
    Blame("challenge");
    challengeFailed_ = playing_;
  }, static_cast<void*>(nullptr));
  auto end = [this] { playing_ = false; };
  listen("channels/OnLevelWin", end, static_cast<void*>(nullptr));
  listen("channels/OnLevelFail", end, static_cast<void*>(nullptr));
}

RunObserver::~RunObserver() {
  for (auto& [channel, id] : listeners_) {
    if (auto* plain = dynamic_cast<EventChannel<>*>(channel.Get())) {
      plain->RemoveListener(id);
    } else if (auto* styled = dynamic_cast<EventChannel<FightingStyle>*>(channel.Get())) {
      styled->RemoveListener(id);
    } else if (auto* valued = dynamic_cast<EventChannel<float>*>(channel.Get())) {
      valued->RemoveListener(id);
    }
  }
}

void RunObserver::OnGameplayStart() {
  // One level a run: a later start (the bot retrying) is not watched.
  if (!path_.empty()) return;
  playing_ = true;
  for (engine::Collider* collider : driver_.GetScene().FindObjectsOfType<engine::Collider>()) {
    if (const char* kind = KindOf(*collider)) {
      seen_.push_back({{kind, LevelPath(collider->GetGameObject()), 0.0}, collider->GetTransform().Position()});
    }
  }
}

void RunObserver::Blame(const char* kind) {
  // A lost challenge ends the level; what follows it in the same frame is not the cause.
  if (!playing_ || challengeFailed_) return;
  engine::Scene& scene = driver_.GetScene();
  const Character* character = scene.FindObjectOfType<Character>();
  if (!character) return;
  engine::Vec3 at = character->GetTransform().Position();
  const engine::Collider* nearest = nullptr;
  float best = std::numeric_limits<float>::max();
  // An obstacle is switched off by the hit, so switched-off colliders count.
  for (const engine::Collider* collider : scene.FindObjectsOfType<engine::Collider>(true)) {
    const char* k = KindOf(*collider);
    if (!k || std::string(k) != kind) continue;
    float d = FlatDistance(collider->GetTransform().Position(), at);
    if (d < best) {
      best = d;
      nearest = collider;
    }
  }
  cause_ = {kind, nearest ? LevelPath(nearest->GetGameObject()) : std::string(), distance_};
}

void RunObserver::AfterFrame() {
  if (!playing_) return;
  engine::Scene& scene = driver_.GetScene();
  const RunnerController* runner = scene.FindObjectOfType<RunnerController>();
  const engine::Transform* point = runner ? runner->targetPoint.Get() : nullptr;
  if (!point) return;
  engine::Vec3 now = point->Position();
  if (hasLast_) {
    float step = FlatDistance(now, last_);
    if (step < JUMP) distance_ += step;
  }
  hasLast_ = true;
  last_ = now;
  if (path_.empty() || distance_ - path_.back().distance >= PATH_STEP) path_.push_back({distance_, now});
  const Character* character = scene.FindObjectOfType<Character>();
  float energy = character && character->energy ? character->energy->GetValue() : 0.0f;
  while (static_cast<double>(energyAt_.size()) * RunRecord::ENERGY_STEP <= distance_) energyAt_.push_back(energy);
}

void RunObserver::Finish(RunRecord& record) const {
  record.distance = distance_;
  record.energyAt = energyAt_;
  if (record.result == "fail") record.cause = cause_;
  bool reachedEnd = record.result == "win";
  for (const Seen& s : seen_) {
    std::size_t nearest = path_.size();
    float best = PASS_REACH;
    for (std::size_t i = 0; i < path_.size(); ++i) {
      float d = FlatDistance(path_[i].position, s.position);
      if (d < best) {
        best = d;
        nearest = i;
      }
    }
    // Nearest to where the run stopped and not at the runner: it lay ahead, not passed.
    if (nearest == path_.size() || (!reachedEnd && nearest + 1 == path_.size() && best > AT_RUNNER)) continue;
    Feature f = s.feature;
    f.distance = path_[nearest].distance;
    record.features.push_back(std::move(f));
  }
}

}  // namespace playtest
