#include <chrono>
#include <cstdio>

#include "app/stylerun/game_modes.h"
#include "app/stylerun/game_session.h"
#include "app/stylerun/mode_setup.h"
#include "app/stylerun/reloader.h"
#include "app/stylerun/run_recorder.h"
#include "engine/sdl/sdl_audio_backend.h"
#include "engine/input/mouse_touch_source.h"
#include "engine/input/platform_touch_source.h"
#include "engine/input/touch_input.h"
#include "engine/ui/interface_system.h"
#include "engine/setup/screen_size.h"
#include "engine/sdl/window.h"

namespace app {

namespace {

// Hands one pump of window events to the touch layer and the interface layer.
class InputFeed {
 public:
  InputFeed(engine::Services& services, RunRecorder* recorder)
      : recorder_(recorder),
        input_(services.Get<engine::TouchInput>()),
        ui_(services.Get<engine::InterfaceSystem>()),
        mouse_(input_.AddSource<engine::MouseTouchSource>()),
        fingers_(input_.AddSource<engine::PlatformTouchSource>()) {}

  void Feed(const engine::WindowEvents& events) {
    const engine::MouseState& m = events.mouse;
    // The mouse is the finger on a desktop: steering sees a held left button as a touch.
    mouse_.Update(m.position, m.leftDown && (m.inGameArea || !m.leftPressed));
    if (m.leftPressed && m.inGameArea) PointerDown(m.position);
    if (m.leftReleased) PointerUp(m.position);
    for (const engine::FingerEvent& f : events.fingers) {
      int id = static_cast<int>(f.fingerId);
      switch (f.phase) {
        case engine::FingerPhase::Down:
          fingers_.FingerDown(id, f.position);
          PointerDown(f.position);
          break;
        case engine::FingerPhase::Move:
          fingers_.FingerMotion(id, f.position);
          break;
        case engine::FingerPhase::Up:
          fingers_.FingerUp(id, f.position);
          PointerUp(f.position);
          break;
      }
    }
  }

 private:
  // Presses on the interface act at once, outside the touch layer: a recording keeps them.
  void PointerDown(engine::Vec2 position) {
    if (recorder_) recorder_->PointerDown(position);
    ui_.PointerDown(position);
  }
  void PointerUp(engine::Vec2 position) {
    if (recorder_) recorder_->PointerUp(position);
    ui_.PointerUp(position);
  }

  RunRecorder* recorder_;
  engine::TouchInput& input_;
  engine::InterfaceSystem& ui_;
  engine::MouseTouchSource& mouse_;
  engine::PlatformTouchSource& fingers_;
};

}  // namespace

int RunWindowed(const Options& options, const std::filesystem::path& program) {
  SessionSettings settings = SettingsFrom(options, program, nullptr);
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
    last = now;
    if (reloader) reloader->BeforeFrame(dt);
    session.Step(dt);
    if (recorder) recorder->AfterFrame(dt);
    window.Present();
  }
  if (recorder) recorder->Finish();
  session.Quit();
  return 0;
}

}  // namespace app
