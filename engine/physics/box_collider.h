// BoxCollider: a box of `size` around the collider's centre, turned and scaled with its object.
#pragma once

#include "engine/physics/collider.h"

namespace engine {

class BoxCollider final : public Collider {
 public:
  Vec3 Size() const { return size_; }
  void SetSize(Vec3 size);

  ColliderShape WorldShape(Vec3 lossyScale) const override;

  static void Reflect(TypeBuilder<BoxCollider>& type);

 private:
  Vec3 size_ = Vec3::One();
};

}  // namespace engine
