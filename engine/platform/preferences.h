// Preferences: the player's integer settings by key, kept in one JSON file. Saving writes a
// temporary file beside it, flushes it to the disk and renames it over the old one, so a
// crash or power loss leaves the old file or the new one, never a broken one; a temporary
// file left by a save that was cut short is removed at the next load, never read. A missing
// file reads as empty (with one warning naming it). A damaged one (not JSON, not an object of
// integers, or over MAX_FILE_SIZE) reads as empty too, and is first moved aside as
// "<file>.damaged-<UTC time>" so the player's data is never lost; the newest
// MAX_DAMAGED_COPIES of these are kept. Something that is not a file where the file should be
// (a folder), or a damaged file that cannot be moved aside, is left alone and never saved
// over. Nothing is written until Save: the game saves at each level change, and the driver
// saves at shutdown.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/frame/engine_module.h"

namespace engine {

class Preferences final : public EngineModule {
 public:
  static constexpr const char* FILE_NAME = "preferences.json";
  static constexpr const char* TEMP_SUFFIX = ".tmp";
  static constexpr const char* DAMAGED_SUFFIX = ".damaged-";
  // A few dozen keys make a file of a few hundred bytes; one this large was not written by
  // the game, and reading it would only hold up the start.
  static constexpr std::uintmax_t MAX_FILE_SIZE = 1024 * 1024;
  static constexpr int MAX_DAMAGED_COPIES = 3;

  // The file in the user's data folder unless one is given (the command line's choice).
  Preferences();
  explicit Preferences(std::filesystem::path file);

  const std::filesystem::path& File() const { return file_; }

  int GetInt(std::string_view key, int defaultValue = 0) const;
  void SetInt(std::string_view key, int value);
  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);

  // Writes the values when they changed since the last load or save; false (with an error
  // logged) when the file could not be written or must not be replaced, in which case the
  // old file stays.
  bool Save();
  void Shutdown() override { Save(); }
  // Hears the whole text of every save that reached the file, once it is in place: where
  // files do not outlive the program (a web page's), the platform keeps a copy of its own.
  void OnSaved(std::function<void(const std::string& text)> listener) { saved_ = std::move(listener); }

 private:
  void Load();
  void RemoveStaleTemporary() const;
  void Parse(const std::string& text, std::string& problem);
  struct DamagedCopy {
    std::pair<std::string, int> order;  // the time in its name, then its number in that second
    std::filesystem::path path;
  };
  // Oldest first.
  std::vector<DamagedCopy> DamagedCopies() const;
  void KeepDamaged(const std::string& problem);
  std::filesystem::path TempFile() const;

  // An entry made ahead, so that the first value of a new key set in play (a new player's
  // first win) goes in without the heap; made again at each load and save, which run
  // between levels.
  void KeepSpareEntry();

  using Values = std::map<std::string, int, std::less<>>;
  std::filesystem::path file_;
  Values values_;
  Values::node_type spare_;
  bool dirty_ = false;
  // Why the file must not be replaced; empty when saving may replace it.
  std::string keepOut_;
  std::function<void(const std::string&)> saved_;
};

}  // namespace engine
