// Where data files come from: a folder on disk, or files held in memory (tests, the fuzzer).
// Paths are relative, with '/' separators and the .json extension ("styles/karate.json").
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// The largest data file read; anything larger is refused before it is read into memory.
constexpr std::uintmax_t MAX_DATA_FILE_BYTES = 16u * 1024u * 1024u;

class DataSource {
 public:
  virtual ~DataSource() = default;
  // Every data file, sorted, so loading order and messages are the same on every machine.
  virtual std::vector<std::string> List() const = 0;
  // The file's text; nullopt when it cannot be read or is larger than MAX_DATA_FILE_BYTES.
  virtual std::optional<std::string> Read(const std::string& file) const = 0;
  // Why Read gave nothing, when the source can say more than "cannot read the file".
  virtual std::string ReadProblem(const std::string& /*file*/) const { return {}; }
  // Writes a file in place (the authoring tools save through this); false on failure.
  virtual bool Write(const std::string& file, const std::string& text) = 0;
  // Where a file of the folder is on disk (for sounds and images that libraries open by
  // path), or nullopt for sources that are not on disk.
  virtual std::optional<std::filesystem::path> PathOnDisk(const std::string& /*file*/) const { return std::nullopt; }
};

class DirectorySource final : public DataSource {
 public:
  explicit DirectorySource(std::string root);
  // Folders named like data files are listed too, so that loading names them.
  std::vector<std::string> List() const override;
  std::optional<std::string> Read(const std::string& file) const override;
  std::string ReadProblem(const std::string& file) const override;
  // Writes to a temporary file and renames it over the old one, so a crash never leaves a
  // half-written level behind.
  bool Write(const std::string& file, const std::string& text) override;
  std::optional<std::filesystem::path> PathOnDisk(const std::string& file) const override {
    return std::filesystem::path(root_) / file;
  }
  const std::string& Root() const { return root_; }

 private:
  std::string root_;
};

class MemorySource final : public DataSource {
 public:
  MemorySource() = default;
  explicit MemorySource(std::map<std::string, std::string> files) : files_(std::move(files)) {}
  void Set(const std::string& file, std::string text) { files_[file] = std::move(text); }
  std::vector<std::string> List() const override;
  std::optional<std::string> Read(const std::string& file) const override;
  bool Write(const std::string& file, const std::string& text) override {
    files_[file] = text;
    return true;
  }

 private:
  std::map<std::string, std::string> files_;
};

// "styles/karate.json" -> "styles/karate"
std::string AssetPathOf(const std::string& file);

}  // namespace engine
