// MiniGamePlayer: the autoplay bot's hand in the tap mini-games. It taps the tap-tap game as
// fast as a player would and times its tap on the control bar, now and then missing on
// purpose (a seeded draw), so the miss path is played too. Like a player, it sometimes taps
// a few frames after it meant to (another seeded draw), which can turn a hit into a miss.
// How often it misses and taps late are the player limits it is given.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/random.h"
#include "app/stylerun/player_limits.h"
#include "engine/core/vec2.h"
#include "engine/scene/ref.h"

namespace engine {
class Scene;
class ScriptedTouchSource;
}  // namespace engine

class TapTapInteraction;
class TaskControlBarInteraction;

namespace app {

class MiniGamePlayer {
 public:
  // The finger the mini-games are tapped with; steering uses another.
  static constexpr int FINGER = 1;
  // A tap-tap tap every this many frames: down, up, and a pause.
  static constexpr int TAP_PERIOD = 4;

  MiniGamePlayer(engine::ScriptedTouchSource& script, uint64_t seed, const PlayerLimits& limits = {});

  // Decides this frame's taps for the mini-game running in `scene`, if any.
  void BeforeFrame(engine::Scene& scene, engine::Vec2 tapAt);

 private:
  // Finds the mini-games again when the scene has gained or lost objects since the last look.
  void Survey(const engine::Scene& scene);
  void PlayTapTap();
  void PlayControlBar(const TaskControlBarInteraction& bar);
  void Tap();
  void Press();
  void Lift();

  engine::ScriptedTouchSource& script_;
  PlayerLimits limits_;
  engine::Random random_;
  engine::Vec2 tapAt_;
  uint64_t surveyedObjects_ = UINT64_MAX;  // the scene's objects version at the last look
  std::vector<engine::Ref<TapTapInteraction>> tapTaps_;
  std::vector<engine::Ref<TaskControlBarInteraction>> controlBars_;
  bool fingerDown_ = false;
  int cooldown_ = 0;
  int lateFrames_ = 0;  // a tap decided on and not yet made: the frames it still waits
  bool aimToMiss_ = false;
  bool attemptPlanned_ = false;
};

}  // namespace app
