// Preferences: the player's integer settings by key, kept in one JSON file. Saving writes a
// temporary file beside it, flushes it to the disk and renames it over the old one, so a
// crash or power loss leaves the old file or the new one, never a broken one. A missing or
// unreadable file reads as empty (with one warning naming it) and is left as it is until the
// next save. Nothing is written until Save: the game saves at each level change, and the
// driver saves at shutdown.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "engine/frame/engine_module.h"

namespace engine {

class Preferences final : public EngineModule {
 public:
  static constexpr const char* FILE_NAME = "preferences.json";

  // The file in the user's data folder unless one is given (the command line's choice).
  Preferences();
  explicit Preferences(std::filesystem::path file);

  const std::filesystem::path& File() const { return file_; }

  int GetInt(std::string_view key, int defaultValue = 0) const;
  void SetInt(std::string_view key, int value);
  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);

  // Writes the values when they changed since the last load or save; false (with an error
  // logged) when the file could not be written, in which case the old file stays.
  bool Save();
  void Shutdown() override { Save(); }

 private:
  void Load();

  std::filesystem::path file_;
  std::map<std::string, int, std::less<>> values_;
  bool dirty_ = false;
};

}  // namespace engine
