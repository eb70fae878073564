/*
 * Gathers the rigidbodies under the models root at start and puts them to sleep, then on a delayed
 * call pushes each of them away from a centre point. Start has to run before the blast, since it
 * fills the list the blast walks. The free function at the end swaps the object built for a style
 * against a placeholder, working through the caller's reference.
 */
#include "game/challenges/task_object.h"

#include "engine/data/template.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/scene.h"
#include "engine/scene/type_builder.h"
#include "game/challenges/task_interaction.h"

TaskInteraction* TaskObject::Interaction() const { return interaction.Get(); }

// Without a cost constant a hit is free in either style. With a constant of 3 and the default
// multiplier of 2, the right style pays 3 and the wrong one 6.
float TaskObject::GetEnergyConsumption(bool correctStyle) const {
  float cost = energyConsumptionPerHit ? energyConsumptionPerHit->GetValue() : 0.0f;
  return correctStyle ? cost : cost * wrongStyleEnergyMultiplier;
}

// The delayed call goes by name, and Reflect registers the overload without parameters under that
// same name, so the strings must change together.
void TaskObject::Animate(float delay) { Invoke("Animate", delay); }

void TaskObject::Start() {
  rbs.clear();
  if (!models) return;
  // The pieces stay where the template put them until the blast.
  for (engine::Rigidbody* body : models->GetGameObject().GetComponentsInChildren<engine::Rigidbody>()) {
    body->Sleep();
    rbs.emplace_back(body);
  }
}

void TaskObject::Animate() {
  for (const engine::Ref<engine::Rigidbody>& body : rbs) {
    if (body) body->AddForce(GetRadialForce(body->GetTransform()), engine::ForceMode::Impulse);
  }
}

engine::Vec3 TaskObject::GetRadialForce(const engine::Transform& piece) const {
  engine::Vec3 v = piece.LocalPosition() - forceCenter;
  float distance = v.Length();
  // A piece exactly at the centre has no direction to fly in; it gets no impulse, which also
  // avoids a division by zero.
  if (distance <= 0.0f) return {};
  engine::Vec3 direction = GetTransform().TransformDirection(v / distance);
  // With an intensity of 5, a piece at distance 2 gets 5 / (4 + 1) = 1 and one at 0.5 gets 5 /
  // 1.25 = 4. The added 1 keeps the impulse below the intensity however close the piece is.
  return direction * (forceIntensity / (distance * distance + 1.0f));
}

void TaskObject::Reflect(engine::TypeBuilder<TaskObject>& type) {
  type.Field("interaction", &TaskObject::interaction)
      .Field("energyConsumptionPerHit", &TaskObject::energyConsumptionPerHit)
      .Field("wrongStyleEnergyMultiplier", &TaskObject::wrongStyleEnergyMultiplier)
      .Field("models", &TaskObject::models)
      .Field("forceCenter", &TaskObject::forceCenter)
      .Field("forceIntensity", &TaskObject::forceIntensity)
      .Operation("Animate", engine::Overload<float>(&TaskObject::Animate))
      .PrivateOperation("Animate", engine::Overload<>(&TaskObject::Animate));
}

ENGINE_REGISTER(TaskObject, engine::Component)

void RebuildTaskObject(engine::Component& owner, engine::GameObject* placeholder, engine::Ref<TaskObject>& taskObject,
                       const FightingStyle* style) {
  if (!placeholder) return;
  engine::Scene& scene = owner.GetScene();
  if (TaskObject* old = taskObject.Get()) scene.DestroyImmediate(old->GetGameObject());
  taskObject = nullptr;
  const engine::Template* look = style ? style->taskData.template_.Get() : nullptr;
  if (look && look->IsValid()) {
    engine::GameObject& built = look->Instantiate(scene, &owner.GetTransform());
    // The placeholder's local position is read at every rebuild, even while it is hidden, so it
    // has to stay where the object belongs.
    built.GetTransform().SetLocalPosition(placeholder->GetTransform().LocalPosition());
    taskObject = built.GetComponent<TaskObject>();
    // A template whose root carries no TaskObject is thrown away again, and the placeholder shows.
    if (!taskObject) scene.DestroyImmediate(built);
  }
  placeholder->SetActive(!taskObject);
}
