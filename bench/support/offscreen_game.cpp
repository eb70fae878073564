/*
 * Brings up a game session, with an offscreen window when a width is given and without one
 * otherwise, and steps it until the level-loaded event fires. After that, Frame() advances it by
 * one fixed step at a time. Any failure on the way ends the constructor with an exception.
 */
#include "support/offscreen_game.h"

#include <GLES3/gl3.h>

#include <stdexcept>

#include "app/stylerun/mode_setup.h"
#include "app/stylerun/session_setup.h"
#include "engine/core/log.h"
#include "engine/setup/screen_size.h"
#include "game/shared/event_channel.h"

namespace bench {

OffscreenGame::OffscreenGame(int width, int height) {
  engine::Log::SetMinimumLevel(engine::LogLevel::Error);  // a fresh player each time: no news
  app::SessionSettings settings;
  settings.dataDir = STYLERUN_DATA_DIR;
  settings.preferencesFile = scratch.Path() / "preferences.json";
  settings.analytics.eventLog = scratch.Path() / "analytics.jsonl";
  settings.startLevel = 1;
  if (width > 0) {
    app::DisplayedGame game = app::StartWithDisplay({.offscreen = true, .width = width, .height = height}, settings, nullptr);
    if (!game.session) throw std::runtime_error(game.error);
    window = std::move(game.window);
    session = std::move(game.session);
  } else {
    session = std::make_unique<app::GameSession>(settings, nullptr, nullptr);
  }
  // When this throws, the destructor does not run, but the members built so far are destroyed in
  // reverse order: session, window, then scratch folder.
  if (!session->Booted()) throw std::runtime_error(session->Problems().front());
  if (window) engine::ApplyScreenSize(session->Driver().GetServices(), window->GetLetterbox());
  auto* loaded = session->Data().Find<EventChannel<>>("channels/onLevelLoaded");
  if (!loaded) throw std::runtime_error("no channels/onLevelLoaded in the data folder");
  bool inPlace = false;
  auto listening = loaded->AddListener([&inPlace] { inPlace = true; });
  // Ends on the step that raises the event, or after 60 steps, so a level that never loads cannot
  // hang the program.
  for (int i = 0; i < 60 && !inPlace; ++i) session->Step(app::FIXED_FRAME_TIME);
  // The listener refers to a local of this constructor, so it has to go before the constructor
  // returns.
  loaded->RemoveListener(listening);
  if (!inPlace) throw std::runtime_error("level 1 was not in place after 60 frames");
  // Waits for the GL work of the loading frames, so it does not spill into the first Frame().
  if (window) glFinish();
}

OffscreenGame::~OffscreenGame() { session.reset(); }  // the backend goes while its context is there

void OffscreenGame::Frame() {
  session->Step(app::FIXED_FRAME_TIME);
  if (window) glFinish();
}

}  // namespace bench
