// Analytics: the game-analytics client. Progression events (start, fail or complete, with
// three progression strings) are appended as one JSON line each to a local event log in the
// user's data folder, written per event so a killed game loses nothing. A line the log cannot
// take (a full disk) waits in a bounded queue in memory and is written once there is room.
// When a collector address is set (it is not by default), the lines of the log are also
// posted in batches from a background thread, every `postInterval` seconds of real time
// (sooner, with back-off, after a failed post) and at shutdown; what has been delivered is
// remembered in a cursor file beside the log, so what a run could not deliver the next sends.
// An event that goes straight into the log, as every one does while it takes them, makes no
// heap allocation: it is written where the last one was.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/frame/engine_module.h"
#include "engine/platform/http_post.h"

namespace engine {

class GameClock;

enum class ProgressionStatus { Start, Fail, Complete };

struct AnalyticsSettings {
  std::filesystem::path eventLog;           // empty: "analytics.jsonl" in the user's data folder
  std::string collectorUrl;                 // "http://host:port/path"; empty: no posting
  std::vector<std::string> collectorHosts;  // hosts a collector may be on besides loopback
  float postInterval = 30.0f;               // seconds of real time between posts
  float firstRetry = 1.0f;                  // after a failed post; doubles up to postInterval
  std::size_t batchSize = 200;              // events per post at most
  std::size_t maxPending = 10000;           // undelivered events held for posting; the oldest go first
  std::size_t maxUnwritten = 1000;          // events held while the log cannot be written; the oldest go first
  float writeRetry = 1.0f;                  // seconds of real time between tries to write them
  int timeoutMs = 3000;                     // per post
  float shutdownWait = 1.0f;                // seconds quitting waits for the collector at most
};

// Where the event log's lines are appended. The file is the default; tests put a fake in its
// place to play a full disk.
class EventLogWriter {
 public:
  virtual ~EventLogWriter() = default;
  // Appends `text` whole, or nothing and says why in `error`.
  virtual bool Append(std::string_view text, std::string& error) = 0;
  // Bytes in the log, the offsets of the delivery cursor.
  virtual std::uint64_t Size() const = 0;
};

// The event log file, opened for appending. A line cut short by a crash is cut off at open,
// and a write that fails part way is taken back, so the file only ever holds whole lines.
class EventLogFile final : public EventLogWriter {
 public:
  static std::unique_ptr<EventLogFile> Open(const std::filesystem::path& path, std::string& error);
  ~EventLogFile() override;
  bool Append(std::string_view text, std::string& error) override;
  std::uint64_t Size() const override { return size_; }

 private:
  EventLogFile(int fd, std::uint64_t size) : fd_(fd), size_(size) {}
  int fd_;
  std::uint64_t size_;
};

// When the next post is due: every `postInterval`, and after failures `firstRetry`,
// doubling each time up to `postInterval`. Counts in seconds handed to Advance.
class PostSchedule {
 public:
  PostSchedule(float postInterval, float firstRetry, bool dueNow);
  // True once the wait is over; the caller then posts and reports with Posted.
  bool Advance(float seconds);
  void Posted(bool ok);
  float Wait() const { return wait_; }

 private:
  float postInterval_;
  float firstRetry_;
  float wait_;
  float waited_ = 0.0f;
  int failures_ = 0;
};

class Analytics final : public EngineModule {
 public:
  // `writer` replaces the event log file (tests); the cursor file stays beside `eventLog`.
  explicit Analytics(AnalyticsSettings settings = {}, std::unique_ptr<EventLogWriter> writer = nullptr);
  ~Analytics() override;

  void Attach(Scene& scene) override;
  void EndFrame() override;
  // Writes what waits in memory, then posts for `shutdownWait` at most; what is not
  // delivered by then stays in the log for the next run.
  void Shutdown() override;

  // Opens the event log and starts a session; later calls do nothing. An event sent before
  // it initialises the client itself.
  void Initialize();

  void AddProgressionEvent(ProgressionStatus status, std::string_view progression1, std::string_view progression2,
                           std::string_view progression3);

  // Posts what is pending now and waits for the answer; true when nothing is left to post.
  bool Flush();
  // Events in the log not yet delivered (posting only), and events waiting to be written.
  std::size_t PendingCount() const;
  std::size_t UnwrittenCount() const { return unwritten_.size(); }
  // Events lost because the log could not take them and the queue was full, or at exit.
  long long DroppedCount() const { return dropped_; }
  // No post under way or asked for.
  bool Idle() const;
  const std::filesystem::path& EventLog() const { return settings_.eventLog; }
  std::filesystem::path CursorFile() const;

 private:
  struct Pending {
    long long id;
    std::uint64_t end;  // the log's size after this line: the cursor once it is delivered
    std::string line;
  };

  struct EventLine;

  void LoadUndelivered();
  void WriteUnwritten();
  // Appends one line to the log (and keeps it for posting); false, with the reason in
  // `error`, when the log did not take it.
  bool WriteLine(std::string_view line, std::string& error);
  // After a try at writing: tells of a log that cannot be written, or of one written again.
  void NoteWritten(const std::string& error);
  void WorkerLoop();
  bool PostBatch(std::chrono::steady_clock::time_point deadline);
  void SaveCursor(std::uint64_t cursor);
  void Cancel();

  AnalyticsSettings settings_;
  std::optional<HttpUrl> collector_;
  const GameClock* clock_ = nullptr;
  std::unique_ptr<EventLogWriter> writer_;
  bool ownWriter_ = true;  // the file, opened (and reopened after a failure) here
  std::string session_;
  long long sequence_ = 0;
  std::unique_ptr<EventLine> line_;  // the next event's line, written in storage kept between events
  bool initialized_ = false;
  bool shutDown_ = false;

  // Main thread only: lines the log could not take yet, oldest first.
  std::deque<std::string> unwritten_;
  bool writeFailing_ = false;
  long long writtenLate_ = 0;
  long long droppedWhileFailing_ = 0;
  long long dropped_ = 0;
  float sinceWriteTry_ = 0.0f;
  std::optional<PostSchedule> schedule_;

  mutable std::mutex mutex_;  // guards pending_, nextId_, postRequested_, posting_, lastPostOk_, stopping_
  std::mutex postMutex_;      // one post at a time
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::vector<Pending> pending_;  // in order of id
  long long nextId_ = 0;
  bool postRequested_ = false;
  bool posting_ = false;
  std::optional<bool> lastPostOk_;  // the worker's last outcome, until EndFrame reads it
  bool stopping_ = false;
  std::chrono::steady_clock::time_point shutdownDeadline_ = std::chrono::steady_clock::time_point::max();
  bool failing_ = false;  // posts are failing: warn once until one succeeds
  int cancelPipe_[2] = {-1, -1};
  std::thread worker_;
};

}  // namespace engine
