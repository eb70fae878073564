/*
 * Writes each progression event as a JSON line to a log and, with a collector configured, posts
 * those lines from a worker thread. AddProgressionEvent leads to WriteLine, which appends the line
 * and queues a copy in pending_; lines the log refuses wait in unwritten_ until EndFrame retries
 * them. EndFrame also decides when a post is due and wakes the worker, which sends batches and
 * moves the cursor file forward. The threads share pending_ and the post flags under mutex_;
 * postMutex_ is taken before mutex_, never while holding it.
 */
#include "engine/platform/analytics.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>

#include "engine/core/log.h"
#include "engine/platform/user_data.h"
#include "engine/scene/scene.h"
#include "engine/types/json.h"

namespace engine {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

const char* StatusName(ProgressionStatus status) {
  switch (status) {
    case ProgressionStatus::Start: return "start";
    case ProgressionStatus::Fail: return "fail";
    case ProgressionStatus::Complete: return "complete";
  }
  return "?";
}

std::string NewSessionId() {
  std::random_device device;
  char text[17];
  std::snprintf(text, sizeof text, "%08x%08x", device(), device());
  return text;
}

std::string Plural(long long count, const char* one) {
  return std::to_string(count) + " " + one + (count == 1 ? "" : "s");
}

// The size of the file's whole lines: a line a crash cut short has no newline yet.
std::uint64_t WholeLinesSize(int fd, std::uint64_t size) {
  // Reads backwards a block at a time until a newline turns up: for 10000 bytes first 5904 to
  // 10000, then 1808 to 5904, then the rest. If the last newline is at offset 2, the answer is 3.
  // A failed read returns the full size, so Open cuts nothing off.
  char buffer[4096];
  std::uint64_t end = size;
  while (end > 0) {
    std::uint64_t from = end > sizeof buffer ? end - sizeof buffer : 0;
    ssize_t n = ::pread(fd, buffer, static_cast<std::size_t>(end - from), static_cast<off_t>(from));
    if (n <= 0) return size;
    for (ssize_t i = n; i > 0; --i) {
      if (buffer[i - 1] == '\n') return from + static_cast<std::uint64_t>(i);
    }
    end = from;
  }
  return 0;
}

}  // namespace

// One progression event's JSON line, written by the JSON library. The event's tree is built
// once and its values replaced in place, and one writer (whose set-up allocates) writes each
// line over the last one's text.
struct Analytics::EventLine {
  using Writer = nlohmann::detail::serializer<Json>;

  EventLine() {
    event["event"] = "progression";
    // Each key is seeded with the type that Write replaces: get_ref throws when the stored type
    // differs, and a key missing here would be created as null.
    for (const char* key : {"status", "progression1", "progression2", "progression3", "session"}) event[key] = "";
    event["sequence"] = Json::number_integer_t{0};
    event["time"] = Json::number_integer_t{0};
  }

  const std::string& Write(ProgressionStatus status, std::string_view progression1, std::string_view progression2,
                           std::string_view progression3, const std::string& session, long long sequence,
                           long long time) {
    Text("status") = StatusName(status);
    Text("progression1") = progression1;
    Text("progression2") = progression2;
    Text("progression3") = progression3;
    Text("session") = session;
    Number("sequence") = sequence;
    Number("time") = time;
    text.clear();
    // Strings from the game are escaped by the writer; invalid UTF-8 is replaced, not thrown.
    writer.dump(event, false, false, 0);
    text += '\n';
    return text;
  }

  std::string& Text(const char* key) { return event[key].get_ref<std::string&>(); }
  Json::number_integer_t& Number(const char* key) { return event[key].get_ref<Json::number_integer_t&>(); }

  Json event = Json::object();
  std::string text;
  Writer writer{nlohmann::detail::output_adapter<char, std::string>(text), ' ', Json::error_handler_t::replace};
};

std::unique_ptr<EventLogFile> EventLogFile::Open(const fs::path& path, std::string& error) {
  std::error_code ec;
  fs::create_directories(path.parent_path(), ec);
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = std::strerror(errno);
    return nullptr;
  }
  struct stat info {};
  std::uint64_t size = 0;
  // Only a regular file has a length to trim; anything else counts from 0. If the cut fails, size
  // stays the real length, since cursor offsets depend on it.
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
    size = static_cast<std::uint64_t>(info.st_size);
    std::uint64_t whole = WholeLinesSize(fd, size);
    if (whole != size && ::ftruncate(fd, static_cast<off_t>(whole)) == 0) size = whole;
  }
  return std::unique_ptr<EventLogFile>(new EventLogFile(fd, size));
}

EventLogFile::~EventLogFile() { ::close(fd_); }

