/*
 * Adds the carrier's yaw to a starting yaw kept in the scene's shared state, and writes the sum to
 * the main light each frame. Start must find the light and settle that starting yaw before Update
 * uses it.
 */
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
  CapturedLight& captured = GetScene().SharedState<CapturedLight>();
  if (captured.initialized) {
    // A previous rotator may have left the light turned, so the captured yaw is restored, not
    // captured again.
    SetYaw(*mainLight, captured.startRot);
  } else {
    captured.initialized = true;
    captured.startRot = mainLight->EulerAngles().y;
  }
}

void LightRotator::Update() {
  engine::Transform* light = mainLight.Get();
  if (!light) return;
  // A captured yaw of 30 and a carrier yaw of 90 give 120.
  SetYaw(*light, GetScene().SharedState<CapturedLight>().startRot + GetTransform().EulerAngles().y);
}

// No designer fields: it finds the light by its tag.
void LightRotator::Reflect(engine::TypeBuilder<LightRotator>&) {}

ENGINE_REGISTER(LightRotator, engine::Component)
