// SphereCollider: a ball of `radius` around the collider's centre. A scaled object scales
// the ball by its largest axis, so it stays round.
#pragma once

#include "engine/physics/collider.h"

namespace engine {

class SphereCollider final : public Collider {
 public:
  float Radius() const { return radius_; }
  void SetRadius(float radius);

  ColliderShape WorldShape(Vec3 lossyScale) const override;

  static void Reflect(TypeBuilder<SphereCollider>& type);

 private:
  float radius_ = 0.5f;
};

}  // namespace engine
