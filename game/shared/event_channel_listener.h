// EventChannelListener: answers a channel with a designer-bound event, so a level wires
// "when this is raised, call that" as data. It listens while it is enabled.
#pragma once

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "game/shared/designer_event.h"
#include "game/shared/event_channel.h"
#include "game/shared/shared_variable.h"

template <class T = void>
class EventChannelListener : public engine::Component {
 public:
  engine::Ref<EventChannel<T>> channel;
  DesignerEvent<T> response;

  void OnEnable() override {
    if (EventChannel<T>* c = channel.Get()) {
      listening_ = channel;
      if constexpr (std::is_void_v<T>) {
        id_ = c->AddListener([this] { response.Invoke(); });
      } else {
        id_ = c->AddListener([this](const Stored<T>& value) { response.Invoke(value); });
      }
    }
  }
  void OnDisable() override {
    if (EventChannel<T>* c = listening_.Get()) c->RemoveListener(id_);
    listening_.Reset();
  }

  static void Reflect(engine::TypeBuilder<EventChannelListener>& type);

 private:
  engine::Ref<EventChannel<T>> listening_;
  typename EventChannel<T>::Listeners::Id id_ = 0;
};

// Answers a variable's changes with a designer-bound event that receives the new value.
template <class T>
class VariableChangeListener : public engine::Component {
 public:
  engine::Ref<SharedVariable<T>> variable;
  DesignerEvent<T> response;

  void OnEnable() override {
    if (SharedVariable<T>* v = variable.Get()) {
      listening_ = variable;
      id_ = v->AddChangeListener([this](const Stored<T>& value) { response.Invoke(value); });
    }
  }
  void OnDisable() override {
    if (SharedVariable<T>* v = listening_.Get()) v->RemoveChangeListener(id_);
    listening_.Reset();
  }

  static void Reflect(engine::TypeBuilder<VariableChangeListener>& type);

 private:
  engine::Ref<SharedVariable<T>> listening_;
  typename SharedVariable<T>::Listeners::Id id_ = 0;
};
