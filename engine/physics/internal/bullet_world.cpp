#include "engine/physics/internal/bullet_world.h"

#include <algorithm>
#include <cmath>

#include "engine/core/keep_room.h"
#include "engine/physics/internal/bullet_convert.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/game_object.h"

namespace engine {

namespace {

constexpr int ALL_GROUPS = GROUP_DYNAMIC | GROUP_STATIC_SOLID | GROUP_KINEMATIC_SOLID | GROUP_STATIC_TRIGGER |
                           GROUP_MOVING_TRIGGER;

// Which groups a group pairs with: static things never meet static things, and two solid
// things meet only when one of them is dynamic (otherwise neither moves nor hears of it).
int MaskOf(int group) {
  switch (group) {
    case GROUP_STATIC_SOLID: return GROUP_DYNAMIC | GROUP_MOVING_TRIGGER;
    case GROUP_STATIC_TRIGGER: return GROUP_KINEMATIC_SOLID | GROUP_DYNAMIC | GROUP_MOVING_TRIGGER;
    case GROUP_KINEMATIC_SOLID: return GROUP_STATIC_TRIGGER | GROUP_DYNAMIC | GROUP_MOVING_TRIGGER;
    default: return ALL_GROUPS;
  }
}

// Bullet keeps a shape's outer surface where it is asked to but rounds its corners by the
// margin; thin boxes (trigger planes) need a margin below their half thickness.
constexpr float DEFAULT_MARGIN = 0.04f;

// Slow bodies should keep moving for a while (a kicked enemy rolling out); Bullet's own
// thresholds would freeze a body below 0.8 units per second.
constexpr float SLEEP_LINEAR_THRESHOLD = 0.1f;
constexpr float SLEEP_ANGULAR_THRESHOLD = 0.1f;

// The tree of still proxies is built anew once it has taken this many leaves since it was
// last built, and as many as it had then: a level's worth of scenery, not a door that came
// to rest. Below this many leaves a part of it is built bottom up (which tries every pair).
constexpr int STILL_TREE_BULK = 256;
constexpr int STILL_TREE_BOTTOM_UP = 8;

BodyProxy* BodyOfObject(const btCollisionObject* object) {
  if (object->getUserIndex() == ROLE_BODY) return static_cast<BodyProxy*>(object->getUserPointer());
  if (object->getUserIndex() == ROLE_COLLIDER) return static_cast<ColliderProxy*>(object->getUserPointer())->body;
  return nullptr;
}

// The parts of one body never meet each other.
class PairFilter final : public btOverlapFilterCallback {
 public:
  bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
    if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) || !(b->m_collisionFilterGroup & a->m_collisionFilterMask)) {
      return false;
    }
    BodyProxy* bodyA = BodyOfObject(static_cast<const btCollisionObject*>(a->m_clientObject));
    return bodyA == nullptr || bodyA != BodyOfObject(static_cast<const btCollisionObject*>(b->m_clientObject));
  }
};

template <class T>
void SwapRemove(std::vector<T*>& list, T& item) {
  std::size_t index = item.index;
  if (index + 1 != list.size()) {
    list[index] = list.back();
    list[index]->index = index;
  }
  list.pop_back();
}

}  // namespace

std::unique_ptr<btConvexShape> MakeBulletShape(const ColliderShape& shape) {
  switch (shape.kind) {
    case ShapeKind::Box: {
      auto box = std::make_unique<btBoxShape>(ToBullet(shape.halfExtents));
      Vec3 h = shape.halfExtents;
      box->setMargin(std::min(DEFAULT_MARGIN, 0.5f * std::min({h.x, h.y, h.z})));
      return box;
    }
    case ShapeKind::Sphere: return std::make_unique<btSphereShape>(shape.radius);
    case ShapeKind::Capsule: break;
  }
  float length = 2.0f * shape.halfSegment;
  if (shape.axis == 0) return std::make_unique<btCapsuleShapeX>(shape.radius, length);
  if (shape.axis == 2) return std::make_unique<btCapsuleShapeZ>(shape.radius, length);
  return std::make_unique<btCapsuleShape>(shape.radius, length);
}

