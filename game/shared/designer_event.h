// DesignerEvent: a designer-bound list of target operations, invoked in order. Each
// binding names a target (a component on an object of the template, the object itself, or
// an asset), one of its operations, and optionally a fixed argument. An operation of one
// argument without a fixed one takes the event's own value. In data files:
//
//   [{"object": "Runner", "component": "RunnerController", "operation": "Move", "argument": true},
//    {"object": "Hud/WinPanel", "operation": "SetActive", "argument": true},
//    {"asset": "channels/onLevelWin", "operation": "Raise"}]
#pragma once

#include <string>
#include <vector>

#include "engine/scene/ref.h"
#include "engine/scene/ref_value_type.h"
#include "engine/types/value_type.h"
#include "engine/types/value_types.h"
#include "game/shared/stored_value.h"

namespace engine {
struct OperationInfo;
class LoadContext;
class SaveContext;
}  // namespace engine

// The operation a binding was last found to call, and what it was found for. Raises reuse it
// while the binding names the same target (a handle names one object only, and a destroyed
// target is skipped before this is read), operation and argument type, and the event's value
// type is the same; otherwise the binding is looked up again.
struct ResolvedOperation {
  engine::ObjectHandle target;
  const engine::ValueType* argument = nullptr;
  const engine::ValueType* eventValue = nullptr;
  const engine::OperationInfo* operation = nullptr;
};

struct EventBinding {
  engine::Ref<engine::Object> target;
  std::string operation;
  engine::OwnedValue argument;  // empty: none, or the event's value
  // Not part of the binding's value: comparisons ignore it, and a copy whose target is
  // remapped (instantiation) looks its operation up again.
  mutable ResolvedOperation resolved;

  bool operator==(const EventBinding& other) const {
    return target.Handle() == other.target.Handle() && operation == other.operation && argument == other.argument;
  }
};

// The untyped core shared by every DesignerEvent<T>.
class DesignerEventBase {
 public:
  // Binds `operation` of `target`; false (with an error logged) when the target has no
  // such operation that fits this event.
  bool AddBinding(engine::Object& target, std::string operation);
  bool AddBinding(engine::Object& target, std::string operation, engine::OwnedValue argument);
  void Clear() { bindings_.clear(); }
  const std::vector<EventBinding>& Bindings() const { return bindings_; }
  std::vector<EventBinding>& MutableBindings() { return bindings_; }
  bool Empty() const { return bindings_.empty(); }
  bool operator==(const DesignerEventBase& other) const { return bindings_ == other.bindings_; }

  // The operation a binding calls, given the type of the event's value (nullptr: none).
  static const engine::OperationInfo* Resolve(const EventBinding& binding, const engine::ValueType* eventValue);
  // The same, looked up once and kept in the binding until what it depends on changes.
  static const engine::OperationInfo* Resolved(const EventBinding& binding, const engine::ValueType* eventValue);

 protected:
  void InvokeAll(const engine::ValueType* valueType, const void* value) const;
  std::vector<EventBinding> bindings_;
};

template <class T = void>
class DesignerEvent : public DesignerEventBase {
 public:
  void Invoke(const Stored<T>& value) const { InvokeAll(&engine::ValueTypeOf<Stored<T>>(), &value); }
};

template <>
class DesignerEvent<void> : public DesignerEventBase {
 public:
  void Invoke() const { InvokeAll(nullptr, nullptr); }
};

// Data-file form of the bindings, checked against the targets' operations.
void LoadBindings(const engine::Json& json, DesignerEventBase& event, const engine::ValueType* eventValue,
                  engine::LoadContext& ctx);
void SaveBindings(const DesignerEventBase& event, engine::Json& out, engine::SaveContext& ctx);
