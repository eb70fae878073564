#include "app/stylerun/game_session.h"

#include "engine/core/log.h"
#include "engine/data/template.h"
#include "engine/platform/preferences.h"
#include "engine/render/render_system.h"
#include "game/levels/level_set_check.h"
#include "game/utility/frame_rate_counter.h"

namespace app {

namespace fs = std::filesystem;

namespace {

// Joined apart from the constructor: inlined there, the join is what GCC 12 warns falsely
// about (-Warray-bounds) when optimising.
[[gnu::noinline]] std::string MissingBootScene(const char* scene) {
  return std::string("cannot boot: the boot scene \"") + scene + "\" is missing or broken";
}

}  // namespace

fs::path GameSession::FindDataDir(const std::string& given, const fs::path& program) {
  if (!given.empty()) return given;
  std::error_code ec;
  auto hasBoot = [&](const fs::path& dir) { return fs::is_regular_file(dir / "scenes" / "boot.json", ec); };
  fs::path dir = fs::absolute(program, ec).parent_path();
  for (int up = 0; up < 5 && !dir.empty(); ++up) {
    if (hasBoot(dir / "data")) return dir / "data";
    dir = dir.parent_path();
  }
  return fs::current_path(ec) / "data";
}

GameSession::GameSession(SessionSettings settings, std::unique_ptr<engine::RenderBackend> renderer,
                         std::unique_ptr<engine::AudioBackend> audio) {
  engine::EngineSetup setup;
  setup.preferencesFile = settings.preferencesFile;
  setup.analytics = settings.analytics;
  setup.renderer = std::move(renderer);
  setup.audio = std::move(audio);
  setup.seed = settings.seed;
  setup.jobWorkers = settings.jobWorkers;
  engine::AddEngineModules(driver_, std::move(setup));

  std::error_code ec;
  if (!fs::is_directory(settings.dataDir, ec)) {
    problems_.push_back("no data folder at " + settings.dataDir.string() + "; give one with --data DIR");
    return;
  }
  source_ = std::make_unique<engine::DirectorySource>(settings.dataDir.string());
  for (const engine::DataError& e : db_.Load(*source_)) problems_.push_back(e.Format());
  // A level set the level loop cannot play is refused here as `stylerun-data validate` refuses it.
  std::vector<engine::DataError> unplayable = Verdane::LevelManager::CheckLevelSets(db_);
  for (const engine::DataError& e : unplayable) problems_.push_back(e.Format());
  if (!unplayable.empty()) {
    problems_.emplace_back("cannot boot: the level set cannot be played");
    return;
  }
  auto* boot = db_.Find<engine::Template>(BOOT_SCENE);
  if (!boot || !boot->IsValid()) {
    problems_.push_back(MissingBootScene(BOOT_SCENE));
    return;
  }
  if (settings.startLevel > 0) {
    // Where the level loop reads the index to play; the level manager's start asks for it.
    // The player's level number goes with it, so the label reads the level started at.
    auto& prefs = driver_.GetServices().Get<engine::Preferences>();
    prefs.SetInt("LevelIndex", settings.startLevel - 1);
    prefs.SetInt("LevelIndexPlayed", settings.startLevel);
  }
  boot->Instantiate(driver_.GetScene());
  booted_ = true;
  if (settings.debugView) ShowDebugView(true);
}

GameSession::~GameSession() = default;

void GameSession::UseRenderer(std::unique_ptr<engine::RenderBackend> renderer) {
  driver_.GetServices().Get<engine::RenderSystem>().SetBackend(std::move(renderer));
}

void GameSession::Quit() {
  driver_.Quit();
  driver_.GetServices().Get<engine::Preferences>().Save();
}

namespace {

// The frame-rate display waits, inactive, in the boot scene's interface.
engine::GameObject* DebugView(const engine::Scene& scene) {
  auto* counter = scene.FindObjectOfType<Verdane::Utility::FrameRateCounter>(true);
  return counter ? &counter->GetGameObject() : nullptr;
}

}  // namespace

void GameSession::ShowDebugView(bool shown) {
  if (engine::GameObject* view = DebugView(driver_.GetScene())) view->SetActive(shown);
}

bool GameSession::DebugViewShown() {
  const engine::GameObject* view = DebugView(driver_.GetScene());
  return view && view->ActiveSelf();
}

}  // namespace app
