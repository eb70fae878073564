#include "engine/types/serial_context.h"

namespace engine {

std::string LoadContext::JsonPath() const {
  std::string out;
  for (const std::string& part : path_) {
    out += '/';
    // JSON pointer escapes, so a key with a slash still names one step.
    for (char c : part) {
      if (c == '~') out += "~0";
      else if (c == '/') out += "~1";
      else out += c;
    }
  }
  return out.empty() ? "/" : out;
}

}  // namespace engine
