// ObjectListAdapter: lets events add scene objects to a shared list and take them out again
// (the enemies alive, the targets in reach), so list keeping needs no code.
#pragma once

#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/ref.h"
#include "game/shared/shared_list.h"

namespace Verdane::Utility {

class ObjectListAdapter : public engine::Component {
 public:
  engine::Ref<SharedList<engine::GameObject>> objectList;

  // Both do nothing without a list.
  void Add(const engine::Ref<engine::GameObject>& value);
  void Remove(const engine::Ref<engine::GameObject>& value);

  static void Reflect(engine::TypeBuilder<ObjectListAdapter>& type);
};

}  // namespace Verdane::Utility
