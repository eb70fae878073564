#include "engine/platform/preferences.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>
#include <limits>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/platform/user_data.h"
#include "engine/types/json.h"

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

// Reads the file's events straight into the values: a document tree of the file's object
// would find each key among all the keys before it, which grows with the square of the keys.
class ValuesReader {
 public:
  using Values = std::map<std::string, int, std::less<>>;
  ValuesReader(Values& values, std::string& problem) : values_(values), problem_(problem) {}

  bool null() { return Refuse(); }
  bool boolean(bool) { return Refuse(); }
  bool number_integer(Json::number_integer_t value) {
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) return Refuse();
    return Store(static_cast<int>(value));
  }
  bool number_unsigned(Json::number_unsigned_t value) {
    if (value > static_cast<Json::number_unsigned_t>(std::numeric_limits<int>::max())) return Refuse();
    return Store(static_cast<int>(value));
  }
  bool number_float(Json::number_float_t, const Json::string_t&) { return Refuse(); }
  bool string(Json::string_t&) { return Refuse(); }
  bool binary(Json::binary_t&) { return Refuse(); }
  bool start_object(std::size_t) { return depth_++ == 0 ? true : Refuse(); }
  bool key(Json::string_t& key) {
    key_ = std::move(key);
    return true;
  }
  bool end_object() {
    --depth_;
    return true;
  }
  bool start_array(std::size_t) { return Refuse(); }
  bool end_array() { return true; }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) {
    problem_ = "it is not JSON";
    return false;
  }

 private:
  bool Store(int value) {
    if (depth_ != 1) return Refuse();
    // The game writes its keys in order, so the hint makes each insertion constant time.
    values_.insert_or_assign(values_.end(), key_, value);
    return true;
  }
  bool Refuse() {
    problem_ = depth_ == 0 ? "it is not a JSON object" : "the value of \"" + key_ + "\" is not an integer";
    return false;
  }

  Values& values_;
  std::string& problem_;
  int depth_ = 0;
  std::string key_;
};

std::string UtcStamp() {
  std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
  return text;
}

// A damaged copy's place in time from the tail of its name: the stamp, then the number
// that tells apart copies made in the same second (none is the first).
std::pair<std::string, int> CopyOrder(const std::string& tail) {
  std::size_t dash = tail.find('-');
  if (dash == std::string::npos) return {tail, 1};
  return {tail.substr(0, dash), std::atoi(tail.c_str() + dash + 1)};
}

}  // namespace

Preferences::Preferences() : Preferences(UserDataFolder() / FILE_NAME) {}

Preferences::Preferences(std::filesystem::path file) : file_(std::move(file)) { Load(); }

std::filesystem::path Preferences::TempFile() const {
  std::filesystem::path temp = file_;
  temp += TEMP_SUFFIX;
  return temp;
}

void Preferences::KeepSpareEntry() {
  if (!spare_.empty()) return;
  // Room for the game's longest keys ("IsEveryLevelPlayed", a level set's "...Played").
  constexpr std::size_t KEY_ROOM = 32;
  Values one;
  one.emplace(std::string(), 0);
  spare_ = one.extract(one.begin());
  spare_.key().reserve(KEY_ROOM);
}

void Preferences::Load() {
  KeepSpareEntry();
  values_.clear();
  dirty_ = false;
  keepOut_.clear();
  RemoveStaleTemporary();
  std::error_code ec;
  std::filesystem::file_status status = std::filesystem::status(file_, ec);
  if (!std::filesystem::exists(status)) {
    Log::Info("Preferences: no file " + Quoted(file_) + " yet; starting with none");
    return;
  }
  if (!std::filesystem::is_regular_file(status)) {
    keepOut_ = std::filesystem::is_directory(status) ? "it is a folder, not a file" : "it is not a regular file";
    Log::Warning("Preferences: " + Quoted(file_) + ": " + keepOut_ + "; starting with none and leaving it as it is");
    return;
  }
  std::uintmax_t size = std::filesystem::file_size(file_, ec);
  if (!ec && size > MAX_FILE_SIZE) {
    KeepDamaged("it is " + std::to_string(size) + " bytes, over the limit of " + std::to_string(MAX_FILE_SIZE));
    return;
  }
  std::ifstream in(file_, std::ios::binary);
  if (!in) {
    keepOut_ = std::string("it cannot be read: ") + std::strerror(errno);
    Log::Warning("Preferences: " + Quoted(file_) + ": " + keepOut_ + "; starting with none and leaving it as it is");
    return;
  }
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string problem;
  Parse(text, problem);
  if (!problem.empty()) KeepDamaged(problem);
}

