// stylerun in a browser: the game on the page's canvas (#canvas), played with touches or the
// mouse, its sound through the browser from the first touch on, its progress in the
// browser's local storage, its data from the page's /data folder (which the page writes
// before main runs). One frame each animation frame, in the desktop window's order: events,
// the screen size when it changed, input, the step. "?autoplay=1&seed=N" has the bot play
// on the canvas instead (several steps a refresh, one of them drawn), printing the desktop's
// lines to the console (page_options.h), and ends the program with the desktop's exit code.
// "?replay=/replays/NAME" checks a replay the page carries as the desktop's
// `--headless --replay` does: no canvas, the same last line and exit code.
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <limits>
#include <memory>
#include <string>

#include "app/stylerun/autoplay_run.h"
#include "app/stylerun/game_session.h"
#include "app/stylerun/input_feed.h"
#include "app/stylerun/page_options.h"
#include "app/stylerun/run_replayer.h"
#include "app/stylerun/scratch_folder.h"
#include "app/stylerun/session_setup.h"
#include "engine/core/log.h"
#include "engine/platform/preferences.h"
#include "engine/platform/user_data.h"
#include "engine/render/gated_render_backend.h"
#include "engine/render/gl/gl_render_backend.h"
#include "engine/setup/screen_size.h"
#include "engine/web/web_audio_backend.h"
#include "engine/web/web_canvas.h"
#include "engine/web/web_storage.h"
#include "game/levels/level_save_manager.h"
#include "game/runner/runner_controller.h"

