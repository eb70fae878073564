#include <cstdio>
#include <filesystem>

#include "app/stylerun/autoplay_bot.h"
#include "app/stylerun/game_modes.h"
#include "app/stylerun/game_session.h"
#include "app/stylerun/mode_setup.h"
#include "app/stylerun/reloader.h"
#include "app/stylerun/run_recorder.h"
#include "app/stylerun/scratch_folder.h"
#include "game/shared/shared_list.h"

namespace app {

int RunAutoplay(const Options& options, const std::filesystem::path& program) {
  // The bot's progress and analytics stay out of the player's own files unless asked for.
  ScratchFolder scratch;
  SessionSettings settings = SettingsFrom(options, program, &scratch);
  std::vector<StartingPreference> start = ReadStartingPreferences(settings.preferencesFile, settings.startLevel);
  GameSession session(settings, nullptr, nullptr);
  if (!ReportBoot(session)) return 1;
  std::unique_ptr<RunRecorder> recorder;
  if (!options.record.empty()) {
    recorder = OpenRecording(options.record, session, settings, std::move(start), RecordedBy::Bot);
    if (!recorder) return 1;
  }

  int levels = options.levels;
  if (levels == 0) {
    auto* set = session.Data().Find<SharedList<engine::Object>>("levels/levelSet");
    levels = set ? set->Count() : 1;
  }
  AutoplayBot bot(session.Driver(), session.Data(), levels, options.seed);
  bot.SetReporters(stdout, stderr);
  bot.SetRecorder(recorder.get());
  std::fprintf(stderr, "autoplay: %d level%s, seed %llu\n", levels, levels == 1 ? "" : "s",
               static_cast<unsigned long long>(options.seed));
  const long long frameLimit = static_cast<long long>(levels) * static_cast<long long>((AutoplayBot::LEVEL_TIME_LIMIT + 60) * 60);
  long long frames = 0;
  std::unique_ptr<Reloader> reloader;
  if (options.watch) reloader = std::make_unique<Reloader>(session, settings.dataDir);
  while (!bot.Done() && frames++ < frameLimit) {
    if (reloader) reloader->BeforeFrame(FIXED_FRAME_TIME);
    bot.BeforeFrame(FIXED_FRAME_TIME);
    session.Step(FIXED_FRAME_TIME);
    if (recorder) recorder->AfterFrame(FIXED_FRAME_TIME);
  }
  if (recorder) recorder->Finish();
  session.Quit();
  if (!bot.Done()) {
    std::fprintf(stderr, "autoplay: stopped after %lld frames with %zu of %d levels played\n", frames,
                 bot.Results().size(), levels);
    return 1;
  }
  // A level the bot gave up on did not finish: the run has not shown that the game can be played.
  int unfinished = 0;
  for (const LevelResult& result : bot.Results()) unfinished += result.result == "timeout";
  if (unfinished > 0) {
    std::fprintf(stderr, "autoplay: %d of %d level%s did not finish within %.0f s of game time\n", unfinished, levels,
                 levels == 1 ? "" : "s", AutoplayBot::LEVEL_TIME_LIMIT);
    return 1;
  }
  return 0;
}

}  // namespace app
