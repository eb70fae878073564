/*
 * Turns a level list and the playtest settings into a batch of single runs, has them played by a
 * pool of workers, and sums up the records. ReadLevelSet supplies the numbered levels that Play
 * then filters and expands.
 */
#include "app/stylerun_data/playtest.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "app/stylerun_data/playtest_pool.h"
#include "engine/data/json_text.h"
#include "engine/types/json.h"

namespace playtest {

namespace {

// Relative to the data folder; messages about the content show it in this short form.
constexpr const char* LEVEL_SET_FILE = "levels/levelSet.json";

}  // namespace

// Replaces what `levels` held, but only once the file has parsed as a list.
bool ReadLevelSet(const std::filesystem::path& dataDir, std::vector<std::pair<int, std::string>>& levels,
                  std::string& error) {
  std::ifstream in(dataDir / LEVEL_SET_FILE);
  if (!in) {
    error = (dataDir / LEVEL_SET_FILE).string() + ": cannot be read; the game plays the levels this list names";
    return false;
  }
  std::stringstream text;
  text << in.rdbuf();
  engine::ParseFailure failure;
  std::optional<engine::Json> json = engine::ParseJson(text.str(), failure);
  if (!json || !json->is_object() || !json->contains("items") || !(*json)["items"].is_array()) {
    error = std::string(LEVEL_SET_FILE) + ": expected a list of levels under \"items\"";
    return false;
  }
  levels.clear();
  for (const engine::Json& item : (*json)["items"]) {
    // The number is the position in the list, from 1. An item that is not a string keeps its
    // number with an empty path, so the levels after it do not shift.
    levels.emplace_back(static_cast<int>(levels.size()) + 1, item.is_string() ? item.get<std::string>() : "");
  }
  if (levels.empty()) {
    error = std::string(LEVEL_SET_FILE) + ": the level set is empty";
    return false;
  }
  return true;
}

Summary Play(const Settings& settings, const std::vector<std::pair<int, std::string>>& levelSet,
             const std::filesystem::path& scratchDir) {
  std::vector<std::pair<int, std::string>> chosen;
  // Walking the set, not the request, keeps its order and plays a level once even if it was asked
  // for twice.
  for (const auto& level : levelSet) {
    if (settings.levels.empty() ||
        std::find(settings.levels.begin(), settings.levels.end(), level.first) != settings.levels.end()) {
      chosen.push_back(level);
    }
  }
  // Later levels are longer: started first, they leave the short runs to fill the workers
  // at the end. The records' order does not matter to the figures.
  std::vector<RunPlan> plans;
  for (auto it = chosen.rbegin(); it != chosen.rend(); ++it) {
    const auto& level = *it;
    for (std::size_t profile = 0; profile < Profiles().size(); ++profile) {
      for (int run = 0; run < settings.runs; ++run) {
        // One plan per level, profile and run: 2 levels, 3 profiles and 50 runs make 300.
        RunPlan plan;
        plan.dataDir = settings.dataDir;
        plan.level = level.first;
        plan.profile = static_cast<int>(profile);
        plan.run = run;
        plan.seed = RunSeed(settings.seed, plan.level, plan.profile, run);
        // The count before the push numbers the folders from run-0, so no two runs share one.
        plan.scratchDir = scratchDir / ("run-" + std::to_string(plans.size()));
        plans.push_back(std::move(plan));
      }
    }
  }
  std::vector<RunRecord> records = PlayAll(plans, settings.workers, settings.progress);
  return Summarise(records, chosen, settings.seed, settings.runs);
}

}  // namespace playtest
