/*
 * Runs the fixed physics step over a Bullet world, a contact tracker and a contact delivery, and
 * keeps the register of colliders and bodies. An object's `world_` pointer marks it as registered:
 * it is set on joining and cleared on leaving.
 */
#include "engine/physics/physics_world.h"

#include "engine/frame/module_membership.h"
#include "engine/physics/collider.h"
#include "engine/physics/internal/bullet_world.h"
#include "engine/physics/internal/contact_delivery.h"
#include "engine/physics/internal/contact_tracker.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/scene.h"

namespace engine {

PhysicsWorld::PhysicsWorld(Vec3 gravity)
    : bullet_(std::make_unique<BulletWorld>(gravity)),
      contacts_(std::make_unique<ContactTracker>()),
      delivery_(std::make_unique<ContactDelivery>()) {}

PhysicsWorld::~PhysicsWorld() = default;

Vec3 PhysicsWorld::Gravity() const { return bullet_->Gravity(); }

void PhysicsWorld::SetGravity(Vec3 gravity) { bullet_->SetGravity(gravity); }

bool PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance, uint32_t layerMask,
                           TriggerQuery triggers) {
  return bullet_->Raycast(origin, direction, maxDistance, layerMask, triggers, hit);
}

void PhysicsWorld::Add(Collider& collider) {
  // Makes a second Add harmless, such as when Attach meets a collider that has already joined.
  if (collider.world_) return;
  collider.world_ = this;
  bullet_->Add(collider);
  contacts_->KeepRoomForColliders(bullet_->ColliderCount());
}

void PhysicsWorld::Add(Rigidbody& body) {
  if (body.world_) return;
  body.world_ = this;
  bullet_->Add(body);
}

void PhysicsWorld::Leave(Collider& collider) {
  bullet_->Remove(collider);
  collider.world_ = nullptr;
}

void PhysicsWorld::Leave(Rigidbody& body) {
  bullet_->Remove(body);
  body.world_ = nullptr;
}

void PhysicsWorld::Attach(Scene& scene) {
  scene_ = &scene;
  // Whatever became live before the world joined the driver joins it now, bodies first.
  AddLiveComponents<Rigidbody>(scene, *this);
  AddLiveComponents<Collider>(scene, *this);
}

std::size_t PhysicsWorld::SteppedObjectCount() const { return bullet_->SteppedObjectCount(); }

// Needs Attach first, since the step length comes from the scene's clock. Moves made since the
// last step reach Bullet before it simulates, and the results reach the transforms before
// callbacks run, so listeners see the placements after the step. The events point into the
// tracker's lists and hold only until its next Update, so they are delivered at once.
void PhysicsWorld::FixedStep() {
  bullet_->SyncFromTransforms();
  bullet_->Step(scene_->Clock().FixedDeltaTime());
  bullet_->WriteBack();
  delivery_->Deliver(contacts_->Update(bullet_->Dispatcher()));
}

}  // namespace engine