btTransform ColliderPose(const Collider& collider) {
  const Transform& t = collider.GetTransform();
  return ToBullet(t.TransformPoint(collider.Center()), t.Rotation());
}

BulletWorld::BulletWorld(Vec3 gravity) : gravity_(gravity), pairFilter_(std::make_unique<PairFilter>()) {
  world_.setGravity(ToBullet(gravity));
  // Static objects are updated in the broadphase when the game moves them, not every step.
  world_.setForceUpdateAllAabbs(false);
  world_.getPairCache()->setOverlapFilterCallback(pairFilter_.get());
}

BulletWorld::~BulletWorld() {
  for (ColliderProxy* p : colliders_) {
    StopWatchingMoves(*p);
    if (p->inWorld) LeaveWorld(*p->object);
    p->collider->world_ = nullptr;
    p->collider->proxy_ = nullptr;
  }
  for (BodyProxy* b : bodies_) {
    StopWatchingMoves(*b);
    if (b->inWorld) world_.removeRigidBody(&*b->body);
    b->rigidbody->world_ = nullptr;
    b->rigidbody->proxy_ = nullptr;
  }
  for (ColliderProxy* p : colliders_) colliderPool_.Free(*p);
  for (BodyProxy* b : bodies_) bodyPool_.Free(*b);
  // The filter goes before the broadphase whose pair cache points at it.
  world_.getPairCache()->setOverlapFilterCallback(nullptr);
}

void BulletWorld::Watch(ColliderProxy& proxy) {
  proxy.watch = watched_.size();
  watched_.push_back(&proxy);
}

void BulletWorld::Unwatch(ColliderProxy& proxy) {
  std::size_t index = proxy.watch;
  if (index + 1 != watched_.size()) {
    watched_[index] = watched_.back();
    watched_[index]->watch = index;
  }
  watched_.pop_back();
}

void MoveWatch::WorldPlacementChanged() {
  if (body) {
    world->QueueMove(*body);
  } else if (collider->isChild) {
    // A part moved, perhaps against its body: the body looks at its parts.
    world->QueueMove(*collider->body);
  } else {
    world->QueueMove(*collider);
  }
}

void BulletWorld::QueueMove(ColliderProxy& proxy) {
  std::lock_guard lock(queueLock_);
  if (proxy.queued) return;
  proxy.queued = true;
  movedColliders_.push_back(&proxy);
}

void BulletWorld::QueueMove(BodyProxy& body) {
  std::lock_guard lock(queueLock_);
  if (body.queued) return;
  body.queued = true;
  movedBodies_.push_back(&body);
}

void BulletWorld::WatchMoves(ColliderProxy& proxy) {
  proxy.moves.world = this;
  proxy.moves.collider = &proxy;
  const Transform& t = proxy.collider->GetTransform();
  t.AddWatcher(proxy.moves);
  // Worked out now, so that the next move tells.
  t.LocalToWorldMatrix();
}

void BulletWorld::WatchMoves(BodyProxy& body) {
  body.moves.world = this;
  body.moves.body = &body;
  const Transform& t = body.rigidbody->GetTransform();
  t.AddWatcher(body.moves);
  t.LocalToWorldMatrix();
}

void BulletWorld::StopWatchingMoves(ColliderProxy& proxy) {
  proxy.collider->GetTransform().RemoveWatcher(proxy.moves);
  std::lock_guard lock(queueLock_);
  if (proxy.queued) std::erase(movedColliders_, &proxy);
  proxy.queued = false;
}

void BulletWorld::StopWatchingMoves(BodyProxy& body) {
  body.rigidbody->GetTransform().RemoveWatcher(body.moves);
  std::lock_guard lock(queueLock_);
  if (body.queued) std::erase(movedBodies_, &body);
  body.queued = false;
}

