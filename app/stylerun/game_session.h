// GameSession: one run of the game: the data folder loaded, the engine's modules in place,
// the boot scene instantiated; the level loop then runs from data. The window, the bot and
// the screenshot path all drive a session the same way, one frame at a time.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/data/asset_database.h"
#include "engine/data/data_source.h"
#include "engine/setup/engine_setup.h"
#include "engine/frame/frame_driver.h"

namespace app {

struct SessionSettings {
  std::filesystem::path dataDir;
  std::filesystem::path preferencesFile;  // empty: the user's data folder
  engine::AnalyticsSettings analytics;
  int startLevel = 0;                     // 1-based; 0: where the player left off
  uint64_t seed = 1;
  bool debugView = false;                 // the debug view shows from the first frame
  int jobWorkers = -1;                    // -1: one per spare core
};

class GameSession {
 public:
  static constexpr const char* BOOT_SCENE = "scenes/boot";

  // Loads the data folder and boots; Problems() says why when Booted() is false.
  GameSession(SessionSettings settings, std::unique_ptr<engine::RenderBackend> renderer,
              std::unique_ptr<engine::AudioBackend> audio);
  ~GameSession();

  bool Booted() const { return booted_; }
  // Data problems (each "FILE: JSON-PATH: message") and boot failures.
  const std::vector<std::string>& Problems() const { return problems_; }

  // Draws with `renderer` from the next frame on, for a display opened after the session.
  void UseRenderer(std::unique_ptr<engine::RenderBackend> renderer);

  void Step(float seconds) { driver_.Step(seconds); }
  // Tells the components that the game quits and saves what is to be saved.
  void Quit();

  // The debug view: the boot scene's frame-rate display, top left.
  void ShowDebugView(bool shown);
  bool DebugViewShown();

  engine::FrameDriver& Driver() { return driver_; }
  engine::AssetDatabase& Data() { return db_; }

  // The data folder: the one given, else data/ next to the program (or up to four folders
  // above it, for a build tree), else data/ in the working folder.
  static std::filesystem::path FindDataDir(const std::string& given, const std::filesystem::path& program);

 private:
  std::unique_ptr<engine::DirectorySource> source_;
  engine::AssetDatabase db_;  // outlives the driver: the scene's objects refer to its assets
  engine::FrameDriver driver_;
  std::vector<std::string> problems_;
  bool booted_ = false;
};

}  // namespace app
