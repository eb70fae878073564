/*
 * Keeps the current style beside the last one applied by the change check, and calls the virtual
 * SetStyle when they differ, so a subclass rebuilds through one method.
 */
#include "game/runner/fighting_stylized_object.h"

#include "engine/scene/type_builder.h"

void FightingStylizedObject::SetStyle(engine::Ref<FightingStyle> style) { fightingStyle = style; }

// Goes through the virtual call without the change check, so the look is rebuilt even for the same
// style.
void FightingStylizedObject::Refresh() { SetStyle(fightingStyle); }

void FightingStylizedObject::ApplyStyleIfChanged() {
  if (fightingStyle.Get() == oldStyle.Get()) return;
  SetStyle(fightingStyle);
  oldStyle = fightingStyle;
}

void FightingStylizedObject::Start() { ApplyStyleIfChanged(); }

void FightingStylizedObject::OnValidate() { ApplyStyleIfChanged(); }

void FightingStylizedObject::Reflect(engine::TypeBuilder<FightingStylizedObject>& type) {
  type.Field("fightingStyle", &FightingStylizedObject::fightingStyle)
      .Field("oldStyle", &FightingStylizedObject::oldStyle, engine::FIELD_HIDDEN)
      .Operation("SetStyle", &FightingStylizedObject::SetStyle);
}

ENGINE_REGISTER(FightingStylizedObject, engine::Component)
