// TriggerEvent: a trigger volume that invokes a designer-bound event when a collider with
// the given tag enters it, so a level can wire "the character reached the finish" to the
// game manager's LevelWin as data.
#pragma once

#include <string>

#include "engine/scene/component.h"
#include "game/shared/designer_event.h"

class TriggerEvent : public engine::Component {
 public:
  std::string tag = "Player";
  bool once = true;  // the first entry only
  DesignerEvent<> onEnter;

  void OnTriggerEnter(engine::Collider& other, engine::Collider& self) override;

  static void Reflect(engine::TypeBuilder<TriggerEvent>& type);

 private:
  bool fired = false;
};
