// Reloader: hot reload for designers. While the game runs (--watch), the data folder's
// changes are re-read into the loaded assets: tuning and other plain assets change in place
// (components read them each frame), and when a template the level in play uses changes,
// the level is rebuilt where it stands, at the same level index. A change that does not
// load leaves the old level playing, and its problems show on screen until it is fixed.
#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "app/stylerun/data_watcher.h"

namespace engine {
class Asset;
class GameObject;
}  // namespace engine

namespace app {

class GameSession;

class Reloader {
 public:
  // The boot scene's display of the problems: inactive until a change is refused.
  static constexpr const char* PROBLEM_DISPLAY = "Interface/Reload Problem";
  // Lines of problems on screen; the rest are counted.
  static constexpr int SHOWN_PROBLEMS = 6;

  // Watches `dataDir`, the folder the session loaded.
  Reloader(GameSession& session, std::filesystem::path dataDir);

  // Before each frame, with the frame's time: checks the folder once a poll interval has
  // gone by, and tells the game a rebuilt level is in place a frame after it was built,
  // once its components have started, as the level loader does.
  void BeforeFrame(float seconds);
  // Checks the folder at once and applies what changed.
  void CheckNow();

  // The problems of the refused change, "FILE: JSON-PATH: message" each; empty while the
  // last change applied.
  const std::vector<std::string>& Problems() const { return problems_; }
  // Levels rebuilt so far.
  int Reloads() const { return reloads_; }

 private:
  void Apply(const std::vector<std::string>& files);
  void ReloadLevel();
  void ShowProblems();

  GameSession& session_;
  DataWatcher watcher_;
  // Files changed since the last change that applied: a refused change is tried whole again.
  std::set<std::string> pending_;
  std::vector<std::string> problems_;
  bool announce_ = false;
  int reloads_ = 0;
};

}  // namespace app
