// Reaches a component's registered field by its data name, as a data file does: for fields
// that designers set but code keeps private. A name that is not registered fails the test.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/scene/object.h"
#include "engine/types/type_info.h"

namespace test {

template <class T>
T& RegisteredField(engine::Object& object, std::string_view name) {
  const engine::FieldInfo* field = object.Type().FindField(name);
  if (!field) throw std::logic_error(object.Type().name + " registers no field \"" + std::string(name) + "\"");
  return *static_cast<T*>(field->Address(static_cast<void*>(&object)));
}

}  // namespace test
