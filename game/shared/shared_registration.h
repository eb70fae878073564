// Reflection of the shared-state kinds, and RegisterSharedKinds<T>, which registers every
// kind for one value type under names such as "SharedVariable<float>". Included only by
// the .cpp files that register a value type.
#pragma once

#include <string>

#include "engine/scene/type_builder.h"
#include "game/shared/designer_event_type.h"
#include "game/shared/event_channel.h"
#include "game/shared/event_channel_listener.h"
#include "game/shared/shared_constant.h"
#include "game/shared/shared_list.h"
#include "game/shared/shared_variable.h"
#include "game/shared/value_ref_type.h"

// Defines the Reflect functions that the shared-kind templates only declare, and registers the
// chosen kinds for a value type. RegisterSharedKinds turns the value's name into a suffix, then
// registers the asset kinds the mask selects; channels and variables bring their listener
// component with them. The definitions must be visible wherever these templates are registered, or
// their Reflect functions could not be instantiated.
template <class T>
void EventChannel<T>::Reflect(engine::TypeBuilder<EventChannel>& type) {
  type.Operation("Raise", &EventChannel::Raise);
}

template <class T>
void SharedVariable<T>::Reflect(engine::TypeBuilder<SharedVariable>& type) {
  // The field is bound to value_ itself, so a write through it bypasses SetValue and notifies no
  // change listener; the SetValue operation does notify.
  type.Field("value", &SharedVariable::value_).Operation("SetValue", &SharedVariable::SetValue);
}

template <class T>
void SharedConstant<T>::Reflect(engine::TypeBuilder<SharedConstant>& type) {
  type.Field("value", &SharedConstant::value_);
}

template <class T>
void SharedList<T>::Reflect(engine::TypeBuilder<SharedList>& type) {
  type.Field("items", &SharedList::items_);
}

template <class T>
void EventChannelListener<T>::Reflect(engine::TypeBuilder<EventChannelListener>& type) {
  type.Field("channel", &EventChannelListener::channel).Field("response", &EventChannelListener::response);
}

template <class T>
void VariableChangeListener<T>::Reflect(engine::TypeBuilder<VariableChangeListener>& type) {
  type.Field("variable", &VariableChangeListener::variable).Field("response", &VariableChangeListener::response);
}

// Which kinds to register for a value type.
enum SharedKinds : unsigned {
  // One bit per kind, so that masks combine with |: channel, variable and constant give 1 + 2 + 4
  // = 7, and KIND_ALL is 15.
  KIND_CHANNEL = 1u << 0,
  KIND_VARIABLE = 1u << 1,
  KIND_CONSTANT = 1u << 2,
  KIND_LIST = 1u << 3,
  KIND_ALL = KIND_CHANNEL | KIND_VARIABLE | KIND_CONSTANT | KIND_LIST,
};

template <class T, unsigned Kinds = KIND_ALL>
bool RegisterSharedKinds(const std::string& valueName) {
  const std::string suffix = "<" + valueName + ">";
  // Kinds is a template argument, so a branch that is not selected is discarded and its kind is
  // not instantiated for T here.
  if constexpr ((Kinds & KIND_CHANNEL) != 0) {
    engine::RegisterType<EventChannel<T>, engine::Asset>("EventChannel" + suffix);
    engine::RegisterType<EventChannelListener<T>, engine::Component>("EventChannelListener" + suffix);
  }
  if constexpr ((Kinds & KIND_VARIABLE) != 0) {
    engine::RegisterType<SharedVariable<T>, engine::Asset>("SharedVariable" + suffix);
    engine::RegisterType<VariableChangeListener<T>, engine::Component>("VariableChangeListener" + suffix);
  }
  if constexpr ((Kinds & KIND_CONSTANT) != 0) engine::RegisterType<SharedConstant<T>, engine::Asset>("SharedConstant" + suffix);
  if constexpr ((Kinds & KIND_LIST) != 0) engine::RegisterType<SharedList<T>, engine::Asset>("SharedList" + suffix);
  // The result is constant; it lets calls initialise a static bool and be chained with &&, where a
  // false would skip the calls after it.
  return true;
}
