// The engine log: information, warnings and errors, written to stderr unless a sink is
// installed. Tests install a capture to check the exact lines the game writes. Any thread may
// write; one line reaches the sink at a time.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

const char* LogLevelName(LogLevel level);

struct LogEntry {
  LogLevel level;
  std::string message;
};

class Log {
 public:
  using Sink = std::function<void(LogLevel, std::string_view)>;

  static void Info(std::string_view message) { Write(LogLevel::Info, message); }
  static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
  static void Error(std::string_view message) { Write(LogLevel::Error, message); }
  static void Write(LogLevel level, std::string_view message);

  // Installs a sink in place of the current one and returns the previous one.
  static Sink SetSink(Sink sink);
  // Messages below this level are dropped before reaching the sink (the game keeps information lines for --verbose).
  static void SetMinimumLevel(LogLevel level);
  static LogLevel MinimumLevel();
  // Whether a message of this level would reach the sink; a line built from parts is only
  // built when it would, so a dropped line costs no allocation.
  static bool Shows(LogLevel level);
};

// Collects every log line while it lives; restores the previous sink afterwards.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogEntry>& Entries() const { return entries_; }
  // Number of entries whose message equals `message` exactly.
  int Count(std::string_view message) const;
  // Number of entries whose message contains `part`.
  int CountContaining(std::string_view part) const;
  bool Contains(std::string_view part) const { return CountContaining(part) > 0; }
  void Clear() { entries_.clear(); }

 private:
  std::vector<LogEntry> entries_;
  Log::Sink previous_;
};

}  // namespace engine
