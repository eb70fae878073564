/*
 * Plays one level with the autoplay bot and carries the outcome as a RunRecord. PlayRun takes over
 * the log sink, opens a session on the plan's scratch directory and steps bot, game and observer
 * frame by frame; the bot's result and the observer's findings then fill the record. Profiles and
 * RunSeed supply the limits and the seeds for such runs. ToJson and FromJson are a pair whose keys
 * must stay in step, since the record crosses a process boundary as text.
 */
#include "app/stylerun_data/playtest_run.h"

#include <system_error>

#include "app/stylerun/autoplay_bot.h"
#include "app/stylerun/game_session.h"
#include "app/stylerun/session_setup.h"
#include "app/stylerun_data/playtest_observer.h"
#include "engine/core/log.h"
#include "engine/types/json.h"

namespace playtest {

namespace {

// The game's error lines a record keeps; the rest are counted in the worker's stderr only.
constexpr std::size_t ERRORS_KEPT = 5;

// The arithmetic wraps at 64 bits and each step can be undone, so two different inputs give two
// different outputs.
uint64_t SplitMix(uint64_t x) {
  x += 0x9e3779b97f4a7c15ull;
  x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
  x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
  return x ^ (x >> 31);
}

// The bot's defaults are the middle profile; the others are a quicker and a clumsier hand.
std::vector<Profile> MakeProfiles() {
  // Limits not set here keep the defaults of PlayerLimits.
  Profile sharp{"sharp", {}};
  sharp.limits.reactionFramesMin = 0;
  sharp.limits.reactionFramesMax = 1;
  sharp.limits.aimNoise = 0.05f;
  sharp.limits.lateTapChance = 0.05f;
  sharp.limits.lateTapFramesMax = 2;
  sharp.limits.missChance = 0.1f;
  Profile casual{"casual", {}};
  casual.limits.reactionFramesMin = 3;
  casual.limits.reactionFramesMax = 6;
  casual.limits.aimNoise = 0.25f;
  Profile sloppy{"sloppy", {}};
  sloppy.limits.reactionFramesMin = 8;
  sloppy.limits.reactionFramesMax = 14;
  sloppy.limits.aimNoise = 0.5f;
  sloppy.limits.aimFrames = 20;
  sloppy.limits.lateTapChance = 0.35f;
  sloppy.limits.lateTapFramesMax = 10;
  sloppy.limits.missChance = 0.5f;
  // The position is the profile's number in plans, records and RunSeed, so reordering changes what
  // stored numbers mean and which seeds the runs get.
  return {sharp, casual, sloppy};
}

// A missing key falls back to an empty string or 0 instead of failing the record.
Feature FeatureFrom(const engine::Json& j) {
  return {j.value("kind", std::string()), j.value("name", std::string()), j.value("distance", 0.0)};
}

}  // namespace

const std::vector<Profile>& Profiles() {
  static const std::vector<Profile> profiles = MakeProfiles();
  return profiles;
}

// Mixing between the steps keeps the order of the numbers significant. A plain xor would give
// level 1, profile 2 the same value as level 2, profile 1, both 3.
uint64_t RunSeed(uint64_t seed, int level, int profile, int run) {
  uint64_t x = SplitMix(seed);
  x = SplitMix(x ^ static_cast<uint64_t>(level));
  x = SplitMix(x ^ static_cast<uint64_t>(profile));
  return SplitMix(x ^ static_cast<uint64_t>(run));
}

RunRecord PlayRun(const RunPlan& plan) {
  RunRecord record;
  record.level = plan.level;
  record.profile = plan.profile;
  record.run = plan.run;
  record.seed = plan.seed;
  // The game's errors belong to the record; its warnings would only break up the progress bar.
  engine::Log::Sink previous = engine::Log::SetSink([&record](engine::LogLevel level, std::string_view message) {
    // The sink writes into the local `record`, so it must be replaced before this function
    // returns.
    if (level == engine::LogLevel::Error && record.errors.size() < ERRORS_KEPT) record.errors.emplace_back(message);
  });
  std::error_code ec;
  // The error_code form does not throw, so a failure here cannot skip the restoring of the sink.
  std::filesystem::create_directories(plan.scratchDir, ec);
  {
    // The inner block destroys the session before its scratch directory is removed, and while the
    // sink still collects errors.
    app::SessionSettings settings;
    settings.dataDir = plan.dataDir;
    settings.preferencesFile = plan.scratchDir / "preferences.json";
    settings.analytics.eventLog = plan.scratchDir / "analytics.jsonl";
    settings.startLevel = plan.level;
    settings.seed = plan.seed;
    settings.jobWorkers = 0;  // a run is one core's work: the runs themselves fill the machine
    app::GameSession session(settings, nullptr, nullptr);
    if (!session.Booted()) {
      record.result = "error";
      for (const std::string& p : session.Problems()) {
        if (record.errors.size() < ERRORS_KEPT) record.errors.push_back(p);
      }
    } else {
      // `plan.profile` must be a valid index into Profiles().
      app::AutoplayBot bot(session.Driver(), session.Data(), 1, plan.seed, Profiles()[plan.profile].limits);
      RunObserver observer(session.Driver(), session.Data());
      // Stops a run whose bot does not finish by itself. A LEVEL_TIME_LIMIT of 100, for example,
      // would allow (100 + 60) * 60 = 9600 frames.
      const long long frameLimit = static_cast<long long>((app::AutoplayBot::LEVEL_TIME_LIMIT + 60) * 60);
      for (long long frame = 0; !bot.Done() && frame < frameLimit; ++frame) {
        // The bot acts before the step so that its input counts in this frame; the observer looks
        // afterwards, at the frame's outcome.
        bot.BeforeFrame(app::FIXED_FRAME_TIME);
        session.Step(app::FIXED_FRAME_TIME);
        observer.AfterFrame();
      }
      session.Quit();
      if (bot.Results().empty()) {
        // The bot's figures then keep their defaults, such as tile -1, but the observer still
        // fills in its part below.
        record.result = "timeout";
      } else {
        const app::LevelResult& r = bot.Results().front();
        record.result = r.result;
        record.seconds = r.seconds;
        record.energy = r.energy;
        record.tile = r.tile;
        record.multiplier = r.multiplier;
        record.enemiesBeaten = r.enemiesBeaten;
      }
      observer.Finish(record);
    }
  }
  std::filesystem::remove_all(plan.scratchDir, ec);
  engine::Log::SetSink(std::move(previous));
  return record;
}

engine::Json ToJson(const Feature& f) { return {{"kind", f.kind}, {"name", f.name}, {"distance", f.distance}}; }

engine::Json ToJson(const RunRecord& r) {
  engine::Json features = engine::Json::array();
  for (const Feature& f : r.features) features.push_back(ToJson(f));
  return {{"level", r.level},       {"profile", r.profile},   {"run", r.run},
          {"seed", r.seed},         {"result", r.result},     {"seconds", r.seconds},
          {"distance", r.distance}, {"energy", r.energy},     {"tile", r.tile},
          {"multiplier", r.multiplier}, {"enemiesBeaten", r.enemiesBeaten}, {"energyAt", r.energyAt},
          {"cause", ToJson(r.cause)}, {"features", features}, {"errors", r.errors}};
}

bool FromJson(const engine::Json& j, RunRecord& r) {
  // Turns away other JSON early; any other missing key makes `at` throw below.
  if (!j.is_object() || !j.contains("result") || !j.contains("energyAt")) return false;
  // A failure part-way leaves `r` half filled, so the caller must discard it, as Collect does.
  try {
    r.level = j.at("level").get<int>();
    r.profile = j.at("profile").get<int>();
    r.run = j.at("run").get<int>();
    r.seed = j.at("seed").get<uint64_t>();
    r.result = j.at("result").get<std::string>();
    r.seconds = j.at("seconds").get<double>();
    r.distance = j.at("distance").get<double>();
    r.energy = j.at("energy").get<float>();
    r.tile = j.at("tile").get<int>();
    r.multiplier = j.at("multiplier").get<int>();
    r.enemiesBeaten = j.at("enemiesBeaten").get<int>();
    r.energyAt = j.at("energyAt").get<std::vector<float>>();
    r.cause = FeatureFrom(j.at("cause"));
    // The loop appends, so features already in `r` would otherwise stay in front.
    r.features.clear();
    for (const engine::Json& f : j.at("features")) r.features.push_back(FeatureFrom(f));
    r.errors = j.at("errors").get<std::vector<std::string>>();
  } catch (const engine::Json::exception&) {
    return false;
  }
  return true;
}

}  // namespace playtest
