#include "engine/scene/component.h"

#include "engine/core/log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/types/type_info.h"

namespace engine {

Component::~Component() = default;

Scene& Component::GetScene() const { return gameObject_->GetScene(); }
Services& Component::GetServices() const { return GetScene().GetServices(); }
const GameClock& Component::Time() const { return GetScene().Clock(); }
Random& Component::Rng() const { return GetScene().Rng(); }

const std::string& Component::Name() const { return gameObject_->Name(); }
void Component::SetName(std::string name) { gameObject_->SetName(std::move(name)); }
const std::string& Component::Tag() const { return gameObject_->Tag(); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  Scene& scene = GetScene();
  if (!scene.RunsLifecycle() || !gameObject_->ActiveInHierarchy() || gameObject_->IsBeingDestroyed()) return;
  if (enabled) {
    scene.ActivateComponent(*this);
  } else {
    scene.DeactivateComponent(*this);
  }
}

RoutineHandle Component::StartRoutine(Routine routine) {
  // Like deactivation, destruction has already stopped this component's routines for good.
  if (gameObject_->IsBeingDestroyed()) return {};
  return GetScene().Routines().Start(routines_, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) { GetScene().Routines().Stop(handle); }

void Component::StopAllRoutines() { GetScene().Routines().StopAll(routines_); }

void Component::Invoke(std::string_view operation, float delay) {
  const TypeInfo& type = Type();
  const OperationInfo* op = type.FindOperation(operation, nullptr);
  if (!op) {
    Log::Error("Invoke: " + type.name + " has no operation \"" + std::string(operation) +
               "\" without arguments; register it in " + type.name + "::Reflect");
    return;
  }
  GetScene().Routines().ScheduleCall(Handle(), *op, delay);
}

}  // namespace engine

#include "engine/scene/type_builder.h"

namespace engine {

void Component::Reflect(TypeBuilder<Component>& type) { type.Operation("SetEnabled", &Component::SetEnabled); }

}  // namespace engine

ENGINE_REGISTER_AS(engine::Component, engine::Object, "Component")