ColliderProxy* BulletWorld::ProxyAt(const btCollisionObject* object, int childIndex) {
  if (object->getUserIndex() == ROLE_COLLIDER) return static_cast<ColliderProxy*>(object->getUserPointer());
  if (object->getUserIndex() != ROLE_BODY) return nullptr;
  const auto& children = static_cast<BodyProxy*>(object->getUserPointer())->children;
  if (children.empty()) return nullptr;
  std::size_t i = childIndex >= 0 && static_cast<std::size_t>(childIndex) < children.size() ? childIndex : 0;
  return children[i];
}

bool BulletWorld::HasOnePart(const btCollisionObject* object) {
  return object->getUserIndex() != ROLE_BODY || static_cast<BodyProxy*>(object->getUserPointer())->children.size() <= 1;
}

BodyProxy* BulletWorld::FindBody(const Collider& collider) const {
  for (const Transform* t = &collider.GetTransform(); t; t = t->Parent()) {
    for (const auto& c : t->GetGameObject().Components()) {
      auto* rb = dynamic_cast<Rigidbody*>(c.get());
      if (rb && rb->proxy_ && rb->world_ == collider.world_) return rb->proxy_;
    }
  }
  return nullptr;
}

void BulletWorld::Add(Collider& collider) {
  ColliderProxy& proxy = colliderPool_.Make();
  proxy.collider = &collider;
  proxy.transform = &collider.GetTransform();
  proxy.handle = collider.Handle();
  proxy.index = colliders_.size();
  collider.proxy_ = &proxy;
  colliders_.push_back(&proxy);
  // A collider is in each of these lists once at most, and retires one shape at most in a
  // rebuild.
  for (auto* list : {&watched_, &movedColliders_, &reparented_}) KeepRoomFor(*list, colliders_.size());
  KeepRoomFor(takenColliders_, colliders_.size());
  KeepRoomFor(retiredShapes_, colliders_.size());
  WatchMoves(proxy);
  Rebind(proxy, true);
  FlushRebuilds();
}

void BulletWorld::Remove(Collider& collider) {
  ColliderProxy* proxy = collider.proxy_;
  if (!proxy) return;
  StopWatchingMoves(*proxy);
  LeaveBinding(*proxy);
  collider.proxy_ = nullptr;
  if (proxy->btShape) retiredShapes_.push_back(std::move(proxy->btShape));
  SwapRemove(colliders_, *proxy);
  colliderPool_.Free(*proxy);
  FlushRebuilds();
}

void BulletWorld::Refresh(Collider& collider) {
  if (!collider.proxy_) return;
  Rebind(*collider.proxy_, true);
  FlushRebuilds();
}

void BulletWorld::LeaveBinding(ColliderProxy& proxy) {
  if (proxy.isChild) {
    auto& children = proxy.body->children;
    children.erase(std::find(children.begin(), children.end(), &proxy));
    MarkDirty(proxy.body);
  } else if (proxy.inWorld) {
    LeaveWorld(*proxy.object);
    Unwatch(proxy);
  }
  proxy.inWorld = false;
  proxy.isChild = false;
  proxy.body = nullptr;
}

void BulletWorld::Rebind(ColliderProxy& proxy, bool force) {
  // A change of the trigger flag or the centre comes here (Collider::ShapeChanged).
  proxy.trigger = proxy.collider->IsTrigger();
  proxy.center = proxy.collider->Center();
  BodyProxy* body = FindBody(*proxy.collider);
  bool child = body && !proxy.collider->IsTrigger();
  if (!force && body == proxy.body && child == proxy.isChild) {
    proxy.parent = proxy.collider->GetTransform().Parent();
    return;
  }
  LeaveBinding(proxy);
  BuildShape(proxy);
  proxy.body = body;
  proxy.isChild = child;
  proxy.parent = proxy.collider->GetTransform().Parent();
  if (child) {
    proxy.object.reset();
    body->children.push_back(&proxy);
    MarkDirty(body);
  } else {
    AddOwnObject(proxy);
    Watch(proxy);
  }
}

