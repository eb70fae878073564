#include "app/stylerun/scratch_folder.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "engine/core/log.h"

namespace app {

namespace {

std::string Quoted(const std::filesystem::path& p) {
  // Appended rather than '"' + string: GCC 12 warns falsely (-Wrestrict) on that form when optimising.
  std::string quoted(1, '"');
  quoted += p.string();
  quoted += '"';
  return quoted;
}

// mkdtemp's six random characters after the prefix: the test folders and anything else that
// only starts the same way are not ours.
bool IsScratchName(const std::string& name) {
  std::string prefix = ScratchFolder::PREFIX;
  return name.size() == prefix.size() + 6 && name.rfind(prefix, 0) == 0;
}

bool RunIsGone(const std::filesystem::path& folder, const struct stat& info) {
  std::ifstream in(folder / ScratchFolder::PID_FILE);
  long pid = 0;
  if (in >> pid && pid > 0) return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
  auto age = std::chrono::system_clock::now() - std::chrono::system_clock::from_time_t(info.st_mtime);
  return age > std::chrono::seconds(ScratchFolder::STALE_WITHOUT_PID_SECONDS);
}

// Makes a scratch folder in `place` holding this run's pid; empty, with `why`, when it cannot.
std::filesystem::path MakeIn(const std::filesystem::path& place, std::string& why) {
  std::string pattern = (place / (std::string(ScratchFolder::PREFIX) + "XXXXXX")).string();
  // mkdtemp makes the folder with owner-only rights and a name no one else can take.
  if (!::mkdtemp(pattern.data())) {
    why = std::strerror(errno);
    return {};
  }
  std::filesystem::path folder = pattern;
  std::ofstream pid(folder / ScratchFolder::PID_FILE);
  pid << ::getpid() << "\n";
  pid.close();
  if (!pid) {
    why = "cannot write in it";
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    return {};
  }
  return folder;
}

}  // namespace

std::vector<std::filesystem::path> ScratchFolder::Places() {
  std::vector<std::filesystem::path> places;
  const char* tmpdir = std::getenv("TMPDIR");
  if (tmpdir && *tmpdir) places.emplace_back(tmpdir);
  for (const char* place : {"/tmp", "/var/tmp"}) {
    if (places.empty() || places.front() != place) places.emplace_back(place);
  }
  return places;
}

int ScratchFolder::RemoveStale(const std::filesystem::path& place) {
  int removed = 0;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(place, ec)) {
    std::filesystem::path folder = entry.path();
    struct stat info {};
    // Only this user's real folders: never through a link, never another user's.
    if (!IsScratchName(folder.filename().string()) || ::lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) ||
        info.st_uid != ::getuid() || !RunIsGone(folder, info)) {
      continue;
    }
    std::error_code removeError;
    std::filesystem::remove_all(folder, removeError);
    if (!removeError) ++removed;
  }
  return removed;
}

ScratchFolder::ScratchFolder() : ScratchFolder(Places()) {}

ScratchFolder::ScratchFolder(const std::vector<std::filesystem::path>& places) {
  std::string failures;
  for (const std::filesystem::path& place : places) {
    RemoveStale(place);
    std::string why;
    path_ = MakeIn(place, why);
    if (!path_.empty()) break;
    failures += (failures.empty() ? "" : "; ") + Quoted(place) + ": " + why;
  }
  if (path_.empty()) {
    std::fprintf(stderr, "stylerun: cannot make a scratch folder for this run's files (%s); set TMPDIR to a writable folder\n",
                 failures.c_str());
    std::exit(EXIT_NO_SCRATCH_FOLDER);
  }
  if (!failures.empty()) engine::Log::Warning("stylerun: no scratch folder in " + failures + "; using " + Quoted(path_));
}

ScratchFolder::~ScratchFolder() {
  std::error_code ec;
  if (!path_.empty()) std::filesystem::remove_all(path_, ec);
}

}  // namespace app
