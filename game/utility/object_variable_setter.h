// ObjectVariableSetter: publishes its own scene object in a shared variable each time it is
// enabled (the current level's root, the active camera target), raising the variable's change.
#pragma once

#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/ref.h"
#include "game/shared/shared_variable.h"

namespace Verdane::Utility {

class ObjectVariableSetter : public engine::Component {
 public:
  engine::Ref<SharedVariable<engine::GameObject>> objectVariable;

  void OnEnable() override;

  static void Reflect(engine::TypeBuilder<ObjectVariableSetter>& type);
};

}  // namespace Verdane::Utility
