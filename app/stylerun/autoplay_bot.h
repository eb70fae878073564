// AutoplayBot: plays the levels with the touch input a player uses. It holds a finger down
// and drags it to steer the runner towards drinks and away from obstacles, through the door
// whose style wins what comes next (a challenge first, else roadside enemies), lifts it while
// a challenge holds the runner and plays the mini-games, reads each level's end from the game
// manager's channels, and presses the end panel's button to go on. Like a player it takes a
// moment before the first touch, reacts a little late, aims a little off and now and then
// taps late, within the player limits it is given (player_limits.h: the defaults, or a
// designer's skill profile), by draws from its seed; its decisions depend only on the scene,
// its limits and its seed, so a seed gives the same playthrough and another seed another one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <string>
#include <vector>

#include "app/stylerun/mini_game_player.h"
#include "app/stylerun/player_limits.h"
#include "engine/core/mat4.h"
#include "engine/core/random.h"
#include "engine/core/vec3.h"
#include "engine/scene/ref.h"
#include "game/shared/shared_variable.h"

namespace engine {
class AssetDatabase;
class Button;
class Collider;
class FrameDriver;
class ScriptedTouchSource;
class Transform;
}  // namespace engine

class Character;
class FightingStylizedObject;
class RunnerController;

namespace app {

class RunRecorder;

struct LevelResult {
  int level = 0;           // the player's level number
  std::string result;      // "win", "fail" or "timeout"
  float energy = 0.0f;
  int enemiesBeaten = 0;
  int tile = -1;           // the score tile a won level's enemy landed on; -1 for none
  int multiplier = 0;      // that tile's multiplier
  double seconds = 0.0;    // game time from the start of gameplay to the end
  std::string Line() const;
};

class AutoplayBot {
 public:
  // Game time a level may take before the bot gives up on it.
  static constexpr double LEVEL_TIME_LIMIT = 240.0;
  // How far ahead along the track the bot looks, in scene units: past a turn too, where it
  // places what it sees across the piece it stands on, as the runner will meet it.
  static constexpr float LOOKAHEAD = 14.0f;
  // How far ahead a challenge or enemy decides which door to take.
  static constexpr float STYLE_LOOKAHEAD = 3.0f * LOOKAHEAD;

  AutoplayBot(engine::FrameDriver& driver, engine::AssetDatabase& data, int levelsToPlay, uint64_t seed,
              const PlayerLimits& limits = {});
  ~AutoplayBot();

  // Decides this frame's finger, before the frame runs.
  void BeforeFrame(float dt);
  bool Done() const { return static_cast<int>(results_.size()) >= levelsToPlay_; }
  const std::vector<LevelResult>& Results() const { return results_; }
  // Called with each result as it comes, and every few seconds with a progress line.
  void SetReporters(std::FILE* results, std::FILE* progress) {
    resultOut_ = results;
    progressOut_ = progress;
  }
  // Told of what the bot does outside the touch layer (its clicks, a level it gives up on),
  // so a recording of its run plays back.
  void SetRecorder(RunRecorder* recorder) { recorder_ = recorder; }

 private:
  enum class Stage { WaitingForLevel, Playing, Ended };
  // What a collider means for steering, decided when the bot first sees it.
  enum class Role { None, Obstacle, Drink, Door, Enemy };
  struct Watched {
    engine::Ref<engine::Collider> collider;
    Role role = Role::None;
    // The door's or enemy's style, for its role.
    engine::Ref<FightingStylizedObject> styled;
    // An enemy, challenge or task: the door of its style is the one to take before it.
    engine::Ref<FightingStylizedObject> leadsTo;
    int piece = -1;  // the track piece it stands on, in pieces_; -1 for none
  };
  // A track piece as the runner sees it this frame: whether it runs the runner's way, and
  // how far along the track its start is.
  struct Piece {
    engine::Ref<engine::Transform> transform;
    engine::Mat4 toPiece;
    bool alongRunner = false;
    float startAhead = 0.0f;
  };
  struct Feature {
    float x;       // across the track, from its middle
    float weight;  // what being on it is worth: drinks and doors good, obstacles bad
    float reach;   // half the width within which it counts
  };
  // A watched collider within the look-ahead this frame, where the runner sees it.
  struct Seen {
    engine::Vec3 local;
    const Watched* watched;
  };

  void OnGameplayStart();
  void OnLevelEnd(const char* result);
  // Finds the runner, the character and the colliders that matter again when the scene has
  // gained or lost objects since the last look; the rest of the time only what moves is read.
  void Survey();
  // The index in pieces_ of the track piece below `transform`, added on first sight; -1 off the track.
  int PieceOf(engine::Transform& transform);
  void Steer(float dt);
  float ChooseSide(const RunnerController& runner, const engine::Transform& frame);
  void LiftSteeringFinger();
  void PressEndButton();

  engine::FrameDriver& driver_;
  engine::ScriptedTouchSource* script_ = nullptr;
  MiniGamePlayer miniGames_;
  engine::Ref<SharedVariable<int>> scoreTile_;
  engine::Ref<SharedVariable<int>> scoreMultiplier_;
  int levelsToPlay_;
  std::vector<LevelResult> results_;
  std::vector<std::pair<engine::Ref<engine::Object>, int>> listeners_;
  // What Survey found, and the scene's objects version then (none yet: a look is due).
  uint64_t surveyedObjects_ = UINT64_MAX;
  std::vector<engine::Ref<RunnerController>> runners_;
  std::vector<engine::Ref<Character>> characters_;
  std::vector<Watched> watched_;
  std::vector<Piece> pieces_;
  std::vector<engine::Ref<engine::Button>> buttons_;
  // This frame's, kept to reuse their room.
  std::vector<Seen> seen_;
  std::vector<Feature> features_;
  Stage stage_ = Stage::WaitingForLevel;
  double levelStart_ = 0.0;
  int levelNumber_ = 0;
  double nextProgress_ = 0.0;
  double endedAt_ = 0.0;
  bool fingerDown_ = false;
  engine::Vec2 finger_{540.0f, 600.0f};
  PlayerLimits limits_;
  engine::Random random_;
  int reactionFrames_ = 0;
  int firstTouchFramesLeft_ = 0;
  std::deque<float> seenSides_;  // the sides chosen in the last frames, the oldest first
  float aimOffset_ = 0.0f;
  int aimFramesLeft_ = 0;
  RunRecorder* recorder_ = nullptr;
  std::FILE* resultOut_ = nullptr;
  std::FILE* progressOut_ = nullptr;
};

}  // namespace app
