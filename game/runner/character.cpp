/*
 * Turns trigger contacts and calls from outside into changes of energy, style and animation.
 * Energy and the current style live in shared variables, not in this object, and the accessors
 * tolerate an unassigned reference. A style change runs through SetFightingStyle, which swaps the
 * model and refreshes the two references that the animation and effect calls use. Start has to run
 * first: it sets these references and builds the spare models that later style changes use up.
 */
#include "game/runner/character.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/data/template.h"
#include "engine/particles/particle_effect.h"
#include "engine/physics/collider.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/scene/type_builder.h"
#include "game/runner/door.h"

namespace {

// Drinks burst a little above their centre, where the eye is.
constexpr float DRINK_EFFECT_RAISE = 0.2f;

}  // namespace

FightingStyle* Character::CurrentStyle() const { return fightingStyle ? fightingStyle->GetValue().Get() : nullptr; }

const EnergyData& Character::Tuning() const {
  static const EnergyData defaults;
  return energyData ? energyData->GetValue() : defaults;
}

float Character::Energy() const { return energy ? energy->GetValue() : 0.0f; }

void Character::SetEnergy(float value) {
  if (SharedVariable<float>* e = energy.Get()) e->SetValue(value);
}

void Character::Start() {
  // Forced because the style may be null already: an unforced call would then return early and
  // leave activeModel and effectsPlayer unset. It also clears a style still held by the shared
  // variable.
  SetFightingStyle(nullptr, true);
  SetEnergy(Tuning().startAmount);
  PrepareModels();
}

void Character::PrepareModels() {
  engine::Scene& scene = GetScene();
  for (const Door* door : scene.FindObjectsOfType<Door>(true)) {
    const FightingStyle* style = door->FightingStyleOf().Get();
    engine::Template* source = style ? style->characterData.template_.Get() : nullptr;
    if (!source || !source->IsValid()) continue;
    if (!preparedHolder) {
      engine::GameObject& holder = scene.CreateObject("Prepared models", &GetTransform());
      // Switched off before the first instance goes in; an instance built under an active holder
      // could wake and be seen.
      holder.SetActive(false);
      preparedHolder = holder;
    }
    engine::GameObject& instance = source->Instantiate(scene, &preparedHolder->GetTransform());
    // Its animator's parameter table is built now rather than at its first frame on screen,
    // and so are its effects' particle buffers.
    if (auto* animator = instance.GetComponent<engine::Animator>()) animator->Rebind();
    instance.ForEachComponentInChildren<engine::ParticleEffect>(
        [](engine::ParticleEffect& effect) { effect.ReserveParticles(); }, /*includeInactive=*/true);
    // One entry per door, not per style: three doors of which two share a style give three
    // instances, because each pass uses one up.
    prepared.push_back({source, instance});
  }
  // A door pass moves its model here while the last one waits for the end of the frame.
  if (!prepared.empty()) GetTransform().ReserveChildren(GetTransform().Children().size() + 2);
}

// Hands each instance out once by removing its entry, so a second call for the same template finds
// the next one or returns null.
engine::GameObject* Character::TakePrepared(const engine::Template& source) {
  for (std::size_t i = 0; i < prepared.size(); ++i) {
    engine::GameObject* instance = prepared[i].instance.Get();
    if (!instance || prepared[i].source.Get() != &source) continue;
    prepared.erase(prepared.begin() + static_cast<std::ptrdiff_t>(i));
    instance->GetTransform().SetParent(&GetTransform(), false);
    return instance;
  }
  return nullptr;
}

void Character::Update() {
  // With the variable assigned, this overwrites whatever SetAnimatorSpeed wrote; without it, that
  // value stays.
  if (engine::Animator* shown = activeModel.Get(); shown && animatorSpeed) {
    shown->SetFloat(SPEED_ID, animatorSpeed->GetValue());
  }
}

void Character::OnTriggerEnter(engine::Collider& other, engine::Collider& /*self*/) {
  if (other.CompareTag("Drink")) {
    PickDrink();
    if (EffectsPlayer* effects = effectsPlayer.Get()) {
      effects->PlayDrinkCollectEffect(other.GetTransform().Position() + engine::Vec3::Up() * DRINK_EFFECT_RAISE);
    }
    other.GetGameObject().SetActive(false);
    RaiseIfAssigned(onDrinkCollectEvent);
    return;
  }
  if (other.CompareTag("Obstacle")) {
    other.SetEnabled(false);  // staying in it or coming back costs nothing more
    // Raised before the energy drops, so when this hit uses up the last energy, the obstacle event
    // comes before the depletion event.
    RaiseIfAssigned(onObstacleHitEvent);
    LoseEnergyFromObstacle();
  }
}

