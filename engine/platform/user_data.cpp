/*
 * Looks the folder up in the environment on every call and creates nothing; a relative
 * XDG_DATA_HOME is passed over like an unset one.
 */
#include "engine/platform/user_data.h"

#include <cstdlib>

namespace engine {

std::filesystem::path UserDataFolder() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && *xdg == '/') return std::filesystem::path(xdg) / "stylerun";
  const char* home = std::getenv("HOME");
  if (home && *home) return std::filesystem::path(home) / ".local" / "share" / "stylerun";
  return std::filesystem::current_path() / "stylerun-data";
}

}  // namespace engine
