// WebStorage: keeps one file of the page's in-memory file system in the browser's local
// storage, whose text outlives the page. Restore, before anything reads the file, writes the
// stored text to it (no stored text: no file, a first run); Store, after each save of the
// file (Preferences::OnSaved), keeps the new text. A browser that refuses its storage
// (private windows, a full quota) is reported once, and the game plays on without it.
//
//   WebStorage storage("stylerun/preferences.json", "/home/web_user/stylerun/preferences.json");
//   storage.Restore();
//   ... prefs.OnSaved([&](const std::string& text) { storage.Store(text); });
#pragma once

#include <filesystem>
#include <string>
#include <utility>

namespace engine {

class WebStorage {
 public:
  WebStorage(std::string key, std::filesystem::path file) : key_(std::move(key)), file_(std::move(file)) {}

  // True when there was stored text and it is now the file's.
  bool Restore();
  void Store(const std::string& text);

 private:
  void Refused(const char* what);

  std::string key_;
  std::filesystem::path file_;
  bool refusedOnce_ = false;
};

}  // namespace engine
