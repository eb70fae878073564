// stylerun: the game. With a window it is played with the mouse (or a finger); without one
// it plays itself (--autoplay) or renders screenshots (--screenshot).
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/stylerun/game_modes.h"
#include "app/stylerun/options.h"
#include "engine/core/log.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  std::optional<app::Options> options = app::ParseOptions(args, error);
  if (!options) {
    std::fprintf(stderr, "stylerun: %s\n\n%s", error.c_str(), app::Usage());
    return 2;
  }
  if (options->help) {
    std::fputs(app::Usage(), stdout);
    return 0;
  }
  if (!options->verbose) engine::Log::SetMinimumLevel(engine::LogLevel::Warning);
  std::filesystem::path program = argv[0];
  if (!options->replay.empty()) return app::RunReplay(*options, program);
  if (options->autoplay) return app::RunAutoplay(*options, program);
  if (!options->screenshot.empty()) return app::RunScreenshot(*options, program);
  return app::RunWindowed(*options, program);
}
