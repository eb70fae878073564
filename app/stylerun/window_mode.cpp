/*
 * Plays the game in a window from start-up to quit. The session and its window are started
 * together, then each pass of one loop pumps events, feeds them to the game, steps it by the
 * measured time and presents the picture. An optional recorder and an optional reloader hook into
 * that loop on either side of the step. Start-up failures return 1 before the loop is entered, and
 * a quit request is what ends it.
 */
#include <chrono>
#include <cstdio>

#include "app/stylerun/game_modes.h"
#include "app/stylerun/game_session.h"
#include "app/stylerun/input_feed.h"
#include "app/stylerun/mode_setup.h"
#include "app/stylerun/reloader.h"
#include "app/stylerun/run_recorder.h"
#include "engine/sdl/sdl_audio_backend.h"
#include "engine/setup/screen_size.h"
#include "engine/sdl/window.h"

namespace app {

int RunWindowed(const Options& options, const std::filesystem::path& program) {
  SessionSettings settings = SettingsFrom(options, program, nullptr);
  // Read before the game starts, so a recording opens with the preferences as the file held them
  // at that point.
  std::vector<StartingPreference> start = ReadStartingPreferences(settings.preferencesFile, settings.startLevel);
  DisplayedGame game = StartWithDisplay(engine::WindowSettings{}, settings, std::make_unique<engine::SdlAudioBackend>());
  if (!game.session) {
    std::fprintf(stderr, "stylerun: %s\n", game.error.c_str());
    if (!game.window) std::fprintf(stderr, "(without a display, try --headless --autoplay)\n");
    return 1;
  }
  GameSession& session = *game.session;
  engine::Window& window = *game.window;
  if (!ReportBoot(session)) return 1;
  engine::Services& services = session.Driver().GetServices();
  engine::ApplyScreenSize(services, window.GetLetterbox());
  std::unique_ptr<RunRecorder> recorder;
  if (!options.record.empty()) {
    recorder = OpenRecording(options.record, session, settings, std::move(start), RecordedBy::Player);
    if (!recorder) return 1;
  }
  InputFeed feed(services, recorder.get());
  std::unique_ptr<Reloader> reloader;
  if (options.watch) reloader = std::make_unique<Reloader>(session, settings.dataDir);

  using Clock = std::chrono::steady_clock;
  auto last = Clock::now();
  for (;;) {
    const engine::WindowEvents& events = window.PumpEvents();
    if (events.quitRequested) break;
    if (events.resized) engine::ApplyScreenSize(services, window.GetLetterbox());
    feed.Feed(events);
    if (events.debugToggled) session.ShowDebugView(!session.DebugViewShown());
    auto now = Clock::now();
    // A long stall (a dragged window, a debugger) is one slow frame, not a leap of seconds.
    float dt = std::min(std::chrono::duration<float>(now - last).count(), 0.1f);
    // Taken before the frame's work, so the time spent stepping and presenting counts towards the
    // next dt.
    last = now;
    if (reloader) reloader->BeforeFrame(dt);
    session.Step(dt);
    // The recorder gets the same clamped dt as the step: after a stall of 2.5 seconds both see
    // 0.1.
    if (recorder) recorder->AfterFrame(dt);
    window.Present();
  }
  if (recorder) recorder->Finish();
  session.Quit();
  return 0;
}

}  // namespace app
