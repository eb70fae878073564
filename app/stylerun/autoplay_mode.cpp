/*
 * Plays levels with the bot, giving the session neither a renderer nor an audio backend. Once the
 * session has booted, it adds a recorder and a data reloader if asked for, then steps fixed-length
 * frames until the run stops. A failed boot or recording ends it with exit code 1.
 */
#include <cstdio>
#include <filesystem>

#include "app/stylerun/autoplay_run.h"
#include "app/stylerun/game_modes.h"
#include "app/stylerun/game_session.h"
#include "app/stylerun/reloader.h"
#include "app/stylerun/run_recorder.h"
#include "app/stylerun/scratch_folder.h"
#include "app/stylerun/session_setup.h"

namespace app {

int RunAutoplay(const Options& options, const std::filesystem::path& program) {
  // The bot's progress and analytics stay out of the player's own files unless asked for.
  ScratchFolder scratch;
  SessionSettings settings = SettingsFrom(options, program, &scratch);
  // Read before the session is built, because its constructor sets the level preferences when a
  // start level is given.
  std::vector<StartingPreference> start = ReadStartingPreferences(settings.preferencesFile, settings.startLevel);
  GameSession session(settings, nullptr, nullptr);
  if (!ReportBoot(session)) return 1;
  std::unique_ptr<RunRecorder> recorder;
  if (!options.record.empty()) {
    recorder = OpenRecording(options.record, session, settings, std::move(start), RecordedBy::Bot);
    if (!recorder) return 1;
  }

  AutoplayRun run(session, options.levels, options.seed, recorder.get());
  std::unique_ptr<Reloader> reloader;
  if (options.watch) reloader = std::make_unique<Reloader>(session, settings.dataDir);
  while (run.Going()) {
    if (reloader) reloader->BeforeFrame(FIXED_FRAME_TIME);
    // The bot places its finger before the step, so that this frame plays with it.
    run.BeforeFrame();
    session.Step(FIXED_FRAME_TIME);
    if (recorder) recorder->AfterFrame(FIXED_FRAME_TIME);
  }
  if (recorder) recorder->Finish();
  session.Quit();
  return run.Finish();
}

}  // namespace app
