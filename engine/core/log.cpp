/*
 * Drops messages below a minimum level and hands the rest to one replaceable sink. The sink, its
 * mutex and the level live in a function's static, built on first use, so code running before main
 * may log too. The level is atomic and checked before the mutex is taken, so a dropped message
 * costs no lock.
 */
#include "engine/core/log.h"

#include <atomic>
#include <cstdio>
#include <mutex>

namespace engine {

namespace {

void WriteToStderr(LogLevel level, std::string_view message) {
  std::fprintf(stderr, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(message.size()), message.data());
}

// Lines come from more than one thread (the session's loader, the analytics poster), so one
// line reaches the sink at a time.
struct LogState {
  std::mutex mutex;
  Log::Sink sink = WriteToStderr;
  std::atomic<LogLevel> minimum = LogLevel::Info;
};

LogState& State() {
  static LogState state;
  return state;
}

}  // namespace

const char* LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "?";
}

bool Log::Shows(LogLevel level) { return level >= State().minimum.load(std::memory_order_relaxed); }

void Log::Write(LogLevel level, std::string_view message) {
  if (!Shows(level)) return;
  LogState& state = State();
  // Held while the sink runs, and not recursive: a sink must not install another sink or write a
  // line that would be shown.
  std::lock_guard lock(state.mutex);
  if (state.sink) state.sink(level, message);
}

Log::Sink Log::SetSink(Sink sink) {
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  Sink previous = std::move(state.sink);
  state.sink = std::move(sink);
  return previous;
}

void Log::SetMinimumLevel(LogLevel level) { State().minimum.store(level, std::memory_order_relaxed); }

LogLevel Log::MinimumLevel() { return State().minimum.load(std::memory_order_relaxed); }

LogCapture::LogCapture() {
  previous_ = Log::SetSink([this](LogLevel level, std::string_view message) {
    entries_.push_back({level, std::string(message)});
  });
}

// Puts back whatever sink was there at construction, so nested captures must end in reverse order,
// or a sink pointing at a dead capture is reinstalled.
LogCapture::~LogCapture() { Log::SetSink(std::move(previous_)); }

int LogCapture::Count(std::string_view message) const {
  int n = 0;
  for (const LogEntry& e : entries_) n += e.message == message ? 1 : 0;
  return n;
}

int LogCapture::CountContaining(std::string_view part) const {
  int n = 0;
  for (const LogEntry& e : entries_) n += e.message.find(part) != std::string::npos ? 1 : 0;
  return n;
}

}  // namespace engine
