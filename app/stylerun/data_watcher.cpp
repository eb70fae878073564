#include "app/stylerun/data_watcher.h"

#include <sys/stat.h>

#include <chrono>
#include <system_error>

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
  // The files the database lists (folders named like data files too, which it reports),
  // with one stat each: the scan runs twice a second while the game plays.
  std::error_code ec;
  std::string prefix = root_.native();
  if (!prefix.empty() && prefix.back() != '/') prefix += '/';
  for (auto it = fs::recursive_directory_iterator(root_, fs::directory_options::skip_permission_denied, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    const std::string& path = it->path().native();
    if (!path.ends_with(".json") || path.size() <= prefix.size()) continue;
    struct stat info;
    if (::stat(path.c_str(), &info) != 0) continue;  // gone since the listing: reported as removed
    if (!S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode)) continue;
    Stamp stamp;
    stamp.modified = std::chrono::seconds(info.st_mtim.tv_sec) + std::chrono::nanoseconds(info.st_mtim.tv_nsec);
    stamp.size = S_ISREG(info.st_mode) ? static_cast<std::uintmax_t>(info.st_size) : 0;
    stamps.emplace(path.substr(prefix.size()), stamp);
  }
  return stamps;
}

}  // namespace app
