/*
 * Forwards Add and Remove from events to the shared list that `objectList` refers to; the adapter
 * itself keeps no objects.
 */
#include "game/utility/object_list_adapter.h"

#include "engine/scene/type_builder.h"

namespace Verdane::Utility {

void ObjectListAdapter::Add(const engine::Ref<engine::GameObject>& value) {
  // The reference is resolved on each call, so a list assigned later is picked up without any
  // setup.
  if (SharedList<engine::GameObject>* list = objectList.Get()) list->Add(value);
}

void ObjectListAdapter::Remove(const engine::Ref<engine::GameObject>& value) {
  if (SharedList<engine::GameObject>* list = objectList.Get()) list->Remove(value);
}

void ObjectListAdapter::Reflect(engine::TypeBuilder<ObjectListAdapter>& type) {
  type.Field("objectList", &ObjectListAdapter::objectList)
      .Operation("Add", &ObjectListAdapter::Add)
      .Operation("Remove", &ObjectListAdapter::Remove);
}

}  // namespace Verdane::Utility

ENGINE_REGISTER_AS(Verdane::Utility::ObjectListAdapter, engine::Component, "ObjectListAdapter")
