// Reading and writing the registered fields of a component or an asset as one JSON object.
// Saving leaves out the fields that still hold the value a new object starts with, so files
// carry only what a designer set.
#pragma once

#include <initializer_list>
#include <string_view>

#include "engine/types/json_fwd.h"
#include "engine/types/serial_context.h"

namespace engine {

class Object;
class TypeInfo;

// Loads every key of `json` except the `reserved` ones; unknown keys are errors that name
// the nearest field.
void LoadObjectFields(Object& object, const Json& json, std::initializer_list<std::string_view> reserved,
                      LoadContext& ctx);
// The fields that differ from a new object's, in registration order, into `out`.
void SaveObjectFields(const Object& object, SaveContext& ctx, Json& out);
// A new object of the type, kept for comparisons; nullptr for types that cannot be made.
const Object* DefaultInstance(const TypeInfo& type);

}  // namespace engine
