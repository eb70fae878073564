#include "app/stylerun/mode_setup.h"

#include <future>

#include "app/stylerun/scratch_folder.h"
#include "engine/platform/background.h"
#include "engine/render/gl/gl_render_backend.h"

namespace app {

DisplayedGame StartWithDisplay(const engine::WindowSettings& window, const SessionSettings& settings,
                               std::unique_ptr<engine::AudioBackend> audio) {
  // Until the join, only the loader makes scene objects (opening a display makes none) and
  // only this thread calls the window layer and GL; the session is this thread's afterwards.
  // The future joins the loader on every way out, an exception included.
  std::future<std::unique_ptr<GameSession>> loading =
      engine::StartInBackground([&settings, audio = std::move(audio)]() mutable {
        return std::make_unique<GameSession>(settings, nullptr, std::move(audio));
      });
  DisplayedGame game;
  std::string why;
  std::unique_ptr<engine::GlRenderBackend> renderer;
  game.window = engine::Window::Open(window, &why);
  if (!game.window) {
    game.error = "cannot open a window: " + why;
  } else {
    engine::GlRenderSettings look;
    look.dataFolder = settings.dataDir;
    renderer = engine::GlRenderBackend::Create(look, &why);
    if (!renderer) game.error = "cannot draw: " + why;
  }
  std::unique_ptr<GameSession> session = loading.get();
  if (renderer) {
    session->UseRenderer(std::move(renderer));
    game.session = std::move(session);
  }
  return game;
}

}  // namespace app
