/*
 * Moves registered fields between an object and JSON, driven by the object's type information.
 * Loading hands over to LoadFields; saving compares each field with a default instance of the same
 * type and writes only those that differ.
 */
#include "engine/data/object_fields.h"

#include <map>

#include "engine/scene/object.h"
#include "engine/types/json.h"
#include "engine/types/type_info.h"
#include "engine/types/type_registry.h"
#include "engine/types/value_types.h"

namespace engine {

void LoadObjectFields(Object& object, const Json& json, std::initializer_list<std::string_view> reserved,
                      LoadContext& ctx) {
  LoadFields(object.Type(), json, &object, reserved, ctx);
}

const Object* DefaultInstance(const TypeInfo& type) {
  // Kept for the whole run on purpose: objects must not outlive the handle table at exit.
  static auto* defaults = new std::map<const TypeInfo*, Object*>();
  auto it = defaults->find(&type);
  if (it != defaults->end()) return it->second;
  // A type without a create function is stored as nullptr, so later lookups return from the map at
  // once.
  Object* made = type.create ? type.create() : nullptr;
  defaults->emplace(&type, made);
  return made;
}

void SaveObjectFields(const Object& object, SaveContext& ctx, Json& out) {
  const TypeInfo& type = object.Type();
  const Object* defaults = DefaultInstance(type);
  auto* self = const_cast<Object*>(&object);  // address() only computes an address
  for (const FieldInfo* field : type.AllFields()) {
    void* value = field->Address(self);
    // Without a default instance there is nothing to compare with, so every field is written.
    if (defaults && field->type->Equal(value, field->Address(const_cast<Object*>(defaults)))) continue;
    field->type->Save(value, out[field->name], ctx);
  }
}

}  // namespace engine
