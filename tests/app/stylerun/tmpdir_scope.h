// Sets TMPDIR for the life of a test and puts back what was there.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>

namespace test {

class TmpdirScope {
 public:
  explicit TmpdirScope(const std::string& value) {
    if (const char* old = std::getenv("TMPDIR")) old_ = old;
    ::setenv("TMPDIR", value.c_str(), 1);
  }
  ~TmpdirScope() {
    if (old_) {
      ::setenv("TMPDIR", old_->c_str(), 1);
    } else {
      ::unsetenv("TMPDIR");
    }
  }
  TmpdirScope(const TmpdirScope&) = delete;
  TmpdirScope& operator=(const TmpdirScope&) = delete;

 private:
  std::optional<std::string> old_;
};

}  // namespace test
