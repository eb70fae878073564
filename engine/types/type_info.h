// Runtime description of a registered class: its name, base, fields and operations.
// Data files, instantiation, bindings and delayed calls by name all go through it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/types/value_type.h"

namespace engine {

class Object;

enum class TypeKind { Record, Object, GameObject, Component, Asset };

// Per-frame steps and callbacks a component class implements; components without them are
// never visited for them.
enum HookBits : uint32_t {
  HOOK_UPDATE = 1u << 0,
  HOOK_LATE_UPDATE = 1u << 1,
  HOOK_FIXED_UPDATE = 1u << 2,
  // Physics callbacks: only components that listen are handed contacts.
  HOOK_TRIGGER_ENTER = 1u << 3,
  HOOK_COLLISION = 1u << 4,  // any of OnCollisionEnter, Stay, Exit
  HOOK_VISIBILITY = 1u << 5,  // OnBecameVisible or OnBecameInvisible
};

enum FieldFlags : uint32_t {
  FIELD_NONE = 0,
  // Stored with the object but not shown to designers (rebuilt models, last applied style).
  FIELD_HIDDEN = 1u << 0,
};

struct FieldInfo {
  std::string name;
  const ValueType* type = nullptr;
  // The field's address inside an owner; the owner is an Object* for object types and the
  // record itself for record types.
  std::function<void*(void*)> address;
  uint32_t flags = FIELD_NONE;
  // Bytes to copy with memcpy for plain values without references; 0 for everything else.
  std::size_t trivialSize = 0;

  // The same address, from the field's offset once it is known: reflected classes use
  // single inheritance from Object, so the offset is the same in every object.
  void* Address(void* owner) const {
    if (offset_ == UNKNOWN_OFFSET) {
      offset_ = static_cast<char*>(address(owner)) - static_cast<char*>(owner);
    }
    return static_cast<char*>(owner) + offset_;
  }
  void* Address(const void* owner) const { return Address(const_cast<void*>(owner)); }
  bool HasRefs() const {
    if (hasRefs_ < 0) hasRefs_ = type->HasRefs() ? 1 : 0;
    return hasRefs_ == 1;
  }

 private:
  static constexpr std::ptrdiff_t UNKNOWN_OFFSET = PTRDIFF_MIN;
  mutable std::ptrdiff_t offset_ = UNKNOWN_OFFSET;
  mutable int8_t hasRefs_ = -1;
};

struct OperationInfo {
  std::string name;
  const ValueType* argument = nullptr;  // nullptr: takes no argument
  // Private operations are reachable by name (delayed calls) but not offered for binding.
  bool bindable = true;
  std::function<void(Object&, const void* argument)> invoke;
};

class TypeInfo {
 public:
  std::string name;
  const TypeInfo* base = nullptr;
  TypeKind kind = TypeKind::Record;
  uint32_t hooks = 0;
  bool registered = false;
  Object* (*create)() = nullptr;  // nullptr for abstract or non-object types
  std::vector<FieldInfo> fields;        // declared by this class, base fields excluded
  std::vector<OperationInfo> operations;

  // Whether this type is `other` or derives from it. Once both chains are wholly registered
  // it is one comparison: `other` sits at its own depth in this type's chain or nowhere.
  bool IsA(const TypeInfo& other) const {
    if (!chain_.empty() && !other.chain_.empty()) {
      const std::size_t depth = other.chain_.size() - 1;
      return depth < chain_.size() && chain_[depth] == &other;
    }
    for (const TypeInfo* t = this; t; t = t->base) {
      if (t == &other) return true;
    }
    return false;
  }
  bool IsAbstract() const { return create == nullptr; }

  // Fields of the whole class chain, base class first. Computed once: registration is over
  // before any object is loaded or copied.
  const std::vector<const FieldInfo*>& AllFields() const;
  const FieldInfo* FindField(std::string_view fieldName) const;
  // An operation by name and argument type (nullptr: none), searching base classes too.
  const OperationInfo* FindOperation(std::string_view opName, const ValueType* argument) const;
  // Every overload with that name, most derived first.
  std::vector<const OperationInfo*> FindOperations(std::string_view opName) const;
  std::vector<const OperationInfo*> AllOperations() const;

 private:
  friend class TypeRegistry;

  // The chain from the root class down to this one, known once every class in it has
  // registered (registration order across files is free); empty until then.
  std::vector<const TypeInfo*> chain_;
  mutable std::vector<const FieldInfo*> allFields_;
  mutable bool allFieldsKnown_ = false;
};

}  // namespace engine