bool BulletWorld::BuildShape(ColliderProxy& proxy) {
  ColliderShape shape = proxy.collider->WorldShape(proxy.collider->GetTransform().LossyScale());
  if (proxy.btShape && shape == proxy.shape) return false;
  proxy.shape = shape;
  // A body may still hold the old shape until it is rebuilt.
  if (proxy.btShape) retiredShapes_.push_back(std::move(proxy.btShape));
  proxy.btShape = MakeBulletShape(shape);
  return true;
}

void BulletWorld::AddOwnObject(ColliderProxy& proxy) {
  if (!proxy.object) {
    proxy.object.emplace();
    proxy.object->setUserIndex(ROLE_COLLIDER);
    proxy.object->setUserPointer(&proxy);
  }
  btCollisionObject& object = *proxy.object;
  bool trigger = proxy.collider->IsTrigger();
  int flags = trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0;
  flags |= proxy.body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
  object.setCollisionFlags(flags);
  // Like Bullet's own static bodies, a static collider sleeps: Bullet then neither refreshes
  // its bounds every step nor pairs it with sleeping bodies; the sync moves it when needed.
  object.forceActivationState(proxy.body ? ACTIVE_TAG : ISLAND_SLEEPING);
  object.setCollisionShape(proxy.btShape.get());
  object.setWorldTransform(ColliderPose(*proxy.collider));
  proxy.linearSeen = proxy.collider->GetTransform().LinearVersion();
  int group = proxy.body ? GROUP_MOVING_TRIGGER : (trigger ? GROUP_STATIC_TRIGGER : GROUP_STATIC_SOLID);
  JoinWorld(object, group);
  proxy.inWorld = true;
}

void BulletWorld::JoinWorld(btCollisionObject& object, int group) {
  if (group != GROUP_STATIC_SOLID && group != GROUP_STATIC_TRIGGER) {
    world_.addCollisionObject(&object, group, MaskOf(group));
    return;
  }
  // A static collider goes into the broadphase alone, as addCollisionObject would put it
  // there, and not into the world's list of objects: Bullet walks that list several times a
  // step (kinematic states, islands, bounds), and a static collider has nothing to do in any
  // of those walks (it keeps its place, joins no island, whose tag it keeps at none, and its
  // bounds change when the sync moves it). What moves meets it through the broadphase's pairs
  // and ray casts find it there, so a level's scenery costs a step nothing while nothing
  // comes near it.
  btVector3 lo;
  btVector3 hi;
  object.getCollisionShape()->getAabb(object.getWorldTransform(), lo, hi);
  object.setBroadphaseHandle(broadphase_.createProxy(lo, hi, object.getCollisionShape()->getShapeType(), &object, group,
                                                     MaskOf(group), &dispatcher_));
}

void BulletWorld::LeaveWorld(btCollisionObject& object) {
  if (object.getWorldArrayIndex() >= 0) {
    world_.removeCollisionObject(&object);
    return;
  }
  btBroadphaseProxy* proxy = object.getBroadphaseHandle();
  broadphase_.getOverlappingPairCache()->cleanProxyFromPairs(proxy, &dispatcher_);
  broadphase_.destroyProxy(proxy, &dispatcher_);
  object.setBroadphaseHandle(nullptr);
}

void BulletWorld::RebuildStillTree() {
  // The broadphase moves a proxy that kept still for a step or two into a tree of its own,
  // one leaf at a time, each where the lookup from the root finds it a place: a level's
  // scenery, filed in a row along its track, becomes a deep tree, which every moving
  // collider's lookup walks while it moves. Built top down, the tree splits the scenery by
  // place and a lookup visits about as many nodes as the tree's depth.
  btDbvt& still = broadphase_.m_sets[1];
  stillTreeBuilt_ = std::min(stillTreeBuilt_, still.m_leaves);
  if (still.m_leaves - stillTreeBuilt_ < std::max(STILL_TREE_BULK, stillTreeBuilt_)) return;
  still.optimizeTopDown(STILL_TREE_BOTTOM_UP);
  stillTreeBuilt_ = still.m_leaves;
  // The broadphase's own passes, which take leaves out and put them back a few a step to
  // improve the tree as it grew, have nothing left to do.
  broadphase_.m_fixedleft = 0;
}

