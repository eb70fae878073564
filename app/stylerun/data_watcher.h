// DataWatcher: notices the data files a designer changes while the game runs, by polling
// each file's modification time and size on the main thread (every half second of the
// time it is given, or at once when asked), with no thread and no platform watch.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace app {

class DataWatcher {
 public:
  static constexpr float POLL_INTERVAL = 0.5f;

  // Takes the folder's files as they are now; only later changes are reported.
  explicit DataWatcher(std::filesystem::path root);

  // Counts `seconds` on and checks once a poll interval has gone by; the files changed,
  // added or removed since the last check (data-folder paths, sorted), else none.
  std::vector<std::string> Advance(float seconds);
  std::vector<std::string> CheckNow();

 private:
  struct Stamp {
    std::chrono::nanoseconds modified{0};  // since the epoch
    std::uintmax_t size = 0;
    bool operator==(const Stamp&) const = default;
  };
  std::map<std::string, Stamp> Scan() const;
  static void ScanFolder(int folder, const std::string& prefix, std::map<std::string, Stamp>& stamps);

  std::filesystem::path root_;
  std::map<std::string, Stamp> files_;
  float sinceCheck_ = 0.0f;
};

}  // namespace app
