// The command line of the game.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
  std::string dataDir;        // empty: found next to the program or in the working folder
  std::string preferences;    // empty: the user's data folder
  std::string events;         // the analytics event log; empty: the user's data folder
  std::string collector;      // the analytics collector; empty: $STYLERUN_COLLECTOR, else none
  bool headless = false;      // no window: offscreen screenshots or the autoplay bot
  std::string screenshot;     // write a PNG of the last frame here
  int frames = 180;           // frames to run before the screenshot
  int level = 0;              // 1-based level to start at; 0: where the player left off
  bool autoplay = false;      // the bot plays
  int levels = 0;             // levels the bot plays; 0: all of them once
  uint64_t seed = 1;
  std::string record;         // write the run to this replay file
  std::string replay;         // play this replay file back and check it
  bool replayAnyway = false;  // play a replay of another build or data all the same
  bool verbose = false;       // the engine log's information lines too, not only warnings and errors
  bool debug = false;         // the debug view (the frame rate) from the start
  bool watch = false;         // re-read the data folder's changes while the game runs
  bool help = false;
};

// The options, or nullopt with `error` set for a bad command line.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);
const char* Usage();

}  // namespace app
