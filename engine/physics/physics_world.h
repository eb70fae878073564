// PhysicsWorld: the frame's physics, on Bullet. Each fixed step it places in Bullet what the
// game moved (kinematic bodies, static colliders, teleported bodies), steps the simulation
// by the fixed step, writes the dynamic bodies back to their transforms and then tells the
// components of both sides about trigger entries and solid contacts (begin, each step, end).
// Add it to the frame driver before creating objects: colliders and bodies join the world
// in OnEnable and leave it in OnDisable.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/vec3.h"
#include "engine/frame/engine_module.h"
#include "engine/physics/physics_layers.h"
#include "engine/physics/raycast_hit.h"

namespace engine {

class BulletWorld;
class Collider;
class ContactDelivery;
class ContactTracker;
class Rigidbody;

class PhysicsWorld final : public EngineModule {
 public:
  static constexpr Vec3 DEFAULT_GRAVITY{0.0f, -9.81f, 0.0f};

  explicit PhysicsWorld(Vec3 gravity = DEFAULT_GRAVITY);
  ~PhysicsWorld() override;

  Vec3 Gravity() const;
  void SetGravity(Vec3 gravity);

  // The nearest collider on the ray within `maxDistance` whose layer is in `layerMask`.
  // A ray that starts inside a collider does not meet that collider.
  bool Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance = UNLIMITED_DISTANCE,
               uint32_t layerMask = DEFAULT_RAYCAST_LAYERS, TriggerQuery triggers = TriggerQuery::Collide);

  void Attach(Scene& scene) override;
  void FixedStep() override;

  // Registers a live collider or body, unless it is registered already.
  void Add(Collider& collider);
  void Add(Rigidbody& body);

  // For tests: how many objects each step walks, one by one (bodies, and the triggers that
  // follow them); static colliders are met through the broadphase alone.
  std::size_t SteppedObjectCount() const;

 private:
  friend class Collider;
  friend class Rigidbody;

  BulletWorld& Bullet() { return *bullet_; }
  void Leave(Collider& collider);
  void Leave(Rigidbody& body);

  Scene* scene_ = nullptr;
  std::unique_ptr<BulletWorld> bullet_;
  // Bullet and the contact bookkeeping stay inside the module (engine/physics/internal).
  std::unique_ptr<ContactTracker> contacts_;
  std::unique_ptr<ContactDelivery> delivery_;
};

}  // namespace engine
