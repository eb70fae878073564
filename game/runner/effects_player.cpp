/*
 * Starts four particle effects of a character model, two at once and two after a delay. An
 * unassigned effect is skipped without a message. The delayed pair goes through Invoke, which
 * finds its target by name, so PlayAttackHit and PlayTaskHit depend on the private operations
 * registered in Reflect.
 */
#include "game/runner/effects_player.h"

#include "engine/scene/transform.h"
#include "engine/scene/type_builder.h"

namespace {

void PlayWithChildren(const engine::Ref<engine::ParticleEffect>& effect) {
  if (engine::ParticleEffect* e = effect.Get()) e->Play(true);
}

}  // namespace

// The string has to match the name in Reflect; the compiler does not check it.
void EffectsPlayer::PlayAttackHit(float delay) { Invoke("PlayAttackHitEffect", delay); }

void EffectsPlayer::PlayTaskHit(float delay) { Invoke("PlayTaskHitEffect", delay); }

void EffectsPlayer::PlayTransformationEffect() { PlayWithChildren(transformationEffect); }

void EffectsPlayer::PlayDrinkCollectEffect(engine::Vec3 position) {
  engine::ParticleEffect* effect = drinkCollectEffect.Get();
  if (!effect) return;
  // Moved before it plays, so the burst starts at the drink and not where the last one was.
  effect->GetTransform().SetPosition(position);
  effect->Play(true);
}

void EffectsPlayer::PlayAttackHitEffect() { PlayWithChildren(attackHitEffect); }

void EffectsPlayer::PlayTaskHitEffect() { PlayWithChildren(taskHitEffect); }

void EffectsPlayer::Reflect(engine::TypeBuilder<EffectsPlayer>& type) {
  type.Field("attackHitEffect", &EffectsPlayer::attackHitEffect)
      .Field("taskHitEffect", &EffectsPlayer::taskHitEffect)
      .Field("transformationEffect", &EffectsPlayer::transformationEffect)
      .Field("drinkCollectEffect", &EffectsPlayer::drinkCollectEffect)
      .Operation("PlayAttackHit", &EffectsPlayer::PlayAttackHit)
      .Operation("PlayTaskHit", &EffectsPlayer::PlayTaskHit)
      .Operation("PlayTransformationEffect", &EffectsPlayer::PlayTransformationEffect)
      .Operation("PlayDrinkCollectEffect", &EffectsPlayer::PlayDrinkCollectEffect)
      .PrivateOperation("PlayAttackHitEffect", &EffectsPlayer::PlayAttackHitEffect)
      .PrivateOperation("PlayTaskHitEffect", &EffectsPlayer::PlayTaskHitEffect);
}

ENGINE_REGISTER(EffectsPlayer, engine::Component)
