// GameAnalyticsInit: initialises the analytics client before its first frame; nothing else.
#pragma once

#include "engine/scene/component.h"

namespace Verdane {

class GameAnalyticsInit : public engine::Component {
 public:
  void Start() override;
};

}  // namespace Verdane