void Preferences::Parse(const std::string& text, std::string& problem) {
  ValuesReader reader(values_, problem);
  if (!Json::sax_parse(text, &reader) && problem.empty()) problem = "it is not JSON";
  if (!problem.empty()) values_.clear();
}

void Preferences::RemoveStaleTemporary() const {
  std::filesystem::path temp = TempFile();
  // Only a plain file of that name is ours; a save holds its lock until the rename, so a
  // file nobody holds was left by a save that did not finish.
  int fd = ::open(temp.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return;
  struct stat info {};
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
      ::unlink(temp.c_str()) == 0) {
    Log::Info("Preferences: removed " + Quoted(temp) + ", left by a save that did not finish");
  }
  ::close(fd);
}

std::vector<Preferences::DamagedCopy> Preferences::DamagedCopies() const {
  std::filesystem::path folder = file_.parent_path();
  if (folder.empty()) folder = ".";
  std::string prefix = file_.filename().string() + DAMAGED_SUFFIX;
  std::vector<DamagedCopy> copies;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    std::string name = entry.path().filename().string();
    if (name.rfind(prefix, 0) != 0 || !entry.is_regular_file(ec)) continue;
    copies.push_back({CopyOrder(name.substr(prefix.size())), entry.path()});
  }
  std::sort(copies.begin(), copies.end(), [](const DamagedCopy& a, const DamagedCopy& b) { return a.order < b.order; });
  return copies;
}

void Preferences::KeepDamaged(const std::string& problem) {
  std::vector<DamagedCopy> copies = DamagedCopies();
  std::string stamp = UtcStamp();
  // Copies made in the same second take the next number, even after older ones were removed.
  int number = 0;
  for (const DamagedCopy& copy : copies) {
    if (copy.order.first == stamp) number = std::max(number, copy.order.second);
  }
  std::filesystem::path copy = file_.string() + DAMAGED_SUFFIX + stamp;
  if (number > 0) copy += "-" + std::to_string(number + 1);
  if (std::rename(file_.c_str(), copy.c_str()) != 0) {
    keepOut_ = "it is damaged and could not be kept aside";
    Log::Error("Preferences: ignoring " + Quoted(file_) + ": " + problem + "; could not keep it as " + Quoted(copy) +
               " (" + std::strerror(errno) + "), so it is left as it is and not saved over; starting with none");
    return;
  }
  Log::Warning("Preferences: ignoring " + Quoted(file_) + ": " + problem + "; kept it as " + Quoted(copy) +
               "; starting with none");
  // The new copy is kept whatever the clock says; the oldest of the others go.
  std::size_t others = static_cast<std::size_t>(MAX_DAMAGED_COPIES - 1);
  std::error_code ec;
  for (std::size_t i = 0; i + others < copies.size(); ++i) std::filesystem::remove(copies[i].path, ec);
}

int Preferences::GetInt(std::string_view key, int defaultValue) const {
  auto it = values_.find(key);
  return it == values_.end() ? defaultValue : it->second;
}

void Preferences::SetInt(std::string_view key, int value) {
  auto it = values_.find(key);
  if (it == values_.end() && !spare_.empty()) {
    spare_.key().assign(key);
    spare_.mapped() = value;
    values_.insert(std::move(spare_));
  } else if (it == values_.end()) {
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
  KeepSpareEntry();
  if (!dirty_) return true;
  if (!keepOut_.empty()) {
    Log::Error("Preferences: could not save " + Quoted(file_) + ": " + keepOut_);
    return false;
  }
  std::error_code ec;
  std::filesystem::path folder = file_.parent_path();
  if (!folder.empty()) std::filesystem::create_directories(folder, ec);
  // Written key by key, in the map's order: the same text a JSON library gives at an indent
  // of two, without its search for each key among those before it.
  std::string text = "{";
  const char* separator = "\n  ";
  for (const auto& [key, value] : values_) {
    text += separator;
    separator = ",\n  ";
    text += Json(key).dump(-1, ' ', false, Json::error_handler_t::replace);
    text += ": ";
    text += std::to_string(value);
  }
  text += values_.empty() ? "}\n" : "\n}\n";

  std::filesystem::path temp = TempFile();
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  // The lock, held until the file is in place, tells a later load that this file is not
  // stale; it is emptied only once this save holds it.
  bool locked = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
  bool ok = locked && ::ftruncate(fd, 0) == 0 && WriteAll(fd, text) && ::fsync(fd) == 0 && std::rename(temp.c_str(), file_.c_str()) == 0;
  int error = errno;
  if (fd >= 0) ::close(fd);
  if (!ok) {
    // Another save holding the lock keeps its file.
    if (locked) std::filesystem::remove(temp, ec);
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
  if (saved_) saved_(text);
  return true;
}

}  // namespace engine
