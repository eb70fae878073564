// ToggleHideUI: shows or hides a group of interface elements (a screenshot mode, a clean
// view for recording). Other elements are switched on or off with everything below them;
// the component's own object stays active and turns its image and label clear instead, so
// it can still be pressed to bring the group back.
#pragma once

#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/ref.h"

namespace Verdane::Utility {

class ToggleHideUI : public engine::Component {
 public:
  std::vector<engine::Ref<engine::GameObject>> images;
  bool state = true;  // shown

  void Toggle();
  // The argument is stored as it comes: true shows the elements, false hides them.
  void SetState(bool isHidden);

  static void Reflect(engine::TypeBuilder<ToggleHideUI>& type);

 private:
  void ApplyState();
  // Sets `object` and each of its descendants one by one.
  static void _Toggle(engine::GameObject& object, bool active);
};

}  // namespace Verdane::Utility
