// Recording the bot's runs of the shipped game, as `stylerun --headless --autoplay --record`
// does, for the replay tests: the file, and where each frame's records end in it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/stylerun/autoplay_bot.h"
#include "app/stylerun/fresh_player.h"
#include "app/stylerun/game_session.h"
#include "app/stylerun/run_recorder.h"
#include "support/temp_folder.h"

namespace test {

struct Recording {
  std::filesystem::path file;
  std::vector<uint64_t> frameEnds;  // bytes in the file after each frame: [k] after frame k + 1
  std::vector<std::string> lines;   // the bot's result lines
};

struct RecordSettings {
  int levels = 1;
  uint64_t seed = 1;
  int maxFrames = 60 * 600;                  // stops (and ends the recording) here at the latest
  std::function<float(int frame)> step = nullptr;  // the frame's time step; 1/60 s when empty
  int jobWorkers = -1;
  std::filesystem::path dataDir = STYLERUN_DATA_DIR;
  std::function<void(int frame)> afterFrame = nullptr;  // called after each recorded frame
};

inline Recording RecordBot(const TempFolder& folder, const std::string& name, const RecordSettings& s) {
  Recording r;
  r.file = folder / name;
  app::SessionSettings settings = FreshPlayer(folder, s.seed);
  settings.dataDir = s.dataDir;
  settings.jobWorkers = s.jobWorkers;
  settings.preferencesFile = folder / (name + ".preferences.json");
  auto start = app::ReadStartingPreferences(settings.preferencesFile, settings.startLevel);
  app::GameSession session(settings, nullptr, nullptr);
  if (!session.Booted()) return r;
  app::RunRecorder recorder(r.file, session, settings.dataDir, s.seed, std::move(start), app::RecordedBy::Bot);
  app::AutoplayBot bot(session.Driver(), session.Data(), s.levels, s.seed);
  bot.SetRecorder(&recorder);
  for (int frame = 0; frame < s.maxFrames && !bot.Done(); ++frame) {
    float dt = s.step ? s.step(frame) : 1.0f / 60.0f;
    bot.BeforeFrame(dt);
    session.Step(dt);
    recorder.AfterFrame(dt);
    r.frameEnds.push_back(recorder.BytesWritten());
    if (s.afterFrame) s.afterFrame(frame);
  }
  recorder.Finish();
  session.Quit();
  for (const app::LevelResult& result : bot.Results()) r.lines.push_back(result.Line());
  return r;
}

}  // namespace test
