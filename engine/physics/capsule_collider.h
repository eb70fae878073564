// CapsuleCollider: a cylinder with half-sphere ends along one of the object's axes,
// `height` long from end to end. A height below twice the radius gives a ball.
#pragma once

#include "engine/physics/collider.h"

namespace engine {

enum class CapsuleDirection { X = 0, Y = 1, Z = 2 };

class CapsuleCollider final : public Collider {
 public:
  float Radius() const { return radius_; }
  void SetRadius(float radius);
  float Height() const { return height_; }
  void SetHeight(float height);
  CapsuleDirection Direction() const { return direction_; }
  void SetDirection(CapsuleDirection direction);

  ColliderShape WorldShape(Vec3 lossyScale) const override;

  static void Reflect(TypeBuilder<CapsuleCollider>& type);

 private:
  float radius_ = 0.5f;
  float height_ = 2.0f;
  CapsuleDirection direction_ = CapsuleDirection::Y;
};

}  // namespace engine
