// The commands of stylerun-data, the designers' tool. Each takes its arguments (after the
// command name) and returns the process exit code: 0 success, 1 problems found, 2 bad use.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "engine/data/data_error.h"

namespace tool {

constexpr int EXIT_OK = 0;
constexpr int EXIT_PROBLEMS = 1;
constexpr int EXIT_USAGE = 2;

// A path that cannot be read counts as no directory.
inline bool IsDirectory(const std::string& dir) {
  std::error_code ec;
  return std::filesystem::is_directory(dir, ec);
}

// Every problem on stdout, one a line, so a designer's script can read them apart from the
// command's own remarks on stderr.
inline void PrintProblems(const std::vector<engine::DataError>& problems) {
  for (const engine::DataError& e : problems) std::printf("%s\n", e.Format().c_str());
}

int Validate(const std::vector<std::string>& args);
int Run(const std::vector<std::string>& args);
int Restyle(const std::vector<std::string>& args);
int Types(const std::vector<std::string>& args);
int Format(const std::vector<std::string>& args);
int Preview(const std::vector<std::string>& args);
int Playtest(const std::vector<std::string>& args);
int FontAtlasCommand(const std::vector<std::string>& args);

}  // namespace tool
