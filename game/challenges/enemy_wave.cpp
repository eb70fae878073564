/*
 * Swaps a wave's placeholders for models of a fighting style, runs those models between two points
 * and triggers their defeat animation. The placeholder list, the model list and the captured
 * offsets are matched by index, so an empty slot is kept rather than removed. SetStyle fills the
 * models that the run and the defeat then work on, and Start captures the formation the run adds
 * to both of its ends.
 */
#include "game/challenges/enemy_wave.h"

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/core/math_util.h"
#include "engine/data/template.h"
#include "engine/scene/scene.h"
#include "engine/scene/type_builder.h"
#include "game/utility/scene_utilities.h"

namespace {

engine::Animator* AnimatorOf(const engine::Ref<engine::Transform>& enemy) {
  return enemy ? enemy->GetGameObject().GetComponent<engine::Animator>() : nullptr;
}

}  // namespace

// A missing placeholder still adds a zero offset, which keeps later offsets at the index of their
// own enemy.
void EnemyWave::Start() {
  displacements.clear();
  for (const engine::Ref<engine::Transform>& placeholder : defaultEnemies) {
    displacements.push_back(placeholder ? placeholder->LocalPosition() : engine::Vec3());
  }
}

bool EnemyWave::IsPlaceholder(const engine::Transform& child) const {
  return std::any_of(defaultEnemies.begin(), defaultEnemies.end(),
                     [&child](const engine::Ref<engine::Transform>& p) { return p.Get() == &child; });
}

engine::GameObject* EnemyWave::InstantiateObject(const engine::Template* look) {
  if (!look || !look->IsValid()) return nullptr;
  return &look->Instantiate(GetScene(), &GetTransform());
}

void EnemyWave::SetStyle(engine::Ref<FightingStyle> style) {
  engine::Scene& scene = GetScene();
  // Copied first: destroying a child changes the list being walked.
  std::vector<engine::Transform*> children = GetTransform().Children();
  // Removes every child that is not a placeholder, so models left from an earlier style go even if
  // the enemies list no longer refers to them.
  for (engine::Transform* child : children) {
    if (!IsPlaceholder(*child)) scene.DestroyImmediate(child->GetGameObject());
  }
  // Gives each placeholder a slot before the loops below index enemies by placeholder.
  if (enemies.size() != defaultEnemies.size()) enemies.assign(defaultEnemies.size(), nullptr);
  const FightingStyle* s = style.Get();
  if (s && !s->fightData.template_.empty()) {
    for (std::size_t i = 0; i < defaultEnemies.size(); ++i) {
      engine::Transform* placeholder = defaultEnemies[i].Get();
      if (!placeholder) continue;
      engine::Vec3 place = placeholder->LocalPosition();
      if (engine::Transform* old = enemies[i].Get()) scene.DestroyImmediate(old->GetGameObject());
      const engine::Ref<engine::Template>* pick =
          Verdane::Utility::SceneUtilities::RandomElement(&s->fightData.template_, Rng());
      // Cleared first, so the slot stays empty when the picked template is missing or invalid.
      enemies[i] = nullptr;
      if (engine::GameObject* model = InstantiateObject(pick ? pick->Get() : nullptr)) {
        engine::Transform& t = model->GetTransform();
        t.SetLocalEulerAngles({0.0f, 180.0f, 0.0f});
        t.SetLocalPosition(place);
        enemies[i] = &t;
      }
      // The placeholder is hidden even when no model could be made for it.
      placeholder->GetGameObject().SetActive(false);
    }
    return;
  }
  // No style, or a style without templates: the models go and the placeholders show again. The
  // enemies slots are then empty, so a run or a defeat has nothing to act on.
  for (std::size_t i = 0; i < defaultEnemies.size(); ++i) {
    if (engine::Transform* old = enemies[i].Get()) scene.DestroyImmediate(old->GetGameObject());
    enemies[i] = nullptr;
    if (engine::Transform* placeholder = defaultEnemies[i].Get()) placeholder->GetGameObject().SetActive(true);
  }
}

void EnemyWave::LerpEnemiesPosition(engine::Vec3 start, engine::Vec3 end, float t) {
  const engine::Transform& wave = GetTransform();
  engine::Vec3 a = wave.InverseTransformPoint(start);
  engine::Vec3 b = wave.InverseTransformPoint(end);
  const std::size_t n = enemies.size();
  for (std::size_t i = 0; i < n; ++i) {
    engine::Transform* enemy = enemies[i].Get();
    if (!enemy) continue;
    if (engine::Animator* animator = AnimatorOf(enemies[i])) animator->SetFloat(SPEED_ID, 1.0f - t * t);
    // A wave whose models were built after Start has no captured formation for them yet.
    engine::Vec3 d = i < displacements.size() ? displacements[i] : engine::Vec3();
    // Each enemy covers its run in the same share of t, but later ones start later. With a
    // separation of 0.2 and three enemies at t = 0.5, k is 0.6, 0.5 and 0.4; the first arrives at
    // t = 1 / 1.2, about 0.83, and the last exactly at t = 1. A lone enemy is handled apart
    // because n - 1 would be a division by zero.
    float k = n == 1 ? engine::Clamp01(t)
                     : engine::Clamp01((movementSeparation + 1.0f) * t -
                                       movementSeparation * static_cast<float>(i) / static_cast<float>(n - 1));
    enemy->SetLocalPosition(engine::Vec3::Lerp(a + d, b + d, k));
  }
}

// The delayed call goes by name, so the string has to match the parameterless Defeat registered in
// Reflect.
void EnemyWave::Defeat(float delay) { Invoke("Defeat", delay); }

void EnemyWave::Defeat() {
  for (const engine::Ref<engine::Transform>& enemy : enemies) {
    if (engine::Animator* animator = AnimatorOf(enemy)) animator->SetTrigger(LOSE_ID);
  }
}

void EnemyWave::Reflect(engine::TypeBuilder<EnemyWave>& type) {
  type.Field("defaultEnemies", &EnemyWave::defaultEnemies)
      .Field("enemies", &EnemyWave::enemies, engine::FIELD_HIDDEN)
      .Field("movementSeparation", &EnemyWave::movementSeparation)
      .Field("movementSpeed", &EnemyWave::movementSpeed)
      .Field("fightTime", &EnemyWave::fightTime)
      .Operation("SetStyle", &EnemyWave::SetStyle)
      .Operation("Defeat", engine::Overload<float>(&EnemyWave::Defeat))
      .PrivateOperation("Defeat", engine::Overload<>(&EnemyWave::Defeat));
}

ENGINE_REGISTER(EnemyWave, engine::Component)
