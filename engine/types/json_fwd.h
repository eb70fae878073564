// The name of the data files' JSON value type, for headers that only pass it along: the
// library's full header is large, so only the files that read or write JSON include
// engine/types/json.h.
#pragma once

#include <nlohmann/json_fwd.hpp>

namespace engine {

using Json = nlohmann::ordered_json;

}  // namespace engine
