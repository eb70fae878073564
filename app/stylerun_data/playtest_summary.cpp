/*
 * Condenses run records into figures for each level and skill profile, stores them as JSON and
 * tells two such summaries apart. Summarise groups the records, takes the length and markers from
 * each level's longest run, and lets Figures work out rates, percentiles, losses and the energy
 * along the track. ToJson and FromJson save and reload the result, so Compare can set an earlier
 * summary against a new one and list the figures that moved. Compare relies on the order Figures
 * gives the losses, most frequent first.
 */
#include "app/stylerun_data/playtest_summary.h"

#include "engine/types/json.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

namespace playtest {

namespace {

// The cap holds for one profile at one level, over all its runs together.
constexpr std::size_t PROBLEMS_KEPT = 5;
// The two shares bound the middle 80 % of the values, for finishing times and for energy alike.
constexpr double LOW_SHARE = 0.1;
constexpr double HIGH_SHARE = 0.9;

// The value below which `share` of the values lie, interpolated between neighbours.
double Percentile(std::vector<double> values, double share) {
  // Besides giving a result for no values, this keeps `size() - 1` below from wrapping around.
  if (values.empty()) return 0.0;
  std::sort(values.begin(), values.end());
  // For 10, 20, 30, 40 and a share of 0.5, `at` is 1.5: halfway between the values at 1 and 2, so
  // 20 + 10 * 0.5 = 25.
  double at = share * static_cast<double>(values.size() - 1);
  std::size_t below = static_cast<std::size_t>(std::floor(at));
  // Held at the last element, for a single value or a share of 1.
  std::size_t above = std::min(below + 1, values.size() - 1);
  return values[below] + (values[above] - values[below]) * (at - static_cast<double>(below));
}

std::string Fixed(double value, int decimals) {
  char text[32];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

// Expects the losses sorted as Figures leaves them, so the front one is the most frequent. Three
// losses to an obstacle named rock read "obstacle rock (3)".
std::string LossText(const ProfileFigures& p) {
  if (p.losses.empty()) return "none";
  const Loss& l = p.losses.front();
  return l.kind + (l.name.empty() ? "" : " " + l.name) + " (" + std::to_string(l.count) + ")";
}

// Works out one profile's figures at one level. An empty list of runs is fine: the rate is 0 and
// the lists stay empty.
ProfileFigures Figures(const std::vector<const RunRecord*>& runs, const std::string& profile) {
  ProfileFigures p;
  p.profile = profile;
  p.runs = static_cast<int>(runs.size());
  std::vector<double> seconds;
  std::vector<double> tiles;
  std::map<int, int> tileCounts;
  // Grouped by kind and name together, so two obstacles count as separate causes; the distances
  // are kept for their median.
  std::map<std::pair<std::string, std::string>, std::vector<double>> losses;
  std::size_t longest = 0;
  for (const RunRecord* r : runs) {
    longest = std::max(longest, r->energyAt.size());
    for (const std::string& e : r->errors) {
      if (p.problems.size() < PROBLEMS_KEPT) p.problems.push_back(e);
    }
    if (r->result == "win") {
      ++p.wins;
      seconds.push_back(r->seconds);
      // A win without a tile (-1) still counts as a win but must not pull the tile median down.
      if (r->tile >= 0) {
        tiles.push_back(r->tile);
        ++tileCounts[r->tile];
      }
    } else if (r->result == "fail") {
      ++p.fails;
      std::string kind = r->cause.kind.empty() ? "unknown" : r->cause.kind;
      losses[{kind, r->cause.name}].push_back(r->cause.distance);
    } else if (r->result == "timeout") {
      ++p.timeouts;
    } else {
      // Takes "error" and any result not named above, so the four counts add up to `runs`.
      ++p.errors;
    }
  }
  // Timeouts and errors weigh on the rate too: 6 wins, 3 fails and 1 error give 0.6.
  p.winRate = p.runs > 0 ? static_cast<double>(p.wins) / p.runs : 0.0;
  if (!seconds.empty()) {
    p.secondsMedian = Percentile(seconds, 0.5);
    p.secondsLow = Percentile(seconds, LOW_SHARE);
    p.secondsHigh = Percentile(seconds, HIGH_SHARE);
  }
  // With no tile reached the field keeps its initial value.
  if (!tiles.empty()) p.tileMedian = Percentile(tiles, 0.5);
  p.tiles.assign(tileCounts.begin(), tileCounts.end());
  for (auto& [key, distances] : losses) {
    p.losses.push_back({key.first, key.second, Percentile(distances, 0.5), static_cast<int>(distances.size())});
  }
  // Stable, so causes with equal counts stay in the map's order of kind and name. That makes the
  // front entry repeatable, which Compare needs to avoid reporting a mere reshuffle.
  std::stable_sort(p.losses.begin(), p.losses.end(), [](const Loss& a, const Loss& b) { return a.count > b.count; });
  // Runs that ended earlier drop out of the later steps. With traces of 3 and 5 samples, step 4
  // rests on the longer run alone, so the far end of the curve describes the survivors. `at` is
  // not empty, as the longest trace reaches every step.
  for (std::size_t k = 0; k < longest; ++k) {
    std::vector<double> at;
    for (const RunRecord* r : runs) {
      if (k < r->energyAt.size()) at.push_back(r->energyAt[k]);
    }
    p.energyMedian.push_back(Percentile(at, 0.5));
    p.energyLow.push_back(Percentile(at, LOW_SHARE));
    p.energyHigh.push_back(Percentile(at, HIGH_SHARE));
  }
  return p;
}

engine::Json RoundedList(const std::vector<double>& values) {
  engine::Json out = engine::Json::array();
  // Two decimals, so 12.3456 is saved as 12.35. A reloaded summary therefore differs slightly in
  // its energy lists, which Compare does not look at.
  for (double v : values) out.push_back(std::round(v * 100.0) / 100.0);
  return out;
}

}  // namespace

std::string Percent(double share) {
  char text[16];
  std::snprintf(text, sizeof text, "%.0f %%", share * 100.0);
  return text;
}

// `levels` decides what appears and in which order; records of other levels are ignored.
Summary Summarise(const std::vector<RunRecord>& records, const std::vector<std::pair<int, std::string>>& levels,
                  uint64_t seed, int runs) {
  Summary summary;
  summary.seed = seed;
  summary.runs = runs;
  for (const auto& [level, name] : levels) {
    LevelFigures figures;
    figures.level = level;
    figures.name = name;
    const RunRecord* longest = nullptr;
    for (const RunRecord& r : records) {
      // The run that got furthest, under any profile, passed the most track, so it stands for the
      // level's layout. On equal distances the first record wins.
      if (r.level == level && (!longest || r.distance > longest->distance)) longest = &r;
    }
    if (longest) {
      figures.length = longest->distance;
      figures.markers = longest->features;
      std::stable_sort(figures.markers.begin(), figures.markers.end(),
                       [](const Feature& a, const Feature& b) { return a.distance < b.distance; });
    }
    // A profile without records still gets an entry with 0 runs, so every level lists the profiles
    // in the same order.
    for (std::size_t profile = 0; profile < Profiles().size(); ++profile) {
      std::vector<const RunRecord*> runsOf;
      for (const RunRecord& r : records) {
        if (r.level == level && r.profile == static_cast<int>(profile)) runsOf.push_back(&r);
      }
      figures.profiles.push_back(Figures(runsOf, Profiles()[profile].name));
    }
    summary.levels.push_back(std::move(figures));
  }
  return summary;
}

// Key names are shared with FromJson below and must change together. A loss's or a tile's count is
// stored as "runs", and "energyStep" is written for readers of the file but not read back.
engine::Json ToJson(const Summary& summary) {
  engine::Json levels = engine::Json::array();
  for (const LevelFigures& l : summary.levels) {
    engine::Json markers = engine::Json::array();
    for (const Feature& f : l.markers) markers.push_back(ToJson(f));
    engine::Json profiles = engine::Json::array();
    for (const ProfileFigures& p : l.profiles) {
      engine::Json losses = engine::Json::array();
      for (const Loss& loss : p.losses) {
        losses.push_back({{"kind", loss.kind}, {"name", loss.name}, {"distance", loss.distance}, {"runs", loss.count}});
      }
      engine::Json tiles = engine::Json::array();
      for (const auto& [tile, count] : p.tiles) tiles.push_back({{"tile", tile}, {"runs", count}});
      profiles.push_back({{"profile", p.profile},
                          {"runs", p.runs},
                          {"wins", p.wins},
                          {"fails", p.fails},
                          {"timeouts", p.timeouts},
                          {"errors", p.errors},
                          {"winRate", p.winRate},
                          {"secondsMedian", p.secondsMedian},
                          {"secondsLow", p.secondsLow},
                          {"secondsHigh", p.secondsHigh},
                          {"tileMedian", p.tileMedian},
                          {"tiles", tiles},
                          {"losses", losses},
                          {"energyStep", RunRecord::ENERGY_STEP},
                          {"energyMedian", RoundedList(p.energyMedian)},
                          {"energyLow", RoundedList(p.energyLow)},
                          {"energyHigh", RoundedList(p.energyHigh)},
                          {"problems", p.problems}});
    }
    levels.push_back(
        {{"level", l.level}, {"name", l.name}, {"length", l.length}, {"markers", markers}, {"profiles", profiles}});
  }
  return {{"seed", summary.seed}, {"runs", summary.runs}, {"levels", levels}};
}

// A missing key or a wrong type throws and ends in the catch. `summary` is cleared first and may
// be partly filled on failure, so it is usable only when this returns true.
bool FromJson(const engine::Json& json, Summary& summary, std::string& error) {
  try {
    summary = {};
    summary.seed = json.at("seed").get<uint64_t>();
    summary.runs = json.at("runs").get<int>();
    for (const engine::Json& lj : json.at("levels")) {
      LevelFigures l;
      l.level = lj.at("level").get<int>();
      l.name = lj.at("name").get<std::string>();
      l.length = lj.at("length").get<double>();
      for (const engine::Json& m : lj.at("markers")) {
        l.markers.push_back({m.at("kind").get<std::string>(), m.at("name").get<std::string>(),
                             m.at("distance").get<double>()});
      }
      for (const engine::Json& pj : lj.at("profiles")) {
        ProfileFigures p;
        p.profile = pj.at("profile").get<std::string>();
        p.runs = pj.at("runs").get<int>();
        p.wins = pj.at("wins").get<int>();
        p.fails = pj.at("fails").get<int>();
        p.timeouts = pj.at("timeouts").get<int>();
        p.errors = pj.at("errors").get<int>();
        p.winRate = pj.at("winRate").get<double>();
        p.secondsMedian = pj.at("secondsMedian").get<double>();
        p.secondsLow = pj.at("secondsLow").get<double>();
        p.secondsHigh = pj.at("secondsHigh").get<double>();
        p.tileMedian = pj.at("tileMedian").get<double>();
        for (const engine::Json& t : pj.at("tiles")) p.tiles.emplace_back(t.at("tile").get<int>(), t.at("runs").get<int>());
        for (const engine::Json& loss : pj.at("losses")) {
          p.losses.push_back({loss.at("kind").get<std::string>(), loss.at("name").get<std::string>(),
                              loss.at("distance").get<double>(), loss.at("runs").get<int>()});
        }
        p.energyMedian = pj.at("energyMedian").get<std::vector<double>>();
        p.energyLow = pj.at("energyLow").get<std::vector<double>>();
        p.energyHigh = pj.at("energyHigh").get<std::vector<double>>();
        p.problems = pj.at("problems").get<std::vector<std::string>>();
        l.profiles.push_back(std::move(p));
      }
      summary.levels.push_back(std::move(l));
    }
  } catch (const engine::Json::exception& e) {
    error = std::string("not a playtest summary: ") + e.what();
    return false;
  }
  return true;
}

// Reads like "level 3, casual: win rate 60 % -> 30 %".
std::string Move::Line() const {
  return "level " + std::to_string(level) + ", " + profile + ": " + figure + " " + before + " -> " + after;
}

// Levels are matched by number and profiles by name, so their order may differ between the
// summaries. What exists on one side only is passed over.
std::vector<Move> Compare(const Summary& before, const Summary& after) {
  std::vector<Move> moves;
  for (const LevelFigures& now : after.levels) {
    auto old = std::find_if(before.levels.begin(), before.levels.end(),
                            [&](const LevelFigures& l) { return l.level == now.level; });
    if (old == before.levels.end()) continue;
    for (const ProfileFigures& p : now.profiles) {
      auto q = std::find_if(old->profiles.begin(), old->profiles.end(),
                            [&](const ProfileFigures& o) { return o.profile == p.profile; });
      // No runs on either side means nothing to compare, and the divisions by the run counts below
      // need both above zero.
      if (q == old->profiles.end() || q->runs == 0 || p.runs == 0) continue;
      auto moved = [&](const char* figure, std::string was, std::string is) {
        moves.push_back({now.level, p.profile, figure, std::move(was), std::move(is)});
      };
      // The standard error of a difference between two shares, taken as if both sides had the same
      // win rate. With 12 and then 6 wins out of 20 each, `pooled` is 0.45 and `error` about
      // 0.157.
      double pooled = static_cast<double>(q->wins + p.wins) / (q->runs + p.runs);
      double error = std::sqrt(pooled * (1.0 - pooled) * (1.0 / q->runs + 1.0 / p.runs));
      // The change must exceed two standard errors: in that example 0.30 stays under 0.31 and is
      // not reported. The floor of 0.05 matters when `error` is tiny, as when all runs on both
      // sides won and it is 0.
      if (std::fabs(p.winRate - q->winRate) > std::max(0.05, 2.0 * error)) {
        moved("win rate", Percent(q->winRate), Percent(p.winRate));
      }
      // A median time means something only with wins on both sides. From 40 s, a change of 2 s or
      // more is reported.
      if (q->wins > 0 && p.wins > 0 && std::fabs(p.secondsMedian - q->secondsMedian) >= 0.05 * q->secondsMedian) {
        moved("time to finish", Fixed(q->secondsMedian, 1) + " s", Fixed(p.secondsMedian, 1) + " s");
      }
      // A negative median stands for no tile reached and is left out.
      if (q->tileMedian >= 0 && p.tileMedian >= 0 && std::fabs(p.tileMedian - q->tileMedian) >= 1.0) {
        moved("score tile", Fixed(q->tileMedian, 1), Fixed(p.tileMedian, 1));
      }
      // Compares which cause leads, not how often it struck, so a changed count alone is no move.
      // An empty text stands for no losses, so gaining a first loss or shedding the last one is
      // reported.
      std::string lossBefore = q->losses.empty() ? "" : q->losses.front().kind + q->losses.front().name;
      std::string lossAfter = p.losses.empty() ? "" : p.losses.front().kind + p.losses.front().name;
      if (lossBefore != lossAfter) moved("first loss", LossText(*q), LossText(p));
    }
  }
  return moves;
}

}  // namespace playtest
