// Registers the shared-state kinds for the engine's value types. Game types (fighting
// styles, sound sets, energy data) register theirs beside their own classes.
#include <string>

#include "engine/core/vec2.h"
#include "engine/scene/game_object.h"
#include "game/shared/shared_registration.h"

// Registers the channel and listener that carry no value under plain names, then the valued kinds
// for eight engine types from one static initialiser. EventChannel<void> is a full class
// specialisation, so it needs its own Reflect here.
void EventChannel<void>::Reflect(engine::TypeBuilder<EventChannel>& type) {
  type.Operation("Raise", &EventChannel::Raise);
}

// An explicit specialisation must be declared before anything instantiates it, so this stays above
// the registration below.
template <>
void EventChannelListener<void>::Reflect(engine::TypeBuilder<EventChannelListener>& type) {
  type.Field("channel", &EventChannelListener::channel).Field("response", &EventChannelListener::response);
}

ENGINE_REGISTER_AS(EventChannel<>, engine::Asset, "EventChannel")
ENGINE_REGISTER_AS(EventChannelListener<>, engine::Component, "EventChannelListener")

namespace {
// bool goes without a list: std::vector<bool> yields proxies, which cannot bind to the bool& that
// SharedList's indexing returns.
[[maybe_unused]] const bool registered = RegisterSharedKinds<bool, KIND_CHANNEL | KIND_VARIABLE | KIND_CONSTANT>("bool") && RegisterSharedKinds<int>("int") &&
                                         RegisterSharedKinds<float>("float") &&
                                         RegisterSharedKinds<std::string>("string") &&
                                         RegisterSharedKinds<engine::Vec2>("Vec2") &&
                                         RegisterSharedKinds<engine::Vec3>("Vec3") &&
                                         RegisterSharedKinds<engine::GameObject>("GameObject") &&
                                         RegisterSharedKinds<engine::Object>("Object");
}  // namespace
