#include "app/stylerun/autoplay_bot.h"

#include <cmath>

#include "app/stylerun/run_recorder.h"
#include "app/stylerun/scene_survey.h"
#include "engine/core/mat4.h"
#include "engine/core/math_util.h"
#include "engine/data/asset_database.h"
#include "engine/frame/frame_driver.h"
#include "engine/input/scripted_touch_source.h"
#include "engine/input/touch_input.h"
#include "engine/physics/collider.h"
#include "engine/ui/button.h"
#include "game/challenges/challenge.h"
#include "game/challenges/task_with_interaction.h"
#include "game/levels/level_manager_debugger.h"
#include "game/levels/level_save_manager.h"
#include "game/runner/character.h"
#include "game/runner/door.h"
#include "game/runner/enemy_beat_counter.h"
#include "game/runner/enemy_fight.h"
#include "game/runner/runner_controller.h"
#include "game/runner/track.h"
#include "game/shared/event_channel.h"

namespace app {

namespace {

// The game manager's channels, by their place in the data folder.
constexpr const char* GAMEPLAY_START = "channels/OnGameplayStart";
constexpr const char* LEVEL_WIN = "channels/OnLevelWin";
constexpr const char* LEVEL_FAIL = "channels/OnLevelFail";
// The score section's landing, for the result line.
constexpr const char* SCORE_TILE = "vars/scoreTile";
constexpr const char* SCORE_MULTIPLIER = "vars/scoreMultiplier";
// The bot's own draws stay apart from its mini-game hand's, which the seed seeds as it is.
constexpr uint64_t LIMITS_STREAM = 0x9e3779b97f4a7c15ull;
// The end panels' buttons, by object name.
constexpr const char* NEXT_BUTTON = "Next Button";
constexpr const char* RETRY_BUTTON = "Retry Button";
// The cosine between a piece's and the runner's heading above which the piece runs its way.
constexpr float ALIGNED = 0.999f;


}  // namespace

std::string LevelResult::Line() const {
  char line[200];
  char landing[48] = "";
  if (tile >= 0) std::snprintf(landing, sizeof landing, ", tile %d (x%d)", tile, multiplier);
  std::snprintf(line, sizeof line, "level %d: %s, energy %.0f, enemies beaten %d%s, %.1f s", level, result.c_str(),
                energy, enemiesBeaten, landing, seconds);
  return line;
}

AutoplayBot::AutoplayBot(engine::FrameDriver& driver, engine::AssetDatabase& data, int levelsToPlay, uint64_t seed,
                         const PlayerLimits& limits)
    : driver_(driver),
      script_(&driver.GetServices().Get<engine::TouchInput>().AddSource<engine::ScriptedTouchSource>()),
      miniGames_(*script_, seed, limits),
      scoreTile_(data.Find<SharedVariable<int>>(SCORE_TILE)),
      scoreMultiplier_(data.Find<SharedVariable<int>>(SCORE_MULTIPLIER)),
      levelsToPlay_(levelsToPlay),
      limits_(limits),
      random_(seed ^ LIMITS_STREAM) {
  // A level's end is heard in the middle of a frame of play.
  results_.reserve(static_cast<std::size_t>(std::max(levelsToPlay, 0)));
  auto listen = [&](const char* path, auto callback) {
    if (auto* channel = data.Find<EventChannel<>>(path)) {
      listeners_.emplace_back(engine::Ref<engine::Object>(channel), channel->AddListener(callback));
    }
  };
  listen(GAMEPLAY_START, [this] { OnGameplayStart(); });
  listen(LEVEL_WIN, [this] { OnLevelEnd("win"); });
  listen(LEVEL_FAIL, [this] { OnLevelEnd("fail"); });
}

AutoplayBot::~AutoplayBot() {
  for (auto& [channel, id] : listeners_) {
    if (auto* c = dynamic_cast<EventChannel<>*>(channel.Get())) c->RemoveListener(id);
  }
}

void AutoplayBot::OnGameplayStart() {
  if (Done()) return;
  stage_ = Stage::Playing;
  levelStart_ = driver_.Clock().TimeSinceStart();
  // Read now: a won level counts itself played before the bot hears of the win.
  levelNumber_ = 0;
  if (auto* save = driver_.GetScene().FindObjectOfType<Verdane::LevelManager::LevelSaveManager>(); save && save->levelsPlayed) {
    levelNumber_ = save->levelsPlayed->GetValue();
  }
  nextProgress_ = levelStart_ + 10.0;
  surveyedObjects_ = SIZE_MAX;
  reactionFrames_ = random_.Range(limits_.reactionFramesMin, limits_.reactionFramesMax + 1);
  firstTouchFramesLeft_ = random_.Range(limits_.firstTouchFramesMin, limits_.firstTouchFramesMax + 1);
  seenSides_.clear();
  aimFramesLeft_ = 0;
}

void AutoplayBot::OnLevelEnd(const char* result) {
  if (stage_ != Stage::Playing) return;
  engine::Scene& scene = driver_.GetScene();
  LevelResult r;
  r.result = result;
  r.seconds = driver_.Clock().TimeSinceStart() - levelStart_;
  if (auto* character = scene.FindObjectOfType<Character>(); character && character->energy) {
    r.energy = character->energy->GetValue();
  }
  r.enemiesBeaten = EnemyBeatCounter::Beaten(scene);
  if (r.result == "win" && scoreTile_) {
    r.tile = scoreTile_->GetValue();
    r.multiplier = scoreMultiplier_ ? scoreMultiplier_->GetValue() : 0;
  }
  r.level = levelNumber_;
  results_.push_back(r);
  if (resultOut_) std::fprintf(resultOut_, "%s\n", r.Line().c_str());
  stage_ = Stage::Ended;
  endedAt_ = driver_.Clock().TimeSinceStart();
}

void AutoplayBot::Survey() {
  engine::Scene& scene = driver_.GetScene();
  if (scene.ObjectsVersion() == surveyedObjects_) return;
  surveyedObjects_ = scene.ObjectsVersion();
  runners_ = Everything<RunnerController>(scene);
  characters_ = Everything<Character>(scene);
  buttons_ = Everything<engine::Button>(scene);
  watched_.clear();
  pieces_.clear();
  for (engine::Collider* collider : scene.FindObjectsOfType<engine::Collider>(true)) {
    Watched w;
    w.collider = collider;
    w.leadsTo = collider->GetComponent<EnemyFight>();
    if (!w.leadsTo) w.leadsTo = collider->GetComponent<Challenge>();
    if (!w.leadsTo) w.leadsTo = collider->GetComponent<TaskWithInteraction>();
    if (collider->CompareTag("Obstacle")) {
      w.role = Role::Obstacle;
    } else if (collider->CompareTag("Drink")) {
      w.role = Role::Drink;
    } else if (auto* door = collider->GetComponent<Door>()) {
      w.role = Role::Door;
      w.styled = door;
    } else if (auto* enemy = collider->GetComponent<EnemyFight>()) {
      w.role = Role::Enemy;
      w.styled = enemy;
    }
    if (w.role == Role::None && !w.leadsTo) continue;
    w.piece = PieceOf(collider->GetTransform());
    watched_.push_back(w);
  }
}

int AutoplayBot::PieceOf(engine::Transform& transform) {
  for (engine::Transform* t = &transform; t->Parent(); t = t->Parent()) {
    if (!t->Parent()->GetComponent<Track>()) continue;
    for (std::size_t i = 0; i < pieces_.size(); ++i) {
      if (pieces_[i].transform.Get() == t) return static_cast<int>(i);
    }
    pieces_.push_back({t, {}, false, 0.0f});
    return static_cast<int>(pieces_.size()) - 1;
  }
  return -1;
}

void AutoplayBot::BeforeFrame(float dt) {
  Survey();
  double now = driver_.Clock().TimeSinceStart();
  if (stage_ == Stage::Playing) {
    if (now - levelStart_ > LEVEL_TIME_LIMIT) {
      OnLevelEnd("timeout");
      if (auto* manager = driver_.GetScene().FindObjectOfType<Verdane::LevelManager::LevelManagerDebugger>()) {
        if (recorder_) recorder_->LevelSkipped();
        manager->NextLevelRaise();
      }
      return;
    }
    if (progressOut_ && now >= nextProgress_) {
      std::fprintf(progressOut_, "  ... level in play for %.0f s\n", now - levelStart_);
      nextProgress_ += 10.0;
    }
    Steer(dt);
    return;
  }
  LiftSteeringFinger();
  if (stage_ == Stage::Ended && !Done()) PressEndButton();
}

void AutoplayBot::Steer(float dt) {
  engine::Scene& scene = driver_.GetScene();
  RunnerController* runner = FirstActive(runners_);
  if (!runner || !runner->targetPoint || dt <= 0.0f) return;
  engine::TouchInput& input = driver_.GetServices().Get<engine::TouchInput>();
  float width = static_cast<float>(input.ScreenWidth());
  // A challenge holds the runner: the finger is needed for the mini-games, and a held one
  // would hide their taps.
  miniGames_.BeforeFrame(scene, {width * 0.5f, static_cast<float>(input.ScreenHeight()) * 0.4f});
  if (runner->CurrentPhase() == RunnerController::Phase::Uncontrolled) {
    LiftSteeringFinger();
    return;
  }
  if (!fingerDown_) {
    if (runner->CurrentPhase() == RunnerController::Phase::Ready && firstTouchFramesLeft_-- > 0) return;
    finger_ = {width * 0.5f, static_cast<float>(input.ScreenHeight()) * 0.3f};
    script_->Down(0, finger_);
    fingerDown_ = true;
    return;
  }
  if (aimFramesLeft_-- <= 0) {
    aimOffset_ = random_.Range(-limits_.aimNoise, limits_.aimNoise);
    aimFramesLeft_ = limits_.aimFrames;
  }
  seenSides_.push_back(ChooseSide(*runner, *runner->targetPoint) + aimOffset_);
  while (static_cast<int>(seenSides_.size()) > reactionFrames_ + 1) seenSides_.pop_front();
  float desired = seenSides_.front();
  float side = runner->sideSpeed.GetValue();
  float current = runner->TargetSidePos().x;
  float n = side > 0.0f ? engine::Clamp((desired - current) / (side * dt), -1.0f, 1.0f) : 0.0f;
  // The runner reads a finger at two screen widths per second as full speed.
  float dx = n * 2.0f * width * dt;
  if (finger_.x + dx < width * 0.1f || finger_.x + dx > width * 0.9f) {
    // Out of room on the screen: lift and put the finger down in the middle again.
    LiftSteeringFinger();
    return;
  }
  finger_.x += dx;
  script_->Move(0, finger_);
}

float AutoplayBot::ChooseSide(const RunnerController& runner, const engine::Transform& frame) {
  const engine::Mat4 toRunner = frame.WorldToLocalMatrix();
  // The style of what comes next, a challenge or task or roadside enemies: the door of that
  // style is the one to take. The features are gathered in the same walk and weighed after.
  const FightingStyle* wanted = nullptr;
  float nearest = STYLE_LOOKAHEAD;
  const Character* character = FirstActive(characters_);
  const FightingStyle* carried =
      character && character->fightingStyle ? character->fightingStyle->GetValue().Get() : nullptr;
  // A piece that runs the runner's way is measured in the runner's frame; one past a turn
  // (or any while the runner turns) across its own width, where the runner will meet what
  // stands on it, and along the track by the straight way to its start, never longer than
  // the runner's way there: what lies past a turn is seen early rather than late.
  const engine::Vec3 forward = frame.Forward();
  const engine::Vec3 at = frame.Position();
  for (Piece& piece : pieces_) {
    const engine::Transform* transform = piece.transform.Get();
    if (!transform) continue;
    piece.toPiece = transform->WorldToLocalMatrix();
    piece.alongRunner = runner.CurrentPhase() != RunnerController::Phase::Turn &&
                        engine::Vec3::Dot(transform->Forward(), forward) > ALIGNED;
    piece.startAhead = engine::Vec3::Distance(transform->Position(), at);
  }
  seen_.clear();
  for (const Watched& w : watched_) {
    const engine::Collider* collider = w.collider.Get();
    if (!collider || !collider->Enabled() || !collider->GetGameObject().ActiveInHierarchy()) continue;
    engine::Vec3 position = collider->GetTransform().Position();
    engine::Vec3 local = toRunner.MultiplyPoint(position);
    if (w.piece >= 0 && local.z > 0.0f) {
      const Piece& piece = pieces_[static_cast<std::size_t>(w.piece)];
      if (piece.transform && !piece.alongRunner) {
        engine::Vec3 onPiece = piece.toPiece.MultiplyPoint(position);
        local = {onPiece.x, local.y, piece.startAhead + onPiece.z};
      }
    }
    if (const FightingStylizedObject* leadsTo = w.leadsTo.Get()) {
      if (local.z > 0.0f && local.z < nearest) {
        nearest = local.z;
        wanted = leadsTo->FightingStyleOf().Get();
      }
    }
    if (w.role != Role::None && local.z >= 0.3f && local.z <= LOOKAHEAD) seen_.push_back({local, &w});
  }
  features_.clear();
  for (const auto& [local, w] : seen_) {
    float near = 1.0f - local.z / LOOKAHEAD;
    switch (w->role) {
      case Role::Obstacle:
        features_.push_back({local.x, -4.0f * near, 1.1f});
        break;
      case Role::Drink:
        features_.push_back({local.x, 1.0f * near, 0.6f});
        break;
      case Role::Door:
        if (const FightingStylizedObject* door = w->styled.Get()) {
          bool right = wanted && door->FightingStyleOf().Get() == wanted;
          features_.push_back({local.x, (right ? 4.0f : 1.0f) * near, 0.45f});
        }
        break;
      case Role::Enemy:
        if (const FightingStylizedObject* enemy = w->styled.Get()) {
          // An enemy of the character's own style costs little and counts for the score; one
          // of another style costs four times as much.
          bool beatable = carried && carried->Equals(enemy->FightingStyleOf());
          features_.push_back({local.x, (beatable ? 1.5f : -1.0f) * near, 0.8f});
        }
        break;
      case Role::None:
        break;
    }
  }
  float half = std::fmax(runner.trackWidth.GetValue().x * 0.5f - 0.3f, 0.0f);
  float current = runner.TargetSidePos().x;
  float best = current;
  float bestScore = -1e9f;
  for (float x = -half; x <= half + 1e-4f; x += 0.1f) {
    float score = -0.05f * std::fabs(x - current);  // a small wish to stay put
    for (const Feature& f : features_) {
      if (std::fabs(x - f.x) < f.reach) score += f.weight;
    }
    if (score > bestScore + 1e-6f) {
      bestScore = score;
      best = x;
    }
  }
  return best;
}

void AutoplayBot::LiftSteeringFinger() {
  if (!fingerDown_) return;
  script_->Up(0, finger_);
  fingerDown_ = false;
}

void AutoplayBot::PressEndButton() {
  for (const engine::Ref<engine::Button>& ref : buttons_) {
    engine::Button* button = ref.Get();
    if (!button || !button->GetGameObject().ActiveInHierarchy()) continue;
    const std::string& name = button->Name();
    if ((name == NEXT_BUTTON || name == RETRY_BUTTON) && button->IsInteractable() && button->IsActiveAndEnabled()) {
      if (recorder_) recorder_->ButtonClicked(name);
      button->Click();
      stage_ = Stage::WaitingForLevel;
      return;
    }
  }
}

}  // namespace app
