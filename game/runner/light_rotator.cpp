#include "game/runner/light_rotator.h"

#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/scene/type_builder.h"

float LightRotator::SetYaw(engine::Transform& t, float yaw) {
  engine::Vec3 euler = t.EulerAngles();
  t.SetEulerAngles({euler.x, yaw, euler.z});
  return yaw;
}

void LightRotator::Start() {
  engine::GameObject* light = GetScene().FindWithTag("MainLight");
  if (!light) {
    SetEnabled(false);
    return;
  }
  mainLight = light->GetTransform();
  if (initialized) {
    SetYaw(*mainLight, startRot);
  } else {
    initialized = true;
    startRot = mainLight->EulerAngles().y;
  }
}

void LightRotator::Update() {
  if (engine::Transform* light = mainLight.Get()) SetYaw(*light, startRot + GetTransform().EulerAngles().y);
}

// No designer fields: it finds the light by its tag.
void LightRotator::Reflect(engine::TypeBuilder<LightRotator>&) {}

ENGINE_REGISTER(LightRotator, engine::Component)
