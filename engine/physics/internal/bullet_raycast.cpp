// Ray casts against the Bullet world, filtered by layer and trigger flag per collider (also
// per part of a body's compound shape).
#include <algorithm>
#include <cmath>

#include "engine/physics/internal/bullet_convert.h"
#include "engine/physics/internal/bullet_world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_layers.h"

namespace engine {

namespace {

class ClosestAccepted final : public btCollisionWorld::RayResultCallback {
 public:
  ClosestAccepted(uint32_t layerMask, TriggerQuery triggers) : layerMask_(layerMask), triggers_(triggers) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    if (!RayResultCallback::needsCollision(proxy)) return false;
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    // A body's parts are told apart in addSingleResult.
    return object->getUserIndex() != ROLE_COLLIDER || Accepts(*BulletWorld::ColliderAt(object, -1));
  }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
    int part = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
    Collider* collider = BulletWorld::ColliderAt(result.m_collisionObject, part);
    if (!collider || !Accepts(*collider)) return m_closestHitFraction;
    m_closestHitFraction = result.m_hitFraction;
    m_collisionObject = result.m_collisionObject;
    hitCollider = collider;
    hitNormal = normalInWorldSpace ? result.m_hitNormalLocal
                                   : m_collisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
    return result.m_hitFraction;
  }

  Collider* hitCollider = nullptr;
  btVector3 hitNormal;

 private:
  bool Accepts(const Collider& collider) const {
    if (triggers_ == TriggerQuery::Ignore && collider.IsTrigger()) return false;
    return (layerMask_ & LayerBit(collider.Layer())) != 0;
  }

  uint32_t layerMask_;
  TriggerQuery triggers_;
};

// How far a ray from `origin` along the unit vector `dir` runs before it leaves the box; a
// negative result when it never enters it.
float ExitDistance(Vec3 origin, Vec3 dir, Vec3 lo, Vec3 hi) {
  float enter = 0.0f;
  float exit = UNLIMITED_DISTANCE;
  const float o[3] = {origin.x, origin.y, origin.z};
  const float d[3] = {dir.x, dir.y, dir.z};
  const float l[3] = {lo.x, lo.y, lo.z};
  const float h[3] = {hi.x, hi.y, hi.z};
  for (int i = 0; i < 3; ++i) {
    if (std::fabs(d[i]) < 1e-12f) {
      if (o[i] < l[i] || o[i] > h[i]) return -1.0f;
      continue;
    }
    float t0 = (l[i] - o[i]) / d[i];
    float t1 = (h[i] - o[i]) / d[i];
    enter = std::max(enter, std::min(t0, t1));
    exit = std::min(exit, std::max(t0, t1));
  }
  return enter <= exit ? exit : -1.0f;
}

}  // namespace

bool BulletWorld::Raycast(Vec3 origin, Vec3 direction, float maxDistance, uint32_t layerMask, TriggerQuery triggers,
                          RaycastHit& hit) {
  Vec3 dir = direction.Normalized();
  if (dir.SqrLength() == 0.0f || !(maxDistance > 0.0f)) return false;
  if (std::isinf(maxDistance)) {
    // Nothing lies beyond the box around every object, so an endless ray ends there.
    btVector3 lo;
    btVector3 hi;
    broadphase_.getBroadphaseAabb(lo, hi);
    const Vec3 pad{1.0f, 1.0f, 1.0f};
    maxDistance = ExitDistance(origin, dir, FromBullet(lo) - pad, FromBullet(hi) + pad);
    if (maxDistance <= 0.0f) return false;
  }
  btVector3 from = ToBullet(origin);
  btVector3 to = ToBullet(origin + dir * maxDistance);
  ClosestAccepted callback(layerMask, triggers);
  world_.rayTest(from, to, callback);
  if (!callback.hitCollider) return false;
  float distance = callback.m_closestHitFraction * maxDistance;
  hit.collider = callback.hitCollider;
  hit.distance = distance;
  hit.point = origin + dir * distance;
  hit.normal = FromBullet(callback.hitNormal).Normalized();
  return true;
}

}  // namespace engine
