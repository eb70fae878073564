/*
 * Plays a replay file through the game and returns a code for the result. RunReplay opens the
 * replay first and builds the session from its header; a RunReplayer then steps the frames, either
 * straight through without a display or under Watch, which shows them in a window. Finished and
 * refused replays both go through ReportReplay, while a failed start or a closed window returns 1.
 */
#include <chrono>
#include <cstdio>
#include <thread>

#include "app/stylerun/game_modes.h"
#include "app/stylerun/game_session.h"
#include "app/stylerun/mode_setup.h"
#include "app/stylerun/run_replayer.h"
#include "app/stylerun/scratch_folder.h"
#include "engine/sdl/sdl_audio_backend.h"
#include "engine/setup/screen_size.h"
#include "engine/sdl/window.h"

namespace app {

namespace {

// The replay at the pace it was recorded, for a person to watch. Closing the window stops it
// before its end, which is not a match to the end.
int Watch(GameSession& session, engine::Window& window, ReplayReader& reader) {
  engine::Services& services = session.Driver().GetServices();
  engine::ApplyScreenSize(services, window.GetLetterbox());
  RunReplayer replayer(session, reader);
  using Clock = std::chrono::steady_clock;
  auto due = Clock::now();
  for (;;) {
    const engine::WindowEvents& events = window.PumpEvents();
    if (events.quitRequested) {
      std::fprintf(stderr, "replay: stopped by the viewer after %llu frames, %llu states matched\n",
                   static_cast<unsigned long long>(replayer.Outcome().frames),
                   static_cast<unsigned long long>(replayer.Outcome().statesChecked));
      return 1;
    }
    if (events.resized) {
      engine::ApplyScreenSize(services, window.GetLetterbox());
      // Comes after ApplyScreenSize, so the recorded size has the last word over the viewer's
      // resize.
      replayer.ApplyRecordedScreenSize();
    }
    uint64_t before = replayer.Outcome().frames;
    if (!replayer.StepFrame()) break;
    window.Present();
    // A step that added no frame is not waited for.
    if (replayer.Outcome().frames > before) {
      // Counts from the previous due time, not from now, so work is absorbed into the wait: a 16
      // ms frame that took 5 ms sleeps 11. When late, sleep_until returns at once until the pace
      // is caught up. The unscaled time keeps the game's time scale out of it.
      due += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(session.Driver().Clock().UnscaledDeltaTime()));
      std::this_thread::sleep_until(due);
    }
  }
  return ReportReplay(replayer.Outcome());
}

}  // namespace

int RunReplay(const Options& options, const std::filesystem::path& program) {
  std::filesystem::path dataDir = GameSession::FindDataDir(options.dataDir, program);
  ReplayOutcome refused;
  std::string warnings;
  std::optional<ReplayReader> reader = OpenReplay(options.replay, dataDir, options.replayAnyway, refused, warnings);
  if (!reader) return ReportReplay(refused);
  if (!warnings.empty()) std::fprintf(stderr, "replay: %s\n", warnings.c_str());
  // The replay's preferences and analytics are its own, never the player's.
  ScratchFolder scratch;
  // The scratch folder is declared before either session, so it is destroyed after them.
  SessionSettings settings = ReplaySessionSettings(reader->Header(), dataDir, scratch);
  if (!options.headless) {
    DisplayedGame game = StartWithDisplay(engine::WindowSettings{}, settings, std::make_unique<engine::SdlAudioBackend>());
    if (!game.session) {
      std::fprintf(stderr, "stylerun: %s\n(without a display, replay with --headless)\n", game.error.c_str());
      return 1;
    }
    if (!ReportBoot(*game.session)) return 1;
    int code = Watch(*game.session, *game.window, *reader);
    // The code is kept in a variable so that the session quits before returning, whether the
    // replay matched or was stopped.
    game.session->Quit();
    return code;
  }
  GameSession session(settings, nullptr, nullptr);
  if (!ReportBoot(session)) return 1;
  RunReplayer replayer(session, *reader);
  const ReplayOutcome& outcome = replayer.Run();
  session.Quit();
  return ReportReplay(outcome);
}

}  // namespace app
