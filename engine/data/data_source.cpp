/*
 * Serves data files from a folder on disk or from a map of texts in memory, behind one interface.
 * For the folder, a listed name is the path relative to the root, and the same name is joined to
 * the root again to read, to explain a failed read, or to write. The filesystem calls take an
 * error code, so a failure comes back as an empty result or false instead of an exception. The
 * folder source caches nothing, so each call sees the disk as it is then.
 */
#include "engine/data/data_source.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace engine {

namespace fs = std::filesystem;

DirectorySource::DirectorySource(std::string root) : root_(std::move(root)) {}

std::vector<std::string> DirectorySource::List() const {
  std::vector<std::string> files;
  std::error_code ec;
  if (!fs::is_directory(root_, ec)) return files;
  // The walk uses increment(ec) because ++ would throw. An error ends the loop, and the names
  // found so far are still sorted and returned.
  for (auto it = fs::recursive_directory_iterator(root_, fs::directory_options::skip_permission_denied, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    if (it->path().extension() != ".json" || !(it->is_regular_file(ec) || it->is_directory(ec))) continue;
    // The walk's paths begin with the root as given: taking it off needs no look at the disk
    // (fs::relative would resolve every folder of both paths, several stats a file).
    files.push_back(it->path().lexically_relative(root_).generic_string());
  }
  std::sort(files.begin(), files.end());
  return files;
}

std::optional<std::string> DirectorySource::Read(const std::string& file) const {
  std::error_code ec;
  const fs::path path = fs::path(root_) / file;
  // file_size gives the largest uintmax_t on failure, so the comparison refuses that case too. A
  // file of exactly 16777216 bytes still passes.
  if (!fs::is_regular_file(path, ec) || fs::file_size(path, ec) > MAX_DATA_FILE_BYTES || ec) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string DirectorySource::ReadProblem(const std::string& file) const {
  std::error_code ec;
  const fs::path path = fs::path(root_) / file;
  if (fs::is_directory(path, ec)) return "is a directory, where a data file should be";
  std::uintmax_t size = fs::file_size(path, ec);
  if (!ec && size > MAX_DATA_FILE_BYTES) {
    return "the file has " + std::to_string(size) + " bytes; a data file may have " +
           std::to_string(MAX_DATA_FILE_BYTES) + " (16 MB) at most";
  }
  // Empty means there is nothing more exact to say, as for a missing file, where file_size sets
  // ec.
  return {};
}

bool DirectorySource::Write(const std::string& file, const std::string& text) {
  fs::path target = fs::path(root_) / file;
  std::error_code ec;
  fs::create_directories(target.parent_path(), ec);
  fs::path temporary = target;
  // The temporary file sits beside the target, so the rename stays within one folder. "a.json"
  // becomes "a.json.tmp", whose extension keeps it out of List.
  temporary += ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out << text;
    out.flush();
    if (!out) return false;
  }
  // The block above has closed the stream by now, so the text is handed to the system before the
  // file takes its final name.
  fs::rename(temporary, target, ec);
  if (ec) {
    fs::remove(temporary, ec);
    return false;
  }
  return true;
}

std::vector<std::string> MemorySource::List() const {
  std::vector<std::string> files;
  // The map is ordered by name, so the result is sorted without a sort here.
  for (const auto& [name, text] : files_) files.push_back(name);
  return files;
}

std::optional<std::string> MemorySource::Read(const std::string& file) const {
  auto it = files_.find(file);
  if (it == files_.end()) return std::nullopt;
  return it->second;
}

std::string AssetPathOf(const std::string& file) {
  const std::string extension = ".json";
  // The strict > leaves a file called just ".json" as it is instead of giving an empty path.
  if (file.size() > extension.size() && file.compare(file.size() - extension.size(), extension.size(), extension) == 0) {
    return file.substr(0, file.size() - extension.size());
  }
  return file;
}

}  // namespace engine