void BulletWorld::Add(Rigidbody& rigidbody) {
  BodyProxy& b = bodyPool_.Make();
  b.rigidbody = &rigidbody;
  b.index = bodies_.size();
  b.compound = std::make_unique<btCompoundShape>();
  btRigidBody::btRigidBodyConstructionInfo info(rigidbody.mass_, nullptr, b.compound.get());
  b.body.emplace(info);
  b.body->setUserIndex(ROLE_BODY);
  b.body->setUserPointer(&b);
  b.body->setSleepingThresholds(SLEEP_LINEAR_THRESHOLD, SLEEP_ANGULAR_THRESHOLD);
  b.body->setLinearVelocity(ToBullet(rigidbody.velocity_));
  b.body->setAngularVelocity(ToBullet(rigidbody.angularVelocity_));
  if (rigidbody.sleeping_ && !rigidbody.isKinematic_) b.body->forceActivationState(ISLAND_SLEEPING);
  rigidbody.proxy_ = &b;
  bodies_.push_back(&b);
  // A body is in each of these lists once at most.
  for (auto* list : {&movedBodies_, &dirtyBodies_}) KeepRoomFor(*list, bodies_.size());
  KeepRoomFor(takenBodies_, bodies_.size());
  KeepRoomFor(moved_, bodies_.size());
  WatchMoves(b);
  MarkDirty(&b);
  // Colliders below that were static or on a higher body now belong to this one.
  for (Collider* c : rigidbody.GetGameObject().GetComponentsInChildren<Collider>()) {
    if (c->proxy_ && c->world_ == rigidbody.world_) Rebind(*c->proxy_, false);
  }
  FlushRebuilds();
}

void BulletWorld::Remove(Rigidbody& rigidbody) {
  BodyProxy* b = rigidbody.proxy_;
  if (!b) return;
  rigidbody.velocity_ = FromBullet(b->body->getLinearVelocity());
  rigidbody.angularVelocity_ = FromBullet(b->body->getAngularVelocity());
  rigidbody.sleeping_ = b->body->getActivationState() == ISLAND_SLEEPING;
  if (b->inWorld) world_.removeRigidBody(&*b->body);
  StopWatchingMoves(*b);
  rigidbody.proxy_ = nullptr;
  auto lease = orphans_.Borrow();
  std::vector<ColliderProxy*>& orphans = *lease;
  for (ColliderProxy* p : colliders_) {
    if (p->body == b) orphans.push_back(p);
  }
  for (ColliderProxy* p : orphans) {
    LeaveBinding(*p);
  }
  std::erase(dirtyBodies_, b);
  SwapRemove(bodies_, *b);
  bodyPool_.Free(*b);
  // The parts of a body that is being destroyed go with it in the same pass: rebound, each
  // would join the world as static scenery only to leave it again when its own turn comes.
  for (ColliderProxy* p : orphans) {
    if (!p->collider->GetGameObject().IsBeingDestroyed()) Rebind(*p, true);
  }
  FlushRebuilds();
}

void BulletWorld::Refresh(Rigidbody& rigidbody) {
  if (!rigidbody.proxy_) return;
  MarkDirty(rigidbody.proxy_);
  FlushRebuilds();
}

void BulletWorld::MarkDirty(BodyProxy* body) {
  if (body->dirty) return;
  body->dirty = true;
  dirtyBodies_.push_back(body);
}

void BulletWorld::FlushRebuilds() {
  // Rebuilding re-adds bodies, which marks nothing, so one pass empties the list.
  for (BodyProxy* b : dirtyBodies_) RebuildBody(*b);
  dirtyBodies_.clear();
  retiredShapes_.clear();
}

