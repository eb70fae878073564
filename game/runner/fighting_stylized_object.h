// FightingStylizedObject: the base of everything that carries a fighting style (doors,
// roadside enemies, challenges, tasks). It keeps the style and rebuilds the object's look
// when the style changes, once before the first frame or whenever a designer edits it.
#pragma once

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "game/runner/fighting_style.h"

class FightingStylizedObject : public engine::Component {
 public:
  // Stores the style; subclasses rebuild their look for it.
  virtual void SetStyle(engine::Ref<FightingStyle> style);

  engine::Ref<FightingStyle> FightingStyleOf() const { return fightingStyle; }

  void Start() override;
  void OnValidate() override;

  static void Reflect(engine::TypeBuilder<FightingStylizedObject>& type);

 protected:
  void Refresh();

  engine::Ref<FightingStyle> fightingStyle;

 private:
  // Rebuilds the look when the style is not the last one applied (the same asset or not).
  void ApplyStyleIfChanged();

  engine::Ref<FightingStyle> oldStyle;  // stored with the object, hidden from designers
};
