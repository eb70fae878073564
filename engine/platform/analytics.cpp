#include "engine/platform/analytics.h"

#include <chrono>
#include <random>

#include "engine/core/log.h"
#include "engine/data/json.h"
#include "engine/platform/user_data.h"
#include "engine/scene/scene.h"

namespace engine {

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

}  // namespace

Analytics::Analytics(AnalyticsSettings settings) : settings_(std::move(settings)) {
  if (settings_.eventLog.empty()) settings_.eventLog = UserDataFolder() / "analytics.jsonl";
  if (!settings_.collectorUrl.empty()) {
    collector_ = ParseHttpUrl(settings_.collectorUrl);
    if (!collector_) {
      Log::Warning("Analytics: collector address \"" + settings_.collectorUrl +
                   "\" is not http://host[:port]/path; posting is off");
    }
  }
  if (collector_) worker_ = std::thread([this] { WorkerLoop(); });
}

Analytics::~Analytics() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  if (worker_.joinable()) worker_.join();
  if (log_) std::fclose(log_);
}

void Analytics::Attach(Scene& scene) { clock_ = &scene.Clock(); }

void Analytics::Initialize() {
  if (initialized_) return;
  initialized_ = true;
  session_ = NewSessionId();
  std::error_code ec;
  std::filesystem::create_directories(settings_.eventLog.parent_path(), ec);
  log_ = std::fopen(settings_.eventLog.c_str(), "ab");
  if (!log_) Log::Error("Analytics: cannot open the event log \"" + settings_.eventLog.string() + "\"");
}

void Analytics::AddProgressionEvent(ProgressionStatus status, std::string_view progression1,
                                    std::string_view progression2, std::string_view progression3) {
  Initialize();
  auto now = std::chrono::system_clock::now().time_since_epoch();
  Json event = Json::object();
  event["event"] = "progression";
  event["status"] = StatusName(status);
  event["progression1"] = std::string(progression1);
  event["progression2"] = std::string(progression2);
  event["progression3"] = std::string(progression3);
  event["session"] = session_;
  event["sequence"] = ++sequence_;
  event["time"] = std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
  // Strings from the game are escaped by the JSON writer; invalid UTF-8 is replaced, not thrown.
  std::string line = event.dump(-1, ' ', false, Json::error_handler_t::replace);
  if (log_) {
    std::fputs(line.c_str(), log_);
    std::fputc('\n', log_);
    std::fflush(log_);
  }
  if (!collector_) return;
  std::lock_guard lock(mutex_);
  pending_.push_back({sequence_, std::move(line)});
  if (pending_.size() > settings_.maxPending) {
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<long>(pending_.size() - settings_.maxPending));
  }
}

std::size_t Analytics::PendingCount() const {
  std::lock_guard lock(mutex_);
  return pending_.size();
}

bool Analytics::PostBatch() {
  std::string body;
  long long last = 0;
  {
    std::lock_guard lock(mutex_);
    std::size_t count = std::min(pending_.size(), settings_.batchSize);
    if (count == 0) return true;
    for (std::size_t i = 0; i < count; ++i) body += pending_[i].line + "\n";
    last = pending_[count - 1].sequence;
  }
  HttpResult result = HttpPost(*collector_, "application/x-ndjson", body, settings_.timeoutMs);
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
  // By sequence: events dropped for space while the post was under way are gone already.
  std::erase_if(pending_, [last](const Pending& p) { return p.sequence <= last; });
  return true;
}

bool Analytics::Flush() {
  if (!collector_) return true;
  std::lock_guard post(postMutex_);
  while (PendingCount() > 0) {
    if (!PostBatch()) return false;
  }
  return true;
}

void Analytics::WorkerLoop() {
  std::unique_lock lock(mutex_);
  while (true) {
    wake_.wait(lock, [this] { return postRequested_ || stopping_; });
    if (stopping_) return;
    postRequested_ = false;
    lock.unlock();
    Flush();
    lock.lock();
  }
}

void Analytics::EndFrame() {
  if (!collector_ || !clock_) return;
  sinceLastPost_ += clock_->UnscaledDeltaTime();
  if (sinceLastPost_ < settings_.postInterval) return;
  sinceLastPost_ = 0.0f;
  {
    std::lock_guard lock(mutex_);
    if (pending_.empty()) return;
    postRequested_ = true;
  }
  wake_.notify_one();
}

void Analytics::Shutdown() { Flush(); }

}  // namespace engine
