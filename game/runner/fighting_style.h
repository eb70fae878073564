// FightingStyle: a designer-made style (karate, boxing...) with everything that changes with
// it: the character, door, enemy and task models, and the timing of the attack and task
// animations. The character carries one at a time; doors, enemies and challenges carry one.
#pragma once

#include <vector>

#include "engine/core/rgba.h"
#include "engine/data/template.h"
#include "engine/scene/asset.h"
#include "engine/scene/ref.h"
#include "game/shared/shared_variable.h"

namespace engine {
template <class T>
class TypeBuilder;
}

struct CharacterData {
  // The character model for the style. `template` is a C++ keyword; its data name is "template".
  engine::Ref<engine::Template> template_;
  bool useTaskAnimationForScoreSequence = false;
  static void Reflect(engine::TypeBuilder<CharacterData>& type);
};

struct DoorData {
  engine::Ref<engine::Template> template_;
  static void Reflect(engine::TypeBuilder<DoorData>& type);
};

struct FightData {
  std::vector<engine::Ref<engine::Template>> template_;  // enemy models; one is picked at random
  float hitTime = 0.0f;
  float animationSpeedMultiplier = 1.0f;  // at least 0.01
  bool isAnimationMasked = false;
  // The real delay from the attack trigger to the impact.
  float ScaledHitTime() const;
  static void Reflect(engine::TypeBuilder<FightData>& type);
};

struct TaskData {
  engine::Ref<engine::Template> template_;  // a TaskObject template
  float hitTime = 0.0f;
  float animationSpeedMultiplier = 1.0f;  // at least 0.01
  bool isAnimationMasked = false;
  float ScaledHitTime() const;
  static void Reflect(engine::TypeBuilder<TaskData>& type);
};

class FightingStyle : public engine::Asset {
 public:
  engine::Rgba color = engine::Rgba::White();
  CharacterData characterData;
  DoorData doorData;
  FightData fightData;
  TaskData taskData;
  // Kept with the style; nothing reads it.
  engine::Ref<engine::Asset> material;

  // True exactly when `other` is a live style with the same name: two assets named alike
  // are equal.
  bool Equals(engine::Ref<FightingStyle> other) const;

  static void Reflect(engine::TypeBuilder<FightingStyle>& type);
};

// The character's style variable is of the equatable kind: a write of an equal style
// notifies no one.
template <>
struct VariableEquality<FightingStyle> {
  static bool Unchanged(const engine::Ref<FightingStyle>& current, const engine::Ref<FightingStyle>& incoming) {
    if (!current) return !incoming;
    return current->Equals(incoming);
  }
};
