#include "app/stylerun/mode_setup.h"

#include "app/stylerun/scratch_folder.h"
#include "engine/render/gl/gl_render_backend.h"

namespace app {

SessionSettings SettingsFrom(const Options& options, const std::filesystem::path& program,
                             const ScratchFolder* scratch) {
  SessionSettings settings;
  settings.dataDir = GameSession::FindDataDir(options.dataDir, program);
  settings.preferencesFile = options.preferences;
  if (scratch) {
    if (options.preferences.empty()) settings.preferencesFile = scratch->Path() / "preferences.json";
    settings.analytics.eventLog = scratch->Path() / "analytics.jsonl";
  }
  settings.startLevel = options.level;
  settings.seed = options.seed;
  return settings;
}

std::unique_ptr<engine::RenderBackend> CreateRenderer(const std::filesystem::path& dataDir, std::string& error) {
  engine::GlRenderSettings look;
  look.dataFolder = dataDir;
  return engine::GlRenderBackend::Create(look, &error);
}

}  // namespace app
