/*
 * Ties each object's handle table slot to its lifetime and caches its registered type on the first
 * lookup.
 */
#include "engine/scene/object.h"

#include "engine/scene/type_builder.h"
#include "engine/types/type_registry.h"

namespace engine {

Object::Object() : handle_(object_table::Add(*this)) {}

Object::~Object() { object_table::Remove(handle_, *this); }

const TypeInfo& Object::LookUpType() const {
  // Inside a base class constructor typeid names that base, and the cache would keep it.
  type_ = &TypeRegistry::ForDynamicType(typeid(*this));
  return *type_;
}

}  // namespace engine

ENGINE_REGISTER_AS(engine::Object, void, "Object")
