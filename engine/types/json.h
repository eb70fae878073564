// The JSON value type of data files. Keys keep their insertion order, so files are written
// in the order fields are registered: stable, readable and diff-friendly.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "engine/types/json_fwd.h"

namespace engine {

// A float as the shortest decimal that reads back to the same float (0.3, not 0.30000001).
Json FloatToJson(float value);
// ", found string" and the like: how a load error that names the kind of value it expected
// ends, so every such message reads alike.
std::string FoundKind(const Json& json);

}  // namespace engine