void Character::GainEnergy(float amount) { SetEnergy(std::min(Energy() + amount, EnergyData::MAX_ENERGY)); }

void Character::LoseEnergy(float amount) {
  // Energy 10 and a loss of 15 give max(-5, 0) = 0. The clamp yields exactly 0.0f, which is why
  // the comparison below can use ==.
  SetEnergy(std::max(Energy() - amount, 0.0f));
  // Every loss that ends at zero announces it, also one that starts there.
  if (energy && Energy() == 0.0f) RaiseIfAssigned(onEnergyDepleatedEvent);
}

void Character::PickDrink() {
  drinkCount += 1;
  // With drinksForGain at 3, the third drink resets the counter and adds gainAmount. Hitting an
  // enemy or an obstacle also resets it, so the drinks must come without such a hit between them.
  if (drinkCount >= Tuning().drinksForGain) {
    drinkCount = 0;
    GainEnergy(Tuning().gainAmount);
  }
}

void Character::LoseEnergyFromEnemy(engine::Ref<FightingStyle> otherStyle) {
  drinkCount = 0;
  // The same asset, not an equal name: two styles that share a name are still two styles.
  bool sameStyle = otherStyle.Get() == CurrentStyle();
  // No style on both sides compares null with null and counts as the same style.
  LoseEnergy(sameStyle ? Tuning().lossFromRightEnemy : Tuning().lossFromWrongEnemy);
}

void Character::LoseEnergyFromObstacle() {
  drinkCount = 0;
  LoseEnergy(Tuning().lossFromObstacle);
}

void Character::SetFightingStyle(engine::Ref<FightingStyle> style) { SetFightingStyle(style, false); }

void Character::SetFightingStyle(engine::Ref<FightingStyle> style, bool force) {
  // Passing a door of the style already worn changes nothing: no effect plays and its prepared
  // model stays unused.
  if (!force && style.Get() == CurrentStyle()) return;
  // Listeners of the variable hear the new style before the model changes.
  if (SharedVariable<FightingStyle>* variable = fightingStyle.Get()) variable->SetValue(style);
  // When the style has no model to show, the default model stands in, but the shared variable
  // keeps the style, so energy losses and attack timing still follow it.
  if (FightingStyle* s = style.Get(); s && ShowStyleModel(*s)) {
    activeModel = model;
  } else {
    ShowDefaultModel();
  }
  engine::Animator* shown = activeModel.Get();
  // Looked up again on every change because each model has its own player; after a swap the old
  // reference would point into a hidden or dying model.
  effectsPlayer = shown ? shown->GetComponentInChildren<EffectsPlayer>(true) : nullptr;
  if (!force && effectsPlayer) effectsPlayer->PlayTransformationEffect();
}

void Character::ShowDefaultModel() {
  if (engine::Animator* d = defaultModel.Get()) d->GetGameObject().SetActive(true);
  // The last style's model stays, hidden, until the next style replaces it.
  if (engine::Animator* m = model.Get()) m->GetGameObject().SetActive(false);
  activeModel = defaultModel;
}

// Hides the default model and retires the old one before it knows whether the new one can be
// shown, so after a false result the caller must call ShowDefaultModel.
bool Character::ShowStyleModel(const FightingStyle& style) {
  if (engine::Animator* d = defaultModel.Get()) d->GetGameObject().SetActive(false);
  if (engine::Animator* m = model.Get()) {
    // Hidden at once, gone at the end of the frame: never two models on screen.
    m->GetGameObject().SetActive(false);
    GetScene().Destroy(m->GetGameObject());
  }
  // Cleared here so that a failed return cannot leave model pointing at the object just queued for
  // destruction.
  model = nullptr;
  const engine::Template* source = style.characterData.template_.Get();
  if (!source || !source->IsValid()) {
    engine::Log::Warning("Character: style \"" + style.Path() + "\" has no character model; showing the default model");
    return false;
  }
  engine::GameObject* taken = TakePrepared(*source);
  engine::GameObject& instance = taken ? *taken : source->Instantiate(GetScene(), &GetTransform());
  model = instance.GetComponent<engine::Animator>();
  if (!model) {
    engine::Log::Warning("Character: the model of style \"" + style.Path() +
                         "\" has no Animator at its root; showing the default model");
    GetScene().DestroyImmediate(instance);
    return false;
  }
  return true;
}

