// Analytics: the game-analytics client. Progression events (start, fail or complete, with
// three progression strings) are appended as one JSON line each to a local event log in the
// user's data folder, flushed per event so a killed game loses nothing. When a collector
// address is set (it is not by default), pending events are also posted in batches, from a
// background thread every `postInterval` seconds of real time and at shutdown; a failed post
// keeps them for the next try.
#pragma once

#include <condition_variable>
#include <cstdio>
#include <filesystem>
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
  std::filesystem::path eventLog;  // empty: "analytics.jsonl" in the user's data folder
  std::string collectorUrl;        // "http://host:port/path"; empty: no posting
  float postInterval = 30.0f;      // seconds of real time between posts
  std::size_t batchSize = 200;     // events per post at most
  std::size_t maxPending = 10000;  // the oldest are dropped beyond this
  int timeoutMs = 3000;            // per post
};

class Analytics final : public EngineModule {
 public:
  explicit Analytics(AnalyticsSettings settings = {});
  ~Analytics() override;

  void Attach(Scene& scene) override;
  void EndFrame() override;
  void Shutdown() override;

  // Opens the event log and starts a session; later calls do nothing. An event sent before
  // it initialises the client itself.
  void Initialize();

  void AddProgressionEvent(ProgressionStatus status, std::string_view progression1, std::string_view progression2,
                           std::string_view progression3);

  // Posts what is pending now and waits for the answer; true when nothing is left to post.
  bool Flush();
  std::size_t PendingCount() const;
  const std::filesystem::path& EventLog() const { return settings_.eventLog; }

 private:
  void WorkerLoop();
  bool PostBatch();

  AnalyticsSettings settings_;
  std::optional<HttpUrl> collector_;
  const GameClock* clock_ = nullptr;
  std::FILE* log_ = nullptr;
  std::string session_;
  long long sequence_ = 0;
  bool initialized_ = false;
  float sinceLastPost_ = 0.0f;

  mutable std::mutex mutex_;  // guards pending_, postRequested_, stopping_
  std::mutex postMutex_;      // one post at a time
  std::condition_variable wake_;
  struct Pending {
    long long sequence;
    std::string line;
  };
  std::vector<Pending> pending_;  // in order of sequence
  bool postRequested_ = false;
  bool stopping_ = false;
  bool failing_ = false;  // posts are failing: warn once until one succeeds
  std::thread worker_;
};

}  // namespace engine