void BulletWorld::RebuildBody(BodyProxy& b) {
  b.dirty = false;
  btRigidBody& body = *b.body;
  if (b.inWorld) world_.removeRigidBody(&body);
  const Transform& t = b.rigidbody->GetTransform();
  Vec3 position = t.Position();
  Quat rotation = t.Rotation();
  Quat toBody = rotation.Inverse();
  // A fresh compound each time: nothing refers to the old one once the body left the world.
  b.compound = std::make_unique<btCompoundShape>();
  b.offset.setIdentity();
  for (ColliderProxy* p : b.children) {
    BuildShape(*p);
    const Collider& c = *p->collider;
    const Transform& ct = c.GetTransform();
    Vec3 localPos = toBody * (ct.TransformPoint(c.Center()) - position);
    Quat localRot = (toBody * ct.Rotation()).Normalized();
    b.compound->addChildShape(ToBullet(localPos, localRot), p->btShape.get());
    p->stamp = ChainStamp(ct, &t);
    if (b.children.size() == 1) b.offset = ToBullet(localPos, localRot);
  }
  // A body of one collider is that collider's shape, centred where the collider is: no
  // compound around it, and it turns about the collider's centre.
  bool single = b.children.size() == 1;
  body.setCollisionShape(single ? static_cast<btCollisionShape*>(b.children[0]->btShape.get()) : b.compound.get());
  body.setWorldTransform(ToBullet(position, rotation) * b.offset);
  body.setInterpolationWorldTransform(body.getWorldTransform());
  b.stamp = ChainStamp(t);
  b.scale = t.LossyScale();
  ApplyBodySettings(b);
  int group = b.rigidbody->isKinematic_ ? GROUP_KINEMATIC_SOLID : GROUP_DYNAMIC;
  world_.addRigidBody(&body, group, MaskOf(group));
  b.inWorld = true;
  // Bullet gives every body added the world's gravity; ours follows the body's own flag.
  body.setGravity(b.rigidbody->useGravity_ && !b.rigidbody->isKinematic_ ? ToBullet(gravity_) : btVector3(0, 0, 0));
}

void BulletWorld::ApplyBodySettings(BodyProxy& b) {
  btRigidBody& body = *b.body;
  const Rigidbody& rb = *b.rigidbody;
  int flags = body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
  body.setFlags((body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY) | (rb.useGravity_ ? 0 : BT_DISABLE_WORLD_GRAVITY));
  if (rb.isKinematic_) {
    body.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
    body.setMassProps(0.0f, btVector3(0, 0, 0));
    body.setLinearVelocity(btVector3(0, 0, 0));
    body.setAngularVelocity(btVector3(0, 0, 0));
    body.forceActivationState(DISABLE_DEACTIVATION);
  } else {
    body.setCollisionFlags(flags);
    btVector3 inertia(0, 0, 0);
    if (!b.children.empty()) body.getCollisionShape()->calculateLocalInertia(rb.mass_, inertia);
    body.setMassProps(rb.mass_, inertia);
    if (body.getActivationState() == DISABLE_DEACTIVATION) {
      // It was kinematic: it starts from rest rather than from the speed it was moved at.
      body.setLinearVelocity(btVector3(0, 0, 0));
      body.setAngularVelocity(btVector3(0, 0, 0));
      body.forceActivationState(ACTIVE_TAG);
    }
  }
  body.updateInertiaTensor();
}

void BulletWorld::SetGravity(Vec3 gravity) {
  gravity_ = gravity;
  world_.setGravity(ToBullet(gravity));
  // Bullet only tells awake bodies; sleeping ones must fall the new way once woken.
  for (BodyProxy* b : bodies_) {
    if (b->rigidbody->useGravity_ && !b->rigidbody->isKinematic_) b->body->setGravity(ToBullet(gravity));
  }
}

}  // namespace engine
