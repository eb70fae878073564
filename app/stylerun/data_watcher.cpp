#include "app/stylerun/data_watcher.h"

#include <system_error>

#include "engine/data/data_source.h"

namespace app {

namespace fs = std::filesystem;

DataWatcher::DataWatcher(fs::path root) : root_(std::move(root)), files_(Scan()) {}

std::vector<std::string> DataWatcher::Advance(float seconds) {
  sinceCheck_ += seconds;
  if (sinceCheck_ < POLL_INTERVAL) return {};
  return CheckNow();
}

std::vector<std::string> DataWatcher::CheckNow() {
  sinceCheck_ = 0.0f;
  std::map<std::string, Stamp> now = Scan();
  std::vector<std::string> changed;
  auto was = files_.begin();
  auto is = now.begin();
  // Both maps are sorted by path: one walk finds the changed, added and removed files.
  while (was != files_.end() || is != now.end()) {
    if (is == now.end() || (was != files_.end() && was->first < is->first)) {
      changed.push_back((was++)->first);
    } else if (was == files_.end() || is->first < was->first) {
      changed.push_back((is++)->first);
    } else {
      if (!(was->second == is->second)) changed.push_back(is->first);
      ++was;
      ++is;
    }
  }
  files_ = std::move(now);
  return changed;
}

std::map<std::string, DataWatcher::Stamp> DataWatcher::Scan() const {
  std::map<std::string, Stamp> stamps;
  // The files the database reads, listed the way it lists them.
  for (const std::string& file : engine::DirectorySource(root_.string()).List()) {
    std::error_code ec;
    fs::path path = root_ / file;
    Stamp stamp;
    stamp.modified = fs::last_write_time(path, ec);
    if (ec) continue;  // gone since the listing: reported as removed
    stamp.size = fs::is_regular_file(path, ec) ? fs::file_size(path, ec) : 0;
    stamps[file] = stamp;
  }
  return stamps;
}

}  // namespace app
