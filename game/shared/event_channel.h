// EventChannel: an asset that is raised, with or without a value, and calls everything
// registered to it. Components talk through channels instead of calling each other;
// which listener answers which channel is level data.
//
// EventChannel<> carries no value; EventChannel<float> (int, Vec2, FightingStyle,
// SoundSet) carries one. RaiseIfAssigned raises a channel reference that may be unset.
#pragma once

#include "engine/core/listener_list.h"
#include "engine/scene/asset.h"
#include "engine/scene/ref.h"
#include "game/shared/stored_value.h"

namespace engine {
template <class T>
class TypeBuilder;
}

template <class T = void>
class EventChannel : public engine::Asset {
 public:
  using Value = Stored<T>;
  using Listeners = engine::ListenerList<const Value&>;

  typename Listeners::Id AddListener(typename Listeners::Callback callback) {
    return listeners_.Add(std::move(callback));
  }
  void RemoveListener(typename Listeners::Id id) { listeners_.Remove(id); }
  void Raise(const Value& value) { listeners_.Call(value); }
  std::size_t ListenerCount() const { return listeners_.Count(); }

  static void Reflect(engine::TypeBuilder<EventChannel>& type);

 private:
  Listeners listeners_;
};

template <>
class EventChannel<void> : public engine::Asset {
 public:
  using Listeners = engine::ListenerList<>;

  Listeners::Id AddListener(Listeners::Callback callback) { return listeners_.Add(std::move(callback)); }
  void RemoveListener(Listeners::Id id) { listeners_.Remove(id); }
  void Raise() { listeners_.Call(); }
  std::size_t ListenerCount() const { return listeners_.Count(); }

  static void Reflect(engine::TypeBuilder<EventChannel>& type);

 private:
  Listeners listeners_;
};

// Raises the channel when the reference names one; a missing channel is skipped.
template <class T, class... Value>
void RaiseIfAssigned(const engine::Ref<EventChannel<T>>& channel, const Value&... value) {
  if (EventChannel<T>* c = channel.Get()) c->Raise(value...);
}
