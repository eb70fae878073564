// The root of everything a Ref can point at: scene objects, components and assets.
// Each live object owns a slot in a generational handle table, so a reference to a
// destroyed object resolves to nothing instead of dangling.
#pragma once

#include <string>
#include <string_view>

#include "engine/types/object_handle.h"
#include "engine/types/object_table.h"

namespace engine {

class TypeInfo;

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  ObjectHandle Handle() const { return handle_; }
  // The registered type of the object's dynamic class. Inline: type checks in a frame ask it
  // for every component they pass.
  const TypeInfo& Type() const { return type_ ? *type_ : LookUpType(); }

  virtual const std::string& Name() const { return name_; }
  virtual void SetName(std::string name) { name_ = std::move(name); }

  // The live object behind a handle, or nullptr once it has been destroyed.
  static Object* Resolve(ObjectHandle handle) { return object_table::Resolve(handle); }
  // Number of live objects, for leak checks in tests.
  static std::size_t LiveCount() { return object_table::LiveCount(); }
  // One more than the largest handle index in use: tables keyed by handle index fit in it.
  static std::size_t HandleCapacity() { return object_table::Capacity(); }

 private:
  // A copy made through its type's `create` knows the type already, without the lookup.
  friend class Scene;

  const TypeInfo& LookUpType() const;

  ObjectHandle handle_;
  mutable const TypeInfo* type_ = nullptr;
  std::string name_;
};

}  // namespace engine
