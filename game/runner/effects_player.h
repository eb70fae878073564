// EffectsPlayer: plays a character model's particle effects (attack hit, task hit,
// transformation, drink collection). Every character model carries one, so the effects
// follow the model that is shown.
#pragma once

#include "engine/core/vec3.h"
#include "engine/particles/particle_effect.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"

class EffectsPlayer : public engine::Component {
 public:
  engine::Ref<engine::ParticleEffect> attackHitEffect;
  engine::Ref<engine::ParticleEffect> taskHitEffect;
  engine::Ref<engine::ParticleEffect> transformationEffect;
  engine::Ref<engine::ParticleEffect> drinkCollectEffect;

  // Delayed calls by name on this component: a model destroyed before the delay ends
  // takes its pending effect with it.
  void PlayAttackHit(float delay);
  void PlayTaskHit(float delay);
  void PlayTransformationEffect();
  void PlayDrinkCollectEffect(engine::Vec3 position);

  static void Reflect(engine::TypeBuilder<EffectsPlayer>& type);

 private:
  void PlayAttackHitEffect();
  void PlayTaskHitEffect();
};
