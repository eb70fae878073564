/*
 * Turns floats into short JSON numbers and names a JSON value's kind for error messages.
 */
#include "engine/types/json.h"

#include <cmath>

#include "engine/types/float_decimal.h"

namespace engine {

Json FloatToJson(float value) {
  if (!std::isfinite(value)) return Json(0.0);
  // Below 1e9 the cast fits int64_t, and 3.0f is written as 3.
  if (value == std::trunc(value) && std::fabs(value) < 1e9f) return Json(static_cast<int64_t>(value));
  return Json(ShortestDecimal(value));
}

std::string FoundKind(const Json& json) { return ", found " + std::string(json.type_name()); }

}  // namespace engine