namespace {

constexpr const char* CANVAS = "#canvas";
constexpr const char* PREFERENCES_KEY = "stylerun/preferences.json";
// Baked on the desktop by `stylerun-data font-atlas`; the page writes it with the data.
constexpr const char* FONT_ATLAS = "/fonts/game.fontatlas";
// A frame that comes late (a background tab, a stall) is one slow frame, not a leap of seconds.
constexpr double LONGEST_FRAME_SECONDS = 0.1;
// The bot plays this many fixed steps each refresh and draws the first: with a software
// rasteriser a drawn step can take longer than a refresh, and the bot's lines depend on the
// steps, not on the pictures.
constexpr int BOT_STEPS_PER_REFRESH = 8;
// The frames whose work bench/web_bench.mjs reads: two seconds' worth at 60 a second.
constexpr int TIMED_FRAMES = 120;
// A replay's frames each animation frame: a second of recorded play, so the page stays
// responsive while a run of minutes takes seconds.
constexpr int REPLAY_FRAMES_PER_CALL = 60;

// Everything the frames use. main returns into the browser's loop and never comes back, so
// this lives on the heap for the page's lifetime.
struct WebGame {
  std::unique_ptr<engine::WebCanvas> canvas;
  std::unique_ptr<app::ScratchFolder> scratch;  // the bot's: out of the player's progress
  std::unique_ptr<engine::WebStorage> storage;  // the player's progress; none for the bot
  std::unique_ptr<app::GameSession> session;
  std::unique_ptr<app::InputFeed> feed;         // none for the bot
  std::unique_ptr<app::AutoplayRun> autoplay;
  engine::GatedRenderBackend* drawing = nullptr;  // the bot's: draws one step a refresh
  std::unique_ptr<app::ReplayReader> replay;
  std::unique_ptr<app::RunReplayer> replayer;
  double lastMilliseconds = 0.0;
  // The milliseconds the last TIMED_FRAMES frames' work took, oldest overwritten first.
  std::array<double, TIMED_FRAMES> frameWork{};
  int framesTimed = 0;
  bool firstFrameTold = false;
};

WebGame* game = nullptr;

// The page hides its progress bar and notes the time (docs/web.md).
EM_JS(void, TellFirstFrame, (), {
  if (typeof window.stylerunFirstFrame === 'function') window.stylerunFirstFrame();
});

void AfterFrame() {
  if (game->firstFrameTold) return;
  game->firstFrameTold = true;
  TellFirstFrame();
}

void PlayFrame() {
  app::GameSession& session = *game->session;
  const engine::WindowEvents& events = game->canvas->PumpEvents();
  engine::Services& services = session.Driver().GetServices();
  if (events.resized) engine::ApplyScreenSize(services, game->canvas->GetLetterbox());
  if (game->autoplay) {
    if (game->autoplay->Going()) {
      for (int step = 0; step < BOT_STEPS_PER_REFRESH && game->autoplay->Going(); ++step) {
        game->drawing->SetOpen(step == 0);
        game->autoplay->BeforeFrame();
        session.Step(app::FIXED_FRAME_TIME);
      }
      AfterFrame();
      return;
    }
    session.Quit();
    // The desktop's exit code, for the page's Module.onExit (a browser test waits for it).
    emscripten_force_exit(game->autoplay->Finish());
    return;
  }
  game->feed->Feed(events);
  double now = emscripten_get_now();
  double seconds = std::min((now - game->lastMilliseconds) / 1000.0, LONGEST_FRAME_SECONDS);
  game->lastMilliseconds = now;
  session.Step(static_cast<float>(seconds));
  AfterFrame();
}

// The frame's own work, from its events to its GL calls; the browser draws them afterwards,
// out of this time. Two clock reads a frame.
void Frame() {
  double start = emscripten_get_now();
  PlayFrame();
  game->frameWork[game->framesTimed++ % TIMED_FRAMES] = emscripten_get_now() - start;
}

// A page that goes to the background may never come back (a phone closes it unasked): the
// progress is saved then, as the desktop saves when the window closes.
int OnVisibility(int, const EmscriptenVisibilityChangeEvent* event, void*) {
  if (event->hidden && game && game->session) game->session->Driver().GetServices().Get<engine::Preferences>().Save();
  return EM_FALSE;
}

const RunnerController* ActiveRunner() {
  if (!game || !game->session) return nullptr;
  return game->session->Driver().GetScene().FindObjectOfType<RunnerController>();
}

void ReplayFrames() {
  for (int i = 0; i < REPLAY_FRAMES_PER_CALL; ++i) {
    if (!game->replayer->StepFrame()) {
      game->session->Quit();
      // The desktop's exit code, for the page's Module.onExit.
      emscripten_force_exit(app::ReportReplay(game->replayer->Outcome()));
      return;
    }
  }
}

// The desktop's headless replay, with the frames spread over animation frames.
void StartReplay(const app::Options& options) {
  app::ReplayOutcome refused;
  std::string warnings;
  std::optional<app::ReplayReader> reader =
      app::OpenReplay(options.replay, options.dataDir, options.replayAnyway, refused, warnings);
  if (!reader) emscripten_force_exit(app::ReportReplay(refused));
  if (!warnings.empty()) std::fprintf(stderr, "replay: %s\n", warnings.c_str());
  game->replay = std::make_unique<app::ReplayReader>(std::move(*reader));
  // The replay's preferences and analytics are its own, never the player's.
  game->scratch = std::make_unique<app::ScratchFolder>();
  app::SessionSettings settings = app::ReplaySessionSettings(game->replay->Header(), options.dataDir, *game->scratch);
  settings.jobWorkers = 0;
  game->session = std::make_unique<app::GameSession>(settings, nullptr, nullptr);
  if (!app::ReportBoot(*game->session)) emscripten_force_exit(1);
  game->replayer = std::make_unique<app::RunReplayer>(*game->session, *game->replay);
  emscripten_set_main_loop(&ReplayFrames, 0, 1);
}

}  // namespace

