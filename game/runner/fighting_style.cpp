/*
 * Describes a fighting style and its four data groups to the type system, and supplies the two
 * calculations made on them: the hit delay corrected for animation speed, and equality by name.
 * Equality feeds VariableEquality, which decides whether a write to a style variable counts as a
 * change.
 */
#include "game/runner/fighting_style.h"

#include <algorithm>

#include "engine/scene/type_builder.h"
#include "game/shared/shared_registration.h"

namespace {

// The designer range keeps the multiplier from reaching zero; a stray value in a file must
// not divide by zero.
float Scaled(float hitTime, float multiplier) { return hitTime / std::max(multiplier, 0.01f); }

}  // namespace

// A faster animation reaches its impact sooner: hitTime 0.6 at multiplier 1.5 gives 0.4. A
// multiplier of 0 is treated as 0.01.
float FightData::ScaledHitTime() const { return Scaled(hitTime, animationSpeedMultiplier); }
float TaskData::ScaledHitTime() const { return Scaled(hitTime, animationSpeedMultiplier); }

bool FightingStyle::Equals(engine::Ref<FightingStyle> other) const {
  const FightingStyle* o = other.Get();
  // The null test must come first, as Name() is read through the pointer. An empty reference is
  // therefore unequal to every style.
  return o != nullptr && o->Name() == Name();
}

void CharacterData::Reflect(engine::TypeBuilder<CharacterData>& type) {
  type.Field("template", &CharacterData::template_)
      .Field("useTaskAnimationForScoreSequence", &CharacterData::useTaskAnimationForScoreSequence);
}

void DoorData::Reflect(engine::TypeBuilder<DoorData>& type) { type.Field("template", &DoorData::template_); }

void FightData::Reflect(engine::TypeBuilder<FightData>& type) {
  // Here "template" is a list of models, while the other three groups use the same data name for a
  // single reference.
  type.Field("template", &FightData::template_)
      .Field("hitTime", &FightData::hitTime)
      .Field("animationSpeedMultiplier", &FightData::animationSpeedMultiplier)
      .Field("isAnimationMasked", &FightData::isAnimationMasked);
}

void TaskData::Reflect(engine::TypeBuilder<TaskData>& type) {
  type.Field("template", &TaskData::template_)
      .Field("hitTime", &TaskData::hitTime)
      .Field("animationSpeedMultiplier", &TaskData::animationSpeedMultiplier)
      .Field("isAnimationMasked", &TaskData::isAnimationMasked);
}

void FightingStyle::Reflect(engine::TypeBuilder<FightingStyle>& type) {
  type.Field("color", &FightingStyle::color)
      .Field("characterData", &FightingStyle::characterData)
      .Field("doorData", &FightingStyle::doorData)
      .Field("fightData", &FightingStyle::fightData)
      .Field("taskData", &FightingStyle::taskData)
      .Field("material", &FightingStyle::material);
}

// The four groups are plain values stored inside the style, so they are registered without a base;
// only the style itself is an asset.
ENGINE_REGISTER(CharacterData, void)
ENGINE_REGISTER(DoorData, void)
ENGINE_REGISTER(FightData, void)
ENGINE_REGISTER(TaskData, void)
ENGINE_REGISTER(FightingStyle, engine::Asset)

namespace {
[[maybe_unused]] const bool styleKinds =
    RegisterSharedKinds<FightingStyle, KIND_CHANNEL | KIND_VARIABLE | KIND_LIST>("FightingStyle");
}