// Loops because write may take only part of the text. size_ moves once the whole text is in, so a
// failure knows the length to cut back to; if that cut fails too, size_ takes in the bytes left
// behind and later offsets still match the file.
bool EventLogFile::Append(std::string_view text, std::string& error) {
  std::size_t done = 0;
  while (done < text.size()) {
    ssize_t n = ::write(fd_, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error = n < 0 ? std::strerror(errno) : "nothing written";
      // A part of a line would glue itself to the next one written.
      if (done > 0 && ::ftruncate(fd_, static_cast<off_t>(size_)) != 0) size_ += done;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  size_ += done;
  return true;
}

PostSchedule::PostSchedule(float postInterval, float firstRetry, bool dueNow)
    : postInterval_(postInterval), firstRetry_(firstRetry), wait_(dueNow ? 0.0f : postInterval) {}

bool PostSchedule::Advance(float seconds) {
  waited_ += seconds;
  return waited_ >= wait_;
}

// With a firstRetry of 1 and a postInterval of 30, failures in a row wait 1, 2, 4, 8, 16 and then
// 30 seconds. The cap on the count keeps the exponent at 29 or less.
void PostSchedule::Posted(bool ok) {
  waited_ = 0.0f;
  failures_ = ok ? 0 : std::min(failures_ + 1, 30);
  wait_ = ok ? postInterval_ : std::min(postInterval_, std::ldexp(firstRetry_, failures_ - 1));
}

Analytics::Analytics(AnalyticsSettings settings, std::unique_ptr<EventLogWriter> writer)
    : settings_(std::move(settings)),
      writer_(std::move(writer)),
      ownWriter_(writer_ == nullptr),
      line_(std::make_unique<EventLine>()) {
  if (settings_.eventLog.empty()) settings_.eventLog = UserDataFolder() / "analytics.jsonl";
  std::error_code ec;
  fs::path staleCursor = CursorFile();
  staleCursor += ".tmp";
  fs::remove(staleCursor, ec);
  if (!settings_.collectorUrl.empty()) {
    collector_ = ParseHttpUrl(settings_.collectorUrl);
    if (!collector_) {
      Log::Warning("Analytics: collector address \"" + settings_.collectorUrl +
                   "\" is not http://host[:port]/path; posting is off");
    } else if (!IsLoopbackHost(collector_->host) &&
               std::find(settings_.collectorHosts.begin(), settings_.collectorHosts.end(), collector_->host) ==
                   settings_.collectorHosts.end()) {
      Log::Warning("Analytics: collector host \"" + collector_->host +
                   "\" is neither loopback nor a configured collector host; posting is off");
      collector_.reset();
    }
  }
  if (!collector_) return;
  if (::pipe2(cancelPipe_, O_CLOEXEC | O_NONBLOCK) != 0) {
    Log::Error(std::string("Analytics: no pipe for the poster (") + std::strerror(errno) + "); posting is off");
    collector_.reset();
    return;
  }
  // The order matters: the queue is filled before the worker exists, so it needs no lock, and
  // lines left from an earlier run make the first post due at once.
  LoadUndelivered();
  schedule_.emplace(settings_.postInterval, settings_.firstRetry, !pending_.empty());
  worker_ = std::thread([this] { WorkerLoop(); });
}

// After Shutdown the worker is already joined; otherwise it is stopped here. The pipe closes last,
// because a post may be using its read end until the join.
Analytics::~Analytics() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  Cancel();
  wake_.notify_all();
  if (worker_.joinable()) worker_.join();
  for (int fd : cancelPipe_) {
    if (fd >= 0) ::close(fd);
  }
}

fs::path Analytics::CursorFile() const {
  fs::path cursor = settings_.eventLog;
  cursor += ".sent";
  return cursor;
}

void Analytics::LoadUndelivered() {
  std::uint64_t cursor = 0;
  if (std::ifstream in(CursorFile()); in) in >> cursor;
  std::ifstream log(settings_.eventLog, std::ios::binary);
  if (!log) return;
  log.seekg(0, std::ios::end);
  auto size = static_cast<std::uint64_t>(std::max<std::streamoff>(0, log.tellg()));
  if (cursor > size) cursor = 0;  // a new log: nothing of it was delivered
  log.seekg(static_cast<std::streamoff>(cursor));
  std::uint64_t offset = cursor;
  for (std::string line; std::getline(log, line);) {
    if (log.eof()) break;  // no newline: cut short, never delivered
    // The 1 is the newline getline removed: from offset 100, a line of 40 characters ends at 141,
    // the cursor once it is delivered.
    offset += line.size() + 1;
    if (line.empty()) continue;
    pending_.push_back({nextId_++, offset, std::move(line)});
  }
  if (pending_.size() > settings_.maxPending) {
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<long>(pending_.size() - settings_.maxPending));
  }
}

void Analytics::Attach(Scene& scene) { clock_ = &scene.Clock(); }