// Reads for the browser harness (tests/web/game_checks.mjs), as Module._stylerun_debug_...():
// nothing calls them in play. The active runner's steered side offset (NaN without one) and
// its phase (RunnerController::Phase; -1 without one); the player's level number (0 before
// the level loop has read it). For bench/web_bench.mjs, the mean milliseconds of the last
// TIMED_FRAMES frames' work (NaN before there were that many).
extern "C" {
EMSCRIPTEN_KEEPALIVE float stylerun_debug_runner_side() {
  const RunnerController* runner = ActiveRunner();
  return runner ? runner->CurrentSidePos().x : std::numeric_limits<float>::quiet_NaN();
}
EMSCRIPTEN_KEEPALIVE int stylerun_debug_runner_phase() {
  const RunnerController* runner = ActiveRunner();
  return runner ? static_cast<int>(runner->CurrentPhase()) : -1;
}
EMSCRIPTEN_KEEPALIVE int stylerun_debug_level() {
  if (!game || !game->session) return 0;
  const auto* saves = game->session->Driver().GetScene().FindObjectOfType<Verdane::LevelManager::LevelSaveManager>();
  return saves && saves->levelsPlayed ? saves->levelsPlayed->GetValue() : 0;
}
EMSCRIPTEN_KEEPALIVE double stylerun_debug_frame_work_ms() {
  if (!game || game->framesTimed < TIMED_FRAMES) return std::numeric_limits<double>::quiet_NaN();
  double total = 0.0;
  for (double ms : game->frameWork) total += ms;
  return total / TIMED_FRAMES;
}
}

int main() {
  std::string error;
  std::optional<app::Options> options = app::OptionsFromQuery(emscripten_run_script_string("location.search"), error);
  if (!options) {
    std::fprintf(stderr, "stylerun: %s\n", error.c_str());
    return 2;
  }
  if (!options->verbose) engine::Log::SetMinimumLevel(engine::LogLevel::Warning);
  game = new WebGame();
  if (!options->replay.empty()) {
    StartReplay(*options);
    return 0;
  }
  if (options->autoplay) game->scratch = std::make_unique<app::ScratchFolder>();
  app::SessionSettings settings = app::SettingsFrom(*options, app::PAGE_DATA_DIR, game->scratch.get());
  settings.jobWorkers = 0;  // no threads on the page
  if (!game->scratch) {
    settings.preferencesFile = engine::UserDataFolder() / engine::Preferences::FILE_NAME;
    game->storage = std::make_unique<engine::WebStorage>(PREFERENCES_KEY, settings.preferencesFile);
    game->storage->Restore();
  }

  game->canvas = engine::WebCanvas::Open(CANVAS, &error);
  if (!game->canvas) {
    std::fprintf(stderr, "stylerun: %s\n", error.c_str());
    return 1;
  }
  engine::GlRenderSettings look;
  look.dataFolder = settings.dataDir;
  look.bakedFontFile = FONT_ATLAS;
  std::unique_ptr<engine::GlRenderBackend> renderer = engine::GlRenderBackend::Create(look, &error);
  if (!renderer) {
    std::fprintf(stderr, "stylerun: cannot draw: %s\n", error.c_str());
    return 1;
  }
  auto audio = std::make_unique<engine::WebAudioBackend>();
  engine::WebAudioBackend& sound = *audio;
  game->canvas->OnGesture([&sound] { sound.OnGesture(); });
  std::unique_ptr<engine::RenderBackend> backend = std::move(renderer);
  if (options->autoplay) {
    auto gated = std::make_unique<engine::GatedRenderBackend>(std::move(backend));
    game->drawing = gated.get();
    backend = std::move(gated);
  }
  game->session = std::make_unique<app::GameSession>(settings, std::move(backend), std::move(audio));
  if (!app::ReportBoot(*game->session)) return 1;
  engine::Services& services = game->session->Driver().GetServices();
  engine::ApplyScreenSize(services, game->canvas->GetLetterbox());
  if (game->storage) {
    services.Get<engine::Preferences>().OnSaved(
        [storage = game->storage.get()](const std::string& text) { storage->Store(text); });
  }
  if (options->autoplay) {
    game->autoplay = std::make_unique<app::AutoplayRun>(*game->session, options->levels, options->seed, nullptr);
  } else {
    game->feed = std::make_unique<app::InputFeed>(services, nullptr);
  }
  emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, &OnVisibility);
  game->lastMilliseconds = emscripten_get_now();
  emscripten_set_main_loop(&Frame, 0, 1);
  return 0;
}
