// Door: a style door along the track. It shows the model of its style and, when the
// character runs into it, announces that style on a channel (the character takes it on).
// A forward ray from the character decides which of two touching doors it is heading into.
#pragma once

#include <string>

#include "engine/scene/game_object.h"
#include "engine/scene/ref.h"
#include "game/runner/fighting_stylized_object.h"
#include "game/shared/event_channel.h"

class Door : public FightingStylizedObject {
 public:
  engine::Ref<EventChannel<FightingStyle>> onFightingStyleChangeEvent;
  // Without it the door never builds a model.
  engine::Ref<engine::GameObject> defaultModel;
  std::string playerTag = "Player";

  // Rebuilds the model for `style`; the door's own style stays as it is.
  void SetStyle(engine::Ref<FightingStyle> style) override;
  // Only entering the door's trigger volume is a pass; the solid board that rays must hit
  // is met by the character too.
  void OnTriggerEnter(engine::Collider& other, engine::Collider& self) override;

  engine::GameObject* Model() const { return model.Get(); }

  static void Reflect(engine::TypeBuilder<Door>& type);

 private:
  // Stored with the door, so a door edited by the tools keeps the model built for it.
  engine::Ref<engine::GameObject> model;
};
