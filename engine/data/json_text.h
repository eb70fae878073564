// Reading and writing data-file text: parse errors with line and column, and the one
// output format of every saved file (two-space indent, keys in field order, final newline).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/types/json_fwd.h"

namespace engine {

struct ParseFailure {
  int line = 0;
  int column = 0;
  std::string message;
};

// The parsed document, or nullopt with `failure` filled in.
std::optional<Json> ParseJson(std::string_view text, ParseFailure& failure);
std::string WriteJson(const Json& json);

}  // namespace engine
