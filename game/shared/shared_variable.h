// SharedVariable<T>: an asset holding one value that several components read and write.
// Writing stores the value and notifies the change listeners.
#pragma once

#include "engine/core/listener_list.h"
#include "engine/scene/asset.h"
#include "game/shared/stored_value.h"

namespace engine {
template <class T>
class TypeBuilder;
}

// Decides whether a write leaves a variable unchanged, so that it notifies no one. By
// default every write notifies; equatable kinds (the fighting style) specialise this.
template <class T>
struct VariableEquality {
  static bool Unchanged(const Stored<T>& /*current*/, const Stored<T>& /*incoming*/) { return false; }
};

template <class T>
class SharedVariable : public engine::Asset {
 public:
  using Value = Stored<T>;
  using Listeners = engine::ListenerList<const Value&>;

  const Value& GetValue() const { return value_; }
  void SetValue(const Value& value) {
    bool unchanged = VariableEquality<T>::Unchanged(value_, value);
    value_ = value;
    if (!unchanged) changed_.Call(value_);
  }

  typename Listeners::Id AddChangeListener(typename Listeners::Callback callback) {
    return changed_.Add(std::move(callback));
  }
  void RemoveChangeListener(typename Listeners::Id id) { changed_.Remove(id); }

  static void Reflect(engine::TypeBuilder<SharedVariable>& type);

 private:
  Value value_{};
  Listeners changed_;
};
