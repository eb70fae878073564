#include "engine/core/log.h"

#include <cstdio>

namespace engine {

namespace {

void WriteToStderr(LogLevel level, std::string_view message) {
  std::fprintf(stderr, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(message.size()), message.data());
}

struct LogState {
  Log::Sink sink = WriteToStderr;
  LogLevel minimum = LogLevel::Info;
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

void Log::Write(LogLevel level, std::string_view message) {
  LogState& state = State();
  if (level < state.minimum || !state.sink) return;
  state.sink(level, message);
}

Log::Sink Log::SetSink(Sink sink) {
  Sink previous = std::move(State().sink);
  State().sink = std::move(sink);
  return previous;
}

void Log::SetMinimumLevel(LogLevel level) { State().minimum = level; }

LogCapture::LogCapture() {
  previous_ = Log::SetSink([this](LogLevel level, std::string_view message) {
    entries_.push_back({level, std::string(message)});
  });
}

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
