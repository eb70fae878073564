#include "engine/platform/mapped_record_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cassert>
#include <cerrno>
#include <cstring>

namespace engine {

MappedRecordFile::MappedRecordFile(const std::filesystem::path& file) : path_(file) {
  fd_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd_ < 0) {
    error_ = "cannot write " + path_.string() + ": " + std::strerror(errno);
    return;
  }
  Map(GROWTH);
}

MappedRecordFile::~MappedRecordFile() { Close(); }

bool MappedRecordFile::Map(std::size_t capacity) {
  if (map_) ::munmap(map_, capacity_);
  map_ = nullptr;
  // The room is given disk blocks now: a page of a sparse file that the disk has no room for
  // would kill the process when first written through the mapping, rather than fail here.
  if (int error = ::posix_fallocate(fd_, 0, static_cast<off_t>(capacity)); error != 0) {
    errno = error;
    Fail("cannot grow");
    return false;
  }
  void* map = ::mmap(nullptr, capacity, PROT_READ | PROT_WRITE, MAP_SHARED, fd_, 0);
  if (map == MAP_FAILED) {
    Fail("cannot map");
    return false;
  }
  map_ = static_cast<char*>(map);
  capacity_ = capacity;
  return true;
}

void MappedRecordFile::Fail(const char* what) {
  error_ = std::string(what) + " " + path_.string() + ": " + std::strerror(errno);
  // What was appended stays: the file is cut to it, as Close() would.
  if (Release() != 0) error_ += ", and it keeps its grown room";
}

int MappedRecordFile::Release() {
  if (map_) ::munmap(map_, capacity_);
  map_ = nullptr;
  int error = ::ftruncate(fd_, static_cast<off_t>(size_)) == 0 ? 0 : errno;
  ::close(fd_);
  fd_ = -1;
  return error;
}

bool MappedRecordFile::Append(std::string_view record) {
  if (fd_ < 0 || record.empty()) return fd_ >= 0;
  assert(record[0] != 0 && "a record's first byte marks it written, so it must not be zero");
  if (size_ + record.size() > capacity_) {
    std::size_t capacity = capacity_;
    while (size_ + record.size() > capacity) capacity += GROWTH;
    if (!Map(capacity)) return false;
  }
  char* at = map_ + size_;
  std::memcpy(at + 1, record.data() + 1, record.size() - 1);
  // The first byte lands after the rest even if the process dies between the two stores.
  std::atomic_signal_fence(std::memory_order_release);
  at[0] = record[0];
  size_ += record.size();
  return true;
}

bool MappedRecordFile::Close() {
  if (fd_ < 0) return error_.empty();
  int error = Release();
  if (error == 0) return true;
  error_ = "cannot cut " + path_.string() + " to its records: " + std::strerror(error);
  return false;
}

}  // namespace engine
