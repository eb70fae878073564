// The commands of stylerun-data, the designers' tool. Each takes its arguments (after the
// command name) and returns the process exit code: 0 success, 1 problems found, 2 bad use.
#pragma once

#include <string>
#include <vector>

namespace tool {

constexpr int EXIT_OK = 0;
constexpr int EXIT_PROBLEMS = 1;
constexpr int EXIT_USAGE = 2;

int Validate(const std::vector<std::string>& args);
int Run(const std::vector<std::string>& args);
int Restyle(const std::vector<std::string>& args);
int Types(const std::vector<std::string>& args);
int Format(const std::vector<std::string>& args);

}  // namespace tool
