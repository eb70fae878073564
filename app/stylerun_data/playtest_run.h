// One playtest run: a fresh game session started at one level, played by the autoplay bot
// within one skill profile's limits until the level ends, and what the run went through,
// as a record the report sums up. Records travel between processes as JSON.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "app/stylerun/player_limits.h"
#include "engine/types/json_fwd.h"

namespace playtest {

// A named set of the bot's limits: how quick, steady and punctual a player is.
struct Profile {
  std::string name;
  app::PlayerLimits limits;
};

// The profiles every level is played at, the quickest player first.
const std::vector<Profile>& Profiles();

// Something the runner meets along the track. Kinds: "drink", "obstacle", "door", "enemy",
// "challenge"; the name is the object's path under the level's root.
struct Feature {
  std::string kind;
  std::string name;
  double distance = 0.0;  // along the track from the start of gameplay, in scene units
};

// One run the playtest is to play: which level, at which skill profile, with which seed.
struct RunPlan {
  std::filesystem::path dataDir;
  int level = 1;       // the player's level number, 1-based
  int profile = 0;     // index into Profiles()
  int run = 0;         // which of the level's runs at that profile
  uint64_t seed = 1;   // the game's and the bot's seed for this run
  std::filesystem::path scratchDir;  // the run's own preferences and event log; removed after
};

struct RunRecord {
  // The energy is sampled each time the runner has covered this much more track.
  static constexpr double ENERGY_STEP = 1.0;

  int level = 0;
  int profile = 0;
  int run = 0;
  uint64_t seed = 0;
  std::string result;        // "win", "fail", "timeout", or "error" when the run could not be played
  double seconds = 0.0;      // game time from the start of gameplay to the end
  double distance = 0.0;     // track covered by the end
  float energy = 0.0f;       // at the end
  int tile = -1;             // the score tile a won run reached; -1 for none
  int multiplier = 0;
  int enemiesBeaten = 0;
  std::vector<float> energyAt;  // energy when the runner reached k * ENERGY_STEP
  Feature cause;             // what the last loss came from, for a failed run (kind empty: unknown)
  std::vector<Feature> features;  // what the run passed, where it passed it
  std::vector<std::string> errors;  // the game's error lines, the first few
};

// The run's game and bot seed, spread from the playtest's seed so that neighbouring runs
// share nothing.
uint64_t RunSeed(uint64_t seed, int level, int profile, int run);

// Plays the run in this process; the process's log sink and level are borrowed meanwhile.
RunRecord PlayRun(const RunPlan& plan);

engine::Json ToJson(const Feature& feature);
engine::Json ToJson(const RunRecord& record);
// False when `json` is not a record (a worker that died half-way).
bool FromJson(const engine::Json& json, RunRecord& record);

}  // namespace playtest
