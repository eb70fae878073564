#include "engine/types/json.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace engine {

Json FloatToJson(float value) {
  if (!std::isfinite(value)) return Json(0.0);
  if (value == std::trunc(value) && std::fabs(value) < 1e9f) return Json(static_cast<int64_t>(value));
  char buffer[32];
  auto result = std::to_chars(buffer, buffer + sizeof(buffer) - 1, value);
  *result.ptr = '\0';
  return Json(std::strtod(buffer, nullptr));
}

}  // namespace engine