// Runs before the trigger is set, so the action starts with its own speed and mask already in
// place.
void Character::SetActionParameters(float animationSpeedMultiplier, bool isAnimationMasked) {
  engine::Animator* shown = activeModel.Get();
  if (!shown) return;
  shown->SetFloat(ACTION_SPEED_MULTIPLIER_ID, animationSpeedMultiplier);
  shown->SetBool(MASKED_ID, isAnimationMasked);
}

void Character::SetAnimatorSpeed(float value) {
  if (engine::Animator* shown = activeModel.Get()) shown->SetFloat(SPEED_ID, value);
}

void Character::TriggerAnimatorAttack() {
  FightingStyle* style = CurrentStyle();
  // Without a style the trigger still fires, with the speed and mask set last, but no hit effect
  // follows.
  if (style) SetActionParameters(style->fightData.animationSpeedMultiplier, style->fightData.isAnimationMasked);
  if (engine::Animator* shown = activeModel.Get()) shown->SetTrigger(ATTACK_ID);
  // The hit effect fires at the impact of the sped-up or slowed-down animation.
  if (style && effectsPlayer) effectsPlayer->PlayAttackHit(style->fightData.ScaledHitTime());
}

void Character::TriggerAnimatorTask(bool taskParticles) {
  FightingStyle* style = CurrentStyle();
  if (style) SetActionParameters(style->taskData.animationSpeedMultiplier, style->taskData.isAnimationMasked);
  if (engine::Animator* shown = activeModel.Get()) shown->SetTrigger(TASK_ID);
  if (!style || !effectsPlayer) return;
  // The delay comes from the task timing in both branches; taskParticles picks only which effect
  // plays.
  float delay = style->taskData.ScaledHitTime();
  if (taskParticles) {
    effectsPlayer->PlayTaskHit(delay);
  } else {
    effectsPlayer->PlayAttackHit(delay);
  }
}

void Character::TriggerAnimatorLose() {
  if (engine::Animator* shown = activeModel.Get()) shown->SetBool("LoseStat", true);
}

void Character::TriggerAnimatorSpin() {
  if (engine::Animator* shown = activeModel.Get()) shown->SetTrigger(SPIN_ID);
}

void Character::TriggerScoreAnimation() {
  // Without a style there is no character data to ask: the plain attack, as a style that
  // does not ask for its task animation gets.
  FightingStyle* style = CurrentStyle();
  if (style && style->characterData.useTaskAnimationForScoreSequence) {
    // The false asks for the attack's hit effect on the task animation.
    TriggerAnimatorTask(false);
  } else {
    TriggerAnimatorAttack();
  }
}

void Character::Reflect(engine::TypeBuilder<Character>& type) {
  type.Field("energy", &Character::energy)
      .Field("energyData", &Character::energyData)
      .Field("onObstacleHitEvent", &Character::onObstacleHitEvent)
      .Field("onDrinkCollectEvent", &Character::onDrinkCollectEvent)
      .Field("onEnergyDepleatedEvent", &Character::onEnergyDepleatedEvent)
      .Field("fightingStyle", &Character::fightingStyle)
      .Field("animatorSpeed", &Character::animatorSpeed)
      .Field("defaultModel", &Character::defaultModel)
      .Operation("GainEnergy", &Character::GainEnergy)
      .Operation("LoseEnergy", &Character::LoseEnergy)
      .Operation("PickDrink", &Character::PickDrink)
      .Operation("LoseEnergyFromEnemy", &Character::LoseEnergyFromEnemy)
      .Operation("LoseEnergyFromObstacle", &Character::LoseEnergyFromObstacle)
      .Operation("SetFightingStyle", engine::Overload<engine::Ref<FightingStyle>>(&Character::SetFightingStyle))
      .Operation("SetAnimatorSpeed", &Character::SetAnimatorSpeed)
      .Operation("TriggerAnimatorAttack", &Character::TriggerAnimatorAttack)
      .Operation("TriggerAnimatorTask", &Character::TriggerAnimatorTask)
      .Operation("TriggerAnimatorLose", &Character::TriggerAnimatorLose)
      .Operation("TriggerAnimatorSpin", &Character::TriggerAnimatorSpin)
      .Operation("TriggerScoreAnimation", &Character::TriggerScoreAnimation);
}

ENGINE_REGISTER(Character, engine::Component)
