// The JSON value type of data files. Keys keep their insertion order, so files are written
// in the order fields are registered: stable, readable and diff-friendly.
#pragma once

#include <nlohmann/json.hpp>

#include "engine/types/json_fwd.h"

namespace engine {

// A float as the shortest decimal that reads back to the same float (0.3, not 0.30000001).
Json FloatToJson(float value);

}  // namespace engine
