// Keeping the Bullet objects and the transforms in step: before a step, whatever the game
// moved is placed anew; after it, the dynamic bodies move their transforms.
#include <algorithm>

#include "engine/physics/internal/bullet_convert.h"
#include "engine/physics/internal/bullet_world.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/transform.h"

namespace engine {

void BulletWorld::SyncFromTransforms() {
  {
    std::lock_guard lock(queueLock_);
    for (ColliderProxy* p : movedColliders_) takenColliders_.push_back({p->watch, p});
    for (BodyProxy* b : movedBodies_) takenBodies_.push_back({b->index, b});
    movedColliders_.clear();
    movedBodies_.clear();
  }
  // Workers tell in no fixed order: the moved are placed in the order of the lists, so a run
  // gives Bullet the same calls every time. Moves told on one thread mostly come in that
  // order already.
  auto byOrder = [](const auto& a, const auto& b) { return a.order < b.order; };
  if (!std::is_sorted(takenColliders_.begin(), takenColliders_.end(), byOrder)) {
    std::sort(takenColliders_.begin(), takenColliders_.end(), byOrder);
  }
  std::sort(takenBodies_.begin(), takenBodies_.end(), byOrder);
  // Each placement is worked out here, so that the transform's next move tells again.
  for (const Taken<ColliderProxy>& taken : takenColliders_) {
    ColliderProxy* p = taken.proxy;
    p->queued = false;
    p->transform->LocalToWorldMatrix();
    // Bound to a body since it moved: the binding placed it.
    if (!p->isChild) Resync(*p);
  }
  for (const Taken<BodyProxy>& taken : takenBodies_) {
    BodyProxy* b = taken.proxy;
    b->queued = false;
    SyncBody(*b);
    b->rigidbody->GetTransform().LocalToWorldMatrix();
    for (ColliderProxy* p : b->children) p->collider->GetTransform().LocalToWorldMatrix();
  }
  takenColliders_.clear();
  takenBodies_.clear();
  // Rebinding changes the lists above, so it waits until they have been walked.
  for (ColliderProxy* p : reparented_) Rebind(*p, false);
  reparented_.clear();
  FlushRebuilds();
}

void BulletWorld::Resync(ColliderProxy& proxy) {
  btCollisionObject& object = *proxy.object;
  const Transform& t = *proxy.transform;
  if (t.LinearVersion() == proxy.linearSeen) {
    // Only moved (its placement was worked out above): the rotations and scales above are as
    // they were, and so are the shape and the pose's rotation.
    btTransform pose = object.getWorldTransform();
    pose.setOrigin(ToBullet(t.TransformPoint(proxy.center)));
    object.setWorldTransform(pose);
    world_.updateSingleAabb(&object);
    return;
  }
  proxy.linearSeen = t.LinearVersion();
  if (BuildShape(proxy)) {
    // A new shape: leave and rejoin, so no pair keeps working on the old one.
    LeaveWorld(object);
    AddOwnObject(proxy);
    return;
  }
  if (t.Parent() != proxy.parent) reparented_.push_back(&proxy);
  object.setWorldTransform(ColliderPose(*proxy.collider));
  world_.updateSingleAabb(&object);
}

void BulletWorld::SyncBody(BodyProxy& b) {
  const Transform& t = b.rigidbody->GetTransform();
  for (ColliderProxy* p : b.children) {
    // A part moved against the body (an animated child): the compound is laid out anew.
    const Transform& ct = p->collider->GetTransform();
    if (ChainStamp(ct, &t) == p->stamp) continue;
    MarkDirty(&b);
    if (ct.Parent() != p->parent) reparented_.push_back(p);
  }
  uint64_t stamp = ChainStamp(t);
  if (stamp == b.stamp) return;
  b.stamp = stamp;
  if (t.LossyScale() != b.scale) {
    MarkDirty(&b);  // the rebuild scales the parts and places the body
    return;
  }
  btRigidBody& body = *b.body;
  body.setWorldTransform(ToBullet(t.Position(), t.Rotation()) * b.offset);
  // A kinematic body keeps its last placement as the start of the move, so Bullet derives
  // the speed it pushes others with; a dynamic one is put there outright.
  if (!b.rigidbody->IsKinematic()) {
    body.setInterpolationWorldTransform(body.getWorldTransform());
    body.activate(true);
  }
}

void BulletWorld::WriteBack() {
  moved_.clear();
  for (BodyProxy* b : bodies_) {
    // Bullet's flag says what the body's does (kept in step by every change of it), and lies
    // beside the rest of what is read here.
    if (b->body->isKinematicObject() || !b->body->isActive()) continue;
    int depth = 0;
    for (const Transform* t = b->rigidbody->GetTransform().Parent(); t; t = t->Parent()) ++depth;
    moved_.push_back({b, depth, static_cast<uint32_t>(moved_.size())});
  }
  // Parents first, so a body below another is placed after the one above has moved it.
  std::sort(moved_.begin(), moved_.end(),
            [](const Moved& a, const Moved& b) { return a.depth != b.depth ? a.depth < b.depth : a.order < b.order; });
  for (const Moved& m : moved_) {
    btTransform pose = m.body->body->getWorldTransform() * m.body->offset.inverse();
    m.body->rigidbody->GetTransform().SetPositionAndRotation(FromBullet(pose.getOrigin()),
                                                             FromBullet(pose.getRotation()));
  }
  for (const Moved& m : moved_) m.body->stamp = ChainStamp(m.body->rigidbody->GetTransform());
}

}  // namespace engine
