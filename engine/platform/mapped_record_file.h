// MappedRecordFile: a file that grows by appended records through a shared memory mapping, so
// appending a record is a copy into memory rather than a write to the kernel. The pages
// belong to the file as soon as they are written: a process killed afterwards leaves them in
// it. A record's first byte is stored after its others, so in a file cut short by a kill an
// unfinished record, like the room grown for later ones, reads as a zero first byte: records
// must not start with a zero byte. Closing shrinks the file to what was appended.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

class MappedRecordFile {
 public:
  // Room the file grows by when a record does not fit; a frame of a recorded run takes
  // about a dozen bytes, so this lasts minutes of play.
  static constexpr std::size_t GROWTH = 256 * 1024;

  // Creates or empties `file`; check IsOpen() and Error().
  explicit MappedRecordFile(const std::filesystem::path& file);
  ~MappedRecordFile();
  MappedRecordFile(const MappedRecordFile&) = delete;
  MappedRecordFile& operator=(const MappedRecordFile&) = delete;

  bool IsOpen() const { return fd_ >= 0; }
  // Why the file could not be opened, grown or closed: names the file and the system's reason.
  const std::string& Error() const { return error_; }

  // Appends `record` whole, its first byte (never zero) last; false, and closed with what was
  // appended before, when the file cannot grow (a full disk, a file size limit).
  bool Append(std::string_view record);
  // Shrinks the file to the appended bytes and closes it; false with Error() when that fails.
  bool Close();

  uint64_t Size() const { return size_; }

 private:
  bool Map(std::size_t capacity);
  // Records why the file stopped taking records, and lets it go as Close() does.
  void Fail(const char* what);
  // Unmaps, cuts the file to the records and closes it; the reason it could not be cut
  // (an errno), or 0.
  int Release();

  std::filesystem::path path_;
  int fd_ = -1;
  char* map_ = nullptr;
  std::size_t capacity_ = 0;
  std::size_t size_ = 0;
  std::string error_;
};

}  // namespace engine
