/*
 * Holds a body's mass, flags, velocities and sleep state, and passes changes on to its Bullet
 * body. Without a proxy the getters answer from the fields; with one, velocities and sleep are
 * read from Bullet, which changes them as it simulates. Mass, kinematic and gravity changes reach
 * the world through SettingsChanged, while velocities, forces and sleep act on the Bullet body at
 * once.
 */
#include "engine/physics/rigidbody.h"

#include <algorithm>

#include "engine/core/contract.h"
#include "engine/frame/module_membership.h"
#include "engine/physics/internal/bullet_convert.h"
#include "engine/physics/internal/bullet_world.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/type_builder.h"

namespace engine {

namespace {
// Bodies need a positive mass; a designer's 0 reads as very light.
constexpr float MIN_MASS = 1e-4f;
}  // namespace

void Rigidbody::SetMass(float mass) {
  // Checked before the clamp because std::max passes both NaN and infinity through; on failure the
  // old mass stays.
  if (!Expect(IsFinite(mass), "Rigidbody::SetMass: the mass is not finite (NaN or infinity); give a positive "
                              "number of kilograms (a body that must not move is kinematic)")) {
    return;
  }
  mass_ = std::max(mass, MIN_MASS);
  SettingsChanged();
}

void Rigidbody::SetIsKinematic(bool kinematic) {
  if (isKinematic_ == kinematic) return;
  isKinematic_ = kinematic;
  SettingsChanged();
}

void Rigidbody::SetUseGravity(bool useGravity) {
  if (useGravity_ == useGravity) return;
  useGravity_ = useGravity;
  SettingsChanged();
}

Vec3 Rigidbody::Velocity() const { return proxy_ ? FromBullet(proxy_->body->getLinearVelocity()) : velocity_; }

void Rigidbody::SetVelocity(Vec3 velocity) {
  if (!Expect(IsFinite(velocity), "Rigidbody::SetVelocity: the velocity is not finite (NaN or infinity); "
                                  "compute it from finite values")) {
    return;
  }
  velocity_ = velocity;
  // For a kinematic body the value is only stored. A dynamic one also needs activate, as Bullet
  // does not move a sleeping body.
  if (!proxy_ || isKinematic_) return;
  proxy_->body->setLinearVelocity(ToBullet(velocity));
  proxy_->body->activate(true);
}

Vec3 Rigidbody::AngularVelocity() const {
  return proxy_ ? FromBullet(proxy_->body->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(Vec3 velocity) {
  if (!Expect(IsFinite(velocity), "Rigidbody::SetAngularVelocity: the angular velocity is not finite (NaN or "
                                  "infinity); compute it from finite values")) {
    return;
  }
  angularVelocity_ = velocity;
  if (!proxy_ || isKinematic_) return;
  proxy_->body->setAngularVelocity(ToBullet(velocity));
  proxy_->body->activate(true);
}

void Rigidbody::AddForce(Vec3 force, ForceMode mode) {
  if (!Expect(IsFinite(force), "Rigidbody::AddForce: the force is not finite (NaN or infinity); compute it from "
                               "finite values")) {
    return;
  }
  // A kinematic body follows its transform; forces have nothing to move.
  if (isKinematic_) return;
  if (!proxy_) {
    // Outside a world only the changes that happen at once can be kept.
    if (mode == ForceMode::Impulse) velocity_ += force / mass_;
    // With a mass of 2, an Impulse of 10 adds 5 to the velocity and a VelocityChange of 10 adds
    // 10.
    if (mode == ForceMode::VelocityChange) velocity_ += force;
    sleeping_ = false;
    return;
  }
  btRigidBody& body = *proxy_->body;
  switch (mode) {
    case ForceMode::Force: body.applyCentralForce(ToBullet(force)); break;
    // Bullet divides the force by the mass, so it is multiplied in first: 3 on a mass of 2 becomes
    // a force of 6 and accelerates the body by 3.
    case ForceMode::Acceleration: body.applyCentralForce(ToBullet(force * mass_)); break;
    case ForceMode::Impulse: body.applyCentralImpulse(ToBullet(force)); break;
    case ForceMode::VelocityChange: body.setLinearVelocity(body.getLinearVelocity() + ToBullet(force)); break;
  }
  body.activate(true);
}

void Rigidbody::Sleep() {
  if (isKinematic_) return;
  sleeping_ = true;
  velocity_ = Vec3::Zero();
  angularVelocity_ = Vec3::Zero();
  if (!proxy_) return;
  btRigidBody& body = *proxy_->body;
  body.setLinearVelocity(btVector3(0, 0, 0));
  body.setAngularVelocity(btVector3(0, 0, 0));
  // Forces gathered for the next step would otherwise still be there when the body wakes.
  body.clearForces();
  // Sets the state even where Bullet's setActivationState would refuse, as on a body with
  // deactivation disabled.
  body.forceActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
  sleeping_ = false;
  if (proxy_ && !isKinematic_) proxy_->body->activate(true);
}

// Bullet puts resting bodies to sleep by itself, so sleeping_ counts only without a proxy. A
// kinematic body with a proxy is never reported asleep.
bool Rigidbody::IsSleeping() const {
  if (!proxy_) return sleeping_;
  return !isKinematic_ && proxy_->body->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::OnEnable() { JoinModule<PhysicsWorld>(*this); }

void Rigidbody::OnDisable() {
  if (world_) world_->Leave(*this);
}

// Reflect exposes mass_ as a plain field, so a value can get there without SetMass; the clamp is
// repeated before the world sees it.
void Rigidbody::OnValidate() {
  mass_ = std::max(mass_, MIN_MASS);
  SettingsChanged();
}

void Rigidbody::SettingsChanged() {
  if (world_) world_->Bullet().Refresh(*this);
}

void Rigidbody::Reflect(TypeBuilder<Rigidbody>& type) {
  type.Field("mass", &Rigidbody::mass_)
      .Field("isKinematic", &Rigidbody::isKinematic_)
      .Field("useGravity", &Rigidbody::useGravity_)
      .Operation("Sleep", &Rigidbody::Sleep)
      .Operation("WakeUp", &Rigidbody::WakeUp)
      .Operation("SetIsKinematic", &Rigidbody::SetIsKinematic)
      .Operation("SetUseGravity", &Rigidbody::SetUseGravity);
}

}  // namespace engine

ENGINE_REGISTER_AS(engine::Rigidbody, engine::Component, "Rigidbody")

