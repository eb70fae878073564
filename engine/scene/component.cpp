/*
 * Allocates components from pools by size, shared between threads under one lock, and forwards a
 * component's requests to its object and scene. Name, tag, clock and services are reached through
 * gameObject_, so those calls need a component already attached to an object. Enabling goes
 * through the scene, while routines and delayed calls go to the scene's scheduler.
 */
#include "engine/scene/component.h"

#include <cstddef>
#include <memory>
#include <mutex>

#include "engine/core/block_pool.h"
#include "engine/core/log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/types/type_info.h"

namespace engine {

namespace {

// Sizes rounded to 16 bytes, a pool each up to 2 KiB; the rare larger component comes from
// the heap.
constexpr std::size_t GRANULE = 16;
constexpr std::size_t POOLED_CLASSES = 128;

struct ComponentPools {
  std::mutex lock;
  std::unique_ptr<BlockPool> bySize[POOLED_CLASSES];
};

// Never destroyed: components may still go during static destruction.
ComponentPools& Pools() {
  static ComponentPools* pools = new ComponentPools;
  return *pools;
}

// Sizes 1 to 16 give class 0, 17 to 32 class 1, and 2048 gives 127, the last pooled class. Zero is
// handled apart because size - 1 would wrap around.
std::size_t SizeClass(std::size_t size) { return size == 0 ? 0 : (size - 1) / GRANULE; }

}  // namespace

void* Component::operator new(std::size_t size) {
  const std::size_t sizeClass = SizeClass(size);
  if (sizeClass >= POOLED_CLASSES) return ::operator new(size);
  ComponentPools& pools = Pools();
  std::lock_guard guard(pools.lock);
  std::unique_ptr<BlockPool>& pool = pools.bySize[sizeClass];
  // A block has its class's upper size: a 40-byte component is class 2 and gets 48 bytes.
  if (!pool) pool = std::make_unique<BlockPool>((sizeClass + 1) * GRANULE, alignof(std::max_align_t));
  return pool->Allocate();
}

// The virtual destructor makes `size` that of the complete object, so this picks the same class
// operator new did.
void Component::operator delete(void* component, std::size_t size) noexcept {
  const std::size_t sizeClass = SizeClass(size);
  if (sizeClass >= POOLED_CLASSES) {
    ::operator delete(component);
    return;
  }
  ComponentPools& pools = Pools();
  std::lock_guard guard(pools.lock);
  pools.bySize[sizeClass]->Free(component);
}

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
  // enabled_ is already stored, so here only the flag changes and no activation or deactivation
  // runs.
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
  // The scheduler keeps the address of routines_ and writes the list head through it, so the
  // component must outlive its linked routines.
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
  // The scheduler keeps a pointer to the operation, which must stay valid while the call is
  // pending; the target is a handle, resolved again on each pass.
  GetScene().Routines().ScheduleCall(Handle(), *op, delay);
}

}  // namespace engine

#include "engine/scene/type_builder.h"

namespace engine {

void Component::Reflect(TypeBuilder<Component>& type) { type.Operation("SetEnabled", &Component::SetEnabled); }

}  // namespace engine

ENGINE_REGISTER_AS(engine::Component, engine::Object, "Component")
