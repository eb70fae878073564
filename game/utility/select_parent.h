// SelectParent: an editor selection aid naming the object to select instead of this one (a
// model's root rather than one of its meshes); it does nothing while the game runs.
#pragma once

#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/ref.h"

namespace Verdane::Utility {

class SelectParent : public engine::Component {
 public:
  engine::Ref<engine::GameObject> targetSelection;

  static void Reflect(engine::TypeBuilder<SelectParent>& type);
};

}  // namespace Verdane::Utility
