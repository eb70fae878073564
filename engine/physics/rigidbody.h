// Rigidbody: puts an object under the physics world's control. A dynamic body is moved by
// gravity, forces and contacts and writes its placement back to the transform after each
// step; a kinematic one follows its transform (the game moves it) and pushes dynamic bodies.
// Its shape is made of the solid colliders on its object and on children without a body of
// their own.
#pragma once

#include "engine/core/vec3.h"
#include "engine/scene/component.h"

namespace engine {

class PhysicsWorld;
struct BodyProxy;

enum class ForceMode {
  Force,           // newtons, applied over the next step (depends on mass)
  Acceleration,    // applied over the next step, whatever the mass
  Impulse,         // a change of momentum at once: velocity changes by impulse / mass
  VelocityChange,  // a change of velocity at once, whatever the mass
};

class Rigidbody final : public Component {
 public:
  float Mass() const { return mass_; }
  void SetMass(float mass);
  bool IsKinematic() const { return isKinematic_; }
  void SetIsKinematic(bool kinematic);
  bool UseGravity() const { return useGravity_; }
  void SetUseGravity(bool useGravity);

  Vec3 Velocity() const;
  void SetVelocity(Vec3 velocity);
  // Radians per second about each world axis.
  Vec3 AngularVelocity() const;
  void SetAngularVelocity(Vec3 velocity);
  // Through the body's centre, so it turns nothing. Wakes the body.
  void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);

  // A sleeping body stays where it is, whatever gravity says, until it is woken, pushed by
  // another body or given a force or a velocity.
  void Sleep();
  void WakeUp();
  bool IsSleeping() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnValidate() override;

  static void Reflect(TypeBuilder<Rigidbody>& type);

 private:
  friend class PhysicsWorld;
  friend class BulletWorld;

  // After a change of mass, kinematic or gravity flag.
  void SettingsChanged();

  float mass_ = 1.0f;
  bool isKinematic_ = false;
  bool useGravity_ = true;
  // Kept here while the body is outside a world, and taken over by the world's body when it
  // joins one.
  Vec3 velocity_;
  Vec3 angularVelocity_;
  bool sleeping_ = false;
  PhysicsWorld* world_ = nullptr;
  BodyProxy* proxy_ = nullptr;
};

}  // namespace engine
