// Data errors as text, one formatted error a line, for the message of a failed check.
#pragma once

#include <string>
#include <vector>

#include "engine/data/data_error.h"

namespace test {

inline std::string ErrorLines(const std::vector<engine::DataError>& errors) {
  std::string out;
  for (const engine::DataError& e : errors) out += e.Format() + "\n";
  return out;
}

}  // namespace test
