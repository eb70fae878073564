// The playtest's figures: the runs summed up per level and skill profile (win rate, energy
// over the track, where failed runs lost, time to finish, score tile), as summary.json holds
// them, and what moved against an older summary.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "app/stylerun_data/playtest_run.h"
#include "engine/types/json_fwd.h"

namespace playtest {

// What ended failed runs: one obstacle, enemy or challenge, and how many runs it ended.
struct Loss {
  std::string kind;
  std::string name;
  double distance = 0.0;  // the median of where those runs lost
  int count = 0;
};

struct ProfileFigures {
  std::string profile;
  int runs = 0;
  int wins = 0;
  int fails = 0;
  int timeouts = 0;
  int errors = 0;
  double winRate = 0.0;
  // Won runs' game seconds from the start of gameplay: the median and the 10th and 90th
  // percentiles; 0 without a win.
  double secondsMedian = 0.0;
  double secondsLow = 0.0;
  double secondsHigh = 0.0;
  double tileMedian = -1.0;                 // -1 without a win
  std::vector<std::pair<int, int>> tiles;   // tile reached, runs; by tile
  std::vector<Loss> losses;                 // the most runs first
  // Energy every RunRecord::ENERGY_STEP of track over the runs that got that far: the median
  // and the 10th and 90th percentiles.
  std::vector<double> energyMedian;
  std::vector<double> energyLow;
  std::vector<double> energyHigh;
  std::vector<std::string> problems;        // the first few error lines of the runs
};

struct LevelFigures {
  int level = 0;
  std::string name;     // the level's asset path
  double length = 0.0;  // the longest run's track covered
  std::vector<Feature> markers;  // what stands along the track, where
  std::vector<ProfileFigures> profiles;
};

struct Summary {
  uint64_t seed = 0;
  int runs = 0;  // per level and profile
  std::vector<LevelFigures> levels;
};

// `levels` pairs each level number with its asset path.
Summary Summarise(const std::vector<RunRecord>& records, const std::vector<std::pair<int, std::string>>& levels,
                  uint64_t seed, int runs);

engine::Json ToJson(const Summary& summary);
// A share as the report and the comparison write it: "45 %".
std::string Percent(double share);
// False, saying why in `error`, when `json` is not a summary.
bool FromJson(const engine::Json& json, Summary& summary, std::string& error);

// A figure that moved between two summaries.
struct Move {
  int level = 0;
  std::string profile;
  std::string figure;  // "win rate", "time to finish", "score tile", "first loss"
  std::string before;
  std::string after;
  std::string Line() const;
};

// Win rates that moved by more than chance explains (two standard errors, and at least five
// points), times to finish by 5 % or more, median score tiles by a tile or more, and a new
// first cause of loss.
std::vector<Move> Compare(const Summary& before, const Summary& after);

}  // namespace playtest
