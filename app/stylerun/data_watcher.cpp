#include "app/stylerun/data_watcher.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <string_view>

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

// One folder of the scan, open as `folder` (closed here), whose entries are named `prefix`
// followed by their names. Entries are looked at by their names in the open folder, not by
// their whole paths, so the system does not walk the folders above each file again.
void DataWatcher::ScanFolder(int folder, const std::string& prefix, std::map<std::string, Stamp>& stamps) {
  DIR* dir = fdopendir(folder);
  if (!dir) {
    close(folder);
    return;
  }
  while (const dirent* entry = readdir(dir)) {
    std::string_view name = entry->d_name;
    if (name == "." || name == "..") continue;
    bool data = name.ends_with(".json");
    bool folderType = entry->d_type == DT_DIR;
    if (entry->d_type == DT_UNKNOWN) {
      struct stat own;
      folderType = fstatat(dirfd(dir), entry->d_name, &own, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(own.st_mode);
    }
    if (data) {
      // Followed, as a link to a data file is that file.
      struct stat info;
      if (fstatat(dirfd(dir), entry->d_name, &info, 0) == 0 && (S_ISREG(info.st_mode) || S_ISDIR(info.st_mode))) {
        Stamp stamp;
        stamp.modified = std::chrono::seconds(info.st_mtim.tv_sec) + std::chrono::nanoseconds(info.st_mtim.tv_nsec);
        stamp.size = S_ISREG(info.st_mode) ? static_cast<std::uintmax_t>(info.st_size) : 0;
        stamps.emplace(prefix + entry->d_name, stamp);
      }  // else gone since the listing: reported as removed
    }
    if (!folderType) continue;  // links to folders are not walked into
    int inner = openat(dirfd(dir), entry->d_name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (inner >= 0) ScanFolder(inner, prefix + entry->d_name + "/", stamps);  // unreadable: skipped
  }
  closedir(dir);
}

std::map<std::string, DataWatcher::Stamp> DataWatcher::Scan() const {
  std::map<std::string, Stamp> stamps;
  // The files the database lists (folders named like data files too, which it reports),
  // with one stat each: the scan runs twice a second while the game plays.
  int root = open(root_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (root >= 0) ScanFolder(root, "", stamps);
  return stamps;
}

}  // namespace app