void Analytics::Initialize() {
  if (initialized_) return;
  initialized_ = true;
  session_ = NewSessionId();
  if (!writer_ && ownWriter_) {
    std::string error;
    writer_ = EventLogFile::Open(settings_.eventLog, error);
    if (!writer_) {
      Log::Error("Analytics: cannot open the event log \"" + settings_.eventLog.string() + "\" (" + error +
                 "); events are kept in memory until it opens");
      // Marks the failure as already reported, so NoteWritten does not log it again for the first
      // event.
      writeFailing_ = true;
    }
  }
}

// While older lines wait, a new one joins the back of the queue, which keeps the log in order.
// sequence_ counts dropped events too, so a loss shows as a gap in the numbers.
void Analytics::AddProgressionEvent(ProgressionStatus status, std::string_view progression1,
                                    std::string_view progression2, std::string_view progression3) {
  Initialize();
  auto now = std::chrono::system_clock::now().time_since_epoch();
  const std::string& line =
      line_->Write(status, progression1, progression2, progression3, session_, ++sequence_,
                   std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
  // Nothing waits before it: the line goes from where it was written. A queue that holds
  // nothing (maxUnwritten 0) drops every event, as below.
  if (unwritten_.empty() && writer_ && settings_.maxUnwritten > 0) {
    std::string error;
    if (WriteLine(line, error)) return;
    unwritten_.emplace_back(line);
    NoteWritten(error);
    return;
  }
  unwritten_.emplace_back(line);
  if (unwritten_.size() > settings_.maxUnwritten) {
    unwritten_.pop_front();
    ++dropped_;
    ++droppedWhileFailing_;
  }
  WriteUnwritten();
}

void Analytics::WriteUnwritten() {
  std::string error = "it did not open";
  if (!writer_ && ownWriter_) writer_ = EventLogFile::Open(settings_.eventLog, error);
  // A line leaves the queue only after it is written, and the first failure ends the round, so
  // nothing overtakes it.
  while (writer_ && !unwritten_.empty()) {
    if (!WriteLine(unwritten_.front(), error)) break;
    unwritten_.pop_front();
  }
  NoteWritten(error);
}

bool Analytics::WriteLine(std::string_view line, std::string& error) {
  if (!writer_->Append(line, error)) return false;
  if (writeFailing_) ++writtenLate_;
  if (collector_) {
    line.remove_suffix(1);  // its newline
    std::lock_guard lock(mutex_);
    // Size() is read after the append, so it is the end of this line. When pending_ overflows, the
    // oldest line goes from memory but remains in the log.
    pending_.push_back({nextId_++, writer_->Size(), std::string(line)});
    if (pending_.size() > settings_.maxPending) pending_.erase(pending_.begin());
  }
  return true;
}

void Analytics::NoteWritten(const std::string& error) {
  if (!unwritten_.empty()) {
    if (!writeFailing_) {
      Log::Error("Analytics: cannot write the event log \"" + settings_.eventLog.string() + "\" (" + error +
                 "); events are kept in memory until it can be written");
    }
    writeFailing_ = true;
    return;
  }
  if (writeFailing_) {
    Log::Warning("Analytics: the event log \"" + settings_.eventLog.string() + "\" is written again: " +
                 Plural(writtenLate_, "event") + " written late, " + Plural(droppedWhileFailing_, "event") +
                 " dropped");
  }
  writeFailing_ = false;
  writtenLate_ = 0;
  droppedWhileFailing_ = 0;
}

std::size_t Analytics::PendingCount() const {
  std::lock_guard lock(mutex_);
  return pending_.size();
}

bool Analytics::Idle() const {
  std::lock_guard lock(mutex_);
  return !posting_ && !postRequested_;
}

// Sends one batch; both callers hold postMutex_. mutex_ is held only to copy the lines and to
// record the outcome, so the game can add events while the network is slow. Also returns true when
// nothing was pending.
bool Analytics::PostBatch(Clock::time_point until) {
  std::string body;
  long long last = 0;
  std::uint64_t cursor = 0;
  {
    std::lock_guard lock(mutex_);
    std::size_t count = std::min(pending_.size(), settings_.batchSize);
    if (count == 0) return true;
    for (std::size_t i = 0; i < count; ++i) body += pending_[i].line + "\n";
    last = pending_[count - 1].id;
    cursor = pending_[count - 1].end;
  }
  // The nearer limit wins: with 3000 ms per post and 1 second left to quit, the post gets 1
  // second.
  auto deadline = std::min(until, Clock::now() + std::chrono::milliseconds(settings_.timeoutMs));
  HttpResult result = HttpPost(*collector_, "application/x-ndjson", body, deadline, cancelPipe_[0]);
  {
    std::lock_guard lock(mutex_);
    if (!result.ok) {
      if (!failing_) {
        Log::Warning("Analytics: post to " + settings_.collectorUrl + " failed (" + result.error + "); " +
                     std::to_string(pending_.size()) + " events kept for the next try");
      }
      failing_ = true;
      return false;
    }
    failing_ = false;
    // By id: events dropped for space while the post was under way are gone already.
    std::erase_if(pending_, [last](const Pending& p) { return p.id <= last; });
  }
  SaveCursor(cursor);
  return true;
}

// Renamed into place, so a kill leaves the old cursor or the new one; a lost cursor only
// sends events again, which their session and sequence tell apart.
void Analytics::SaveCursor(std::uint64_t cursor) {
  fs::path file = CursorFile();
  fs::path temporary = file;
  temporary += ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << cursor << "\n";
    if (!out.flush()) return;
  }
  std::error_code ec;
  fs::rename(temporary, file, ec);
}

