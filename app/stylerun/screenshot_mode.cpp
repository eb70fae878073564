/*
 * Lets the bot play the game in an offscreen window for options.frames steps of fixed length, then
 * saves the picture. It returns 0 once the file is written, and 1 when the display, the boot or
 * the save fails.
 */
#include <cstdio>

#include "app/stylerun/autoplay_bot.h"
#include "app/stylerun/game_modes.h"
#include "app/stylerun/game_session.h"
#include "app/stylerun/mode_setup.h"
#include "app/stylerun/scratch_folder.h"
#include "engine/setup/screen_size.h"
#include "engine/sdl/window.h"

namespace app {

int RunScreenshot(const Options& options, const std::filesystem::path& program) {
  // Declared first so that the folder outlives the game that keeps its files there.
  ScratchFolder scratch;
  SessionSettings settings = SettingsFrom(options, program, &scratch);
  DisplayedGame game = StartWithDisplay({.offscreen = true}, settings, nullptr);
  if (!game.session) {
    std::fprintf(stderr, "stylerun: offscreen, %s\n", game.error.c_str());
    return 1;
  }
  GameSession& session = *game.session;
  engine::Window& window = *game.window;
  if (!ReportBoot(session)) return 1;
  engine::ApplyScreenSize(session.Driver().GetServices(), window.GetLetterbox());
  // The bot plays, so the picture is of a level in play, not of a runner waiting to start.
  AutoplayBot bot(session.Driver(), session.Data(), 1, options.seed);
  for (int frame = 0; frame < options.frames; ++frame) {
    window.PumpEvents();
    bot.BeforeFrame(FIXED_FRAME_TIME);
    session.Step(FIXED_FRAME_TIME);
    // The last frame is not presented before the save: with options.frames at 3, Present runs
    // after the first and second steps only.
    if (frame + 1 < options.frames) window.Present();
  }
  std::string error;
  bool saved = window.SaveScreenshot(options.screenshot, &error);
  session.Quit();
  if (!saved) {
    std::fprintf(stderr, "stylerun: cannot write the screenshot: %s\n", error.c_str());
    return 1;
  }
  std::fprintf(stderr, "wrote %s after %d frames\n", options.screenshot.c_str(), options.frames);
  return 0;
}

}  // namespace app
