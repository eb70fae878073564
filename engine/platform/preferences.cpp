#include "engine/platform/preferences.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <limits>
#include <sstream>

#include "engine/core/log.h"
#include "engine/data/json.h"
#include "engine/platform/user_data.h"

namespace engine {

namespace {

std::string Quoted(const std::filesystem::path& p) {
  std::string text = "\"";
  text += p.string();
  text += '"';
  return text;
}

bool WriteAll(int fd, const std::string& text) {
  std::size_t written = 0;
  while (written < text.size()) {
    ssize_t n = ::write(fd, text.data() + written, text.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    written += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

Preferences::Preferences() : Preferences(UserDataFolder() / FILE_NAME) {}

Preferences::Preferences(std::filesystem::path file) : file_(std::move(file)) { Load(); }

void Preferences::Load() {
  values_.clear();
  dirty_ = false;
  std::ifstream in(file_, std::ios::binary);
  if (!in) {
    Log::Warning("Preferences: no file " + Quoted(file_) + " yet; starting with none");
    return;
  }
  std::stringstream text;
  text << in.rdbuf();
  Json json = Json::parse(text.str(), nullptr, false);
  std::string problem;
  if (json.is_discarded()) {
    problem = "it is not JSON";
  } else if (!json.is_object()) {
    problem = "it is not a JSON object";
  } else {
    for (const auto& [key, value] : json.items()) {
      bool integer = value.is_number_integer() &&
                     value.get<int64_t>() >= std::numeric_limits<int>::min() &&
                     value.get<int64_t>() <= std::numeric_limits<int>::max();
      if (!integer) {
        problem = "the value of \"" + key + "\" is not an integer";
        break;
      }
      values_.emplace(key, value.get<int>());
    }
  }
  if (!problem.empty()) {
    values_.clear();
    Log::Warning("Preferences: ignoring " + Quoted(file_) + ": " + problem + "; starting with none");
  }
}

int Preferences::GetInt(std::string_view key, int defaultValue) const {
  auto it = values_.find(key);
  return it == values_.end() ? defaultValue : it->second;
}

void Preferences::SetInt(std::string_view key, int value) {
  auto it = values_.find(key);
  if (it == values_.end()) {
    values_.emplace(std::string(key), value);
  } else if (it->second != value) {
    it->second = value;
  } else {
    return;
  }
  dirty_ = true;
}

bool Preferences::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void Preferences::DeleteKey(std::string_view key) {
  auto it = values_.find(key);
  if (it == values_.end()) return;
  values_.erase(it);
  dirty_ = true;
}

bool Preferences::Save() {
  if (!dirty_) return true;
  std::error_code ec;
  std::filesystem::path folder = file_.parent_path();
  if (!folder.empty()) std::filesystem::create_directories(folder, ec);
  Json json = Json::object();
  for (const auto& [key, value] : values_) json[key] = value;
  std::string text = json.dump(2) + "\n";

  std::filesystem::path temp = file_;
  temp += ".tmp";
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  bool ok = fd >= 0 && WriteAll(fd, text) && ::fsync(fd) == 0;
  int error = errno;
  if (fd >= 0 && ::close(fd) != 0 && ok) {
    ok = false;
    error = errno;
  }
  if (ok && std::rename(temp.c_str(), file_.c_str()) != 0) {
    ok = false;
    error = errno;
  }
  if (!ok) {
    std::filesystem::remove(temp, ec);
    Log::Error("Preferences: could not save " + Quoted(file_) + ": " + std::strerror(error));
    return false;
  }
  // The rename itself reaches the disk with the folder's entry.
  int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  dirty_ = false;
  return true;
}

}  // namespace engine