// Posts on the calling thread, after any round the worker has under way, and stops at the first
// batch that fails.
bool Analytics::Flush() {
  if (!collector_) return true;
  std::lock_guard post(postMutex_);
  while (PendingCount() > 0) {
    if (!PostBatch(Clock::time_point::max())) return false;
  }
  return true;
}

void Analytics::WorkerLoop() {
  std::unique_lock lock(mutex_);
  while (true) {
    wake_.wait(lock, [this] { return postRequested_ || stopping_; });
    if (stopping_) return;
    postRequested_ = false;
    // Set under the same lock that clears postRequested_, so Idle and Shutdown never see a gap
    // between asked for and under way.
    posting_ = true;
    Clock::time_point until = shutdownDeadline_;
    // PendingCount and PostBatch lock mutex_ themselves, and one thread cannot take a std::mutex
    // twice.
    lock.unlock();
    bool ok = true;
    {
      std::lock_guard post(postMutex_);
      while (ok && PendingCount() > 0) ok = PostBatch(until);
    }
    lock.lock();
    posting_ = false;
    lastPostOk_ = ok;
    idle_.notify_all();
  }
}

// Writes to the pipe whose read end PostBatch hands to HttpPost. The pipe is non-blocking, so a
// full one cannot hold up quitting.
void Analytics::Cancel() {
  if (cancelPipe_[1] < 0) return;
  char byte = 1;
  [[maybe_unused]] ssize_t n = ::write(cancelPipe_[1], &byte, 1);
}

void Analytics::EndFrame() {
  if (!clock_) return;
  float seconds = clock_->UnscaledDeltaTime();
  if (!unwritten_.empty()) {
    sinceWriteTry_ += seconds;
    if (sinceWriteTry_ >= settings_.writeRetry) {
      sinceWriteTry_ = 0.0f;
      WriteUnwritten();
    }
  }
  if (!collector_) return;
  {
    std::lock_guard lock(mutex_);
    // Tests whether there is an outcome, not whether it was good. The worker leaves it here
    // because schedule_ has no lock and belongs to this thread.
    if (lastPostOk_) {
      schedule_->Posted(*lastPostOk_);
      lastPostOk_.reset();
    }
    // Advance comes last so that time spent posting does not count towards the next wait.
    if (posting_ || postRequested_ || !schedule_->Advance(seconds)) return;
    if (pending_.empty()) {
      schedule_->Posted(true);
      return;
    }
    postRequested_ = true;
  }
  wake_.notify_one();
}

void Analytics::Shutdown() {
  // A second join on the same thread would throw, so only the first call goes through.
  if (shutDown_) return;
  shutDown_ = true;
  if (!unwritten_.empty()) {
    WriteUnwritten();
    if (!unwritten_.empty()) {
      dropped_ += static_cast<long long>(unwritten_.size());
      Log::Error("Analytics: " + Plural(static_cast<long long>(unwritten_.size()), "event") +
                 " could not be written to the event log \"" + settings_.eventLog.string() + "\" and are lost (" +
                 Plural(dropped_, "event") + " lost in this run)");
      unwritten_.clear();
    }
  }
  if (!collector_) return;
  const Clock::time_point deadline =
      Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<float>(settings_.shutdownWait));
  {
    std::unique_lock lock(mutex_);
    shutdownDeadline_ = deadline;
    // A round already under way keeps its older deadline; this asks for one more that reads the
    // new one.
    if (!pending_.empty()) postRequested_ = true;
    wake_.notify_one();
    // Ends early once the worker is idle, which includes a failed post; otherwise the deadline
    // ends the wait.
    idle_.wait_until(lock, deadline, [this] { return !posting_ && !postRequested_; });
    stopping_ = true;
  }
  Cancel();
  wake_.notify_all();
  worker_.join();
  if (std::size_t left = PendingCount(); left > 0) {
    Log::Info("Analytics: " + Plural(static_cast<long long>(left), "event") +
              " not delivered yet; they stay in the event log for the next run");
  }
}

}  // namespace engine
