/*
 * Turns the command line into session settings and prints what went wrong during a boot.
 */
#include "app/stylerun/session_setup.h"

#include <cstdio>
#include <cstdlib>

#include "app/stylerun/scratch_folder.h"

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
  // Comes after the scratch block so that a log file named on the command line wins over the
  // scratch one.
  if (!options.events.empty()) settings.analytics.eventLog = options.events;
  const char* collector = std::getenv("STYLERUN_COLLECTOR");
  // The command line beats the environment variable. getenv gives null when the variable is unset,
  // and a string must not be assigned from null.
  settings.analytics.collectorUrl = !options.collector.empty() ? options.collector : collector ? collector : "";
  settings.startLevel = options.level;
  settings.seed = options.seed;
  settings.debugView = options.debug;
  return settings;
}

bool ReportBoot(const GameSession& session) {
  for (const std::string& problem : session.Problems()) std::fprintf(stderr, "%s\n", problem.c_str());
  return session.Booted();
}

}  // namespace app
