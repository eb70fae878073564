// DevCommentary: a note for designers on an object; it does nothing.
#pragma once

#include <string>

#include "engine/scene/component.h"

namespace Verdane::Utility {

class DevCommentary : public engine::Component {
 public:
  std::string commentaryText;

  static void Reflect(engine::TypeBuilder<DevCommentary>& type);
};

}  // namespace Verdane::Utility
