#include "app/stylerun/mini_game_player.h"

#include <cmath>

#include "app/stylerun/scene_survey.h"
#include "engine/input/scripted_touch_source.h"
#include "engine/scene/scene.h"
#include "game/challenges/tap_tap_interaction.h"
#include "game/challenges/task_control_bar_interaction.h"

namespace app {

namespace {

// The first game of `found` (the scene's, in its order) that is running.
template <class T>
const T* Running(const std::vector<engine::Ref<T>>& found) {
  for (const engine::Ref<T>& ref : found) {
    const T* game = ref.Get();
    if (game && game->GetGameObject().ActiveInHierarchy() && game->IsActiveAndEnabled()) return game;
  }
  return nullptr;
}

}  // namespace

MiniGamePlayer::MiniGamePlayer(engine::ScriptedTouchSource& script, uint64_t seed, const PlayerLimits& limits)
    : script_(script), limits_(limits), random_(seed) {}

void MiniGamePlayer::Survey(const engine::Scene& scene) {
  if (scene.ObjectsVersion() == surveyedObjects_) return;
  surveyedObjects_ = scene.ObjectsVersion();
  tapTaps_ = Everything<TapTapInteraction>(scene);
  controlBars_ = Everything<TaskControlBarInteraction>(scene);
}

void MiniGamePlayer::BeforeFrame(engine::Scene& scene, engine::Vec2 tapAt) {
  tapAt_ = tapAt;
  if (fingerDown_) {
    Lift();
    return;
  }
  if (lateFrames_ > 0) {
    if (--lateFrames_ == 0) Press();
    return;
  }
  if (cooldown_ > 0) {
    --cooldown_;
    return;
  }
  Survey(scene);
  if (Running(tapTaps_)) {
    PlayTapTap();
  } else if (const TaskControlBarInteraction* bar = Running(controlBars_)) {
    PlayControlBar(*bar);
  } else {
    attemptPlanned_ = false;
  }
}

void MiniGamePlayer::PlayTapTap() {
  Tap();
  cooldown_ = TAP_PERIOD - 2;
}

void MiniGamePlayer::PlayControlBar(const TaskControlBarInteraction& bar) {
  if (!attemptPlanned_) {
    aimToMiss_ = random_.Value() < limits_.missChance;
    attemptPlanned_ = true;
  }
  float phase = bar.Phase();
  // Well inside the zone, so the pointer's move in the frame the tap lands keeps it there.
  bool inZone = std::fabs(phase - 0.5f) < bar.inputTolerance * 0.2f;
  bool farOut = phase < 0.12f || phase > 0.88f;
  if (aimToMiss_ ? !farOut : !inZone) return;
  Tap();
  attemptPlanned_ = false;
  // Past the game's hold-back after a tap, so the next attempt is a fresh one.
  cooldown_ = 30;
}

void MiniGamePlayer::Tap() {
  if (random_.Value() < limits_.lateTapChance) {
    lateFrames_ = random_.Range(1, limits_.lateTapFramesMax + 1);
    return;
  }
  Press();
}

void MiniGamePlayer::Press() {
  script_.Down(FINGER, tapAt_);
  fingerDown_ = true;
}

void MiniGamePlayer::Lift() {
  script_.Up(FINGER, tapAt_);
  fingerDown_ = false;
}

}  // namespace app
