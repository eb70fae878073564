// The Bullet side of the physics world: the Bullet objects behind the registered colliders
// and bodies, how colliders are bound to bodies, and keeping both in step with the
// transforms. Only the physics sources include this header.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "engine/core/block_pool.h"
#include "engine/core/reused_storage.h"
#include "engine/physics/collider_shape.h"
#include "engine/physics/raycast_hit.h"
#include "engine/scene/transform.h"

namespace engine {

class BulletWorld;
class Collider;
class Rigidbody;
struct BodyProxy;
struct ColliderProxy;

// Hears a collider's or a body's transform move (also through a parent) and queues it for
// the next step's sync, from whichever thread moved it.
struct MoveWatch final : TransformWatcher {
  void WorldPlacementChanged() override;
  BulletWorld* world = nullptr;
  ColliderProxy* collider = nullptr;  // one of the two
  BodyProxy* body = nullptr;
};

// Broadphase groups: pairs that can never give a callback or a push are never formed.
enum CollisionGroup : int {
  GROUP_DYNAMIC = 1,
  GROUP_STATIC_SOLID = 2,
  GROUP_KINEMATIC_SOLID = 4,
  GROUP_STATIC_TRIGGER = 8,
  GROUP_MOVING_TRIGGER = 16,  // a trigger attached to a body
};

// What a Bullet object stands for, kept in its user index.
enum ObjectRole : int { ROLE_COLLIDER = 1, ROLE_BODY = 2 };

// A registered collider's Bullet side. The collider unregisters (OnDisable) before it is
// destroyed, so the raw back pointers here never outlive what they point at. Proxies live
// in the world's pools, their Bullet objects inside them: Bullet walks its objects in the
// order they joined, which is then the order they lie in.
//
// What a move of its transform reads, from the watcher's tell through the sync to placing
// its own object, comes first and together, beside the start of the object (its pose):
// thousands of floating triggers are placed every step, and in a level too big for a core's
// cache each place in memory a proxy's move reads is a wait. The contact bookkeeping's
// handle and trigger flag are there too; what only binding reads comes after the object.
struct ColliderProxy {
  MoveWatch moves;        // on the collider's transform while it is registered
  bool queued = false;    // its transform moved since the last sync
  bool isChild = false;   // a part of the body's shape (solid), rather than following it
  bool trigger = false;
  // With its own object: its transform's linear version when the object's shape and the
  // rotation of its pose were worked out.
  uint32_t linearSeen = 0;
  std::size_t watch = 0;  // in BulletWorld's watch list, while it has its own object
  // What the sync and the contact bookkeeping ask of the collider every step, kept here so
  // they read no collider: its handle and transform, and its centre and whether it is a
  // trigger (above) as last bound (a change of either rebinds it).
  ObjectHandle handle;
  const Transform* transform = nullptr;
  Vec3 center;
  // Its own Bullet object, unless it is a solid part of a body's shape.
  std::optional<btCollisionObject> object;
  Collider* collider = nullptr;
  ColliderShape shape;  // the shape as last built
  std::unique_ptr<btConvexShape> btShape;
  BodyProxy* body = nullptr;  // the body it is attached to
  const Transform* parent = nullptr;  // its object's parent when it was bound
  bool inWorld = false;
  uint64_t stamp = 0;  // a part: of the transforms between it and its body, when laid out
  std::size_t index = 0;  // in BulletWorld's list
};

struct BodyProxy {
  Rigidbody* rigidbody = nullptr;
  std::optional<btRigidBody> body;
  std::unique_ptr<btCompoundShape> compound;
  std::vector<ColliderProxy*> children;  // in the compound's order
  btTransform offset = btTransform::getIdentity();  // the Bullet body's frame in the transform's
  uint64_t stamp = 0;
  Vec3 scale;
  bool inWorld = false;
  bool dirty = false;
  std::size_t index = 0;
  MoveWatch moves;      // on the body's transform while it is registered
  bool queued = false;  // it or one of its parts moved since the last sync
};

class BulletWorld {
 public:
  explicit BulletWorld(Vec3 gravity);
  ~BulletWorld();
  BulletWorld(const BulletWorld&) = delete;
  BulletWorld& operator=(const BulletWorld&) = delete;

  void Add(Collider& collider);
  void Remove(Collider& collider);
  // After a change of shape, trigger flag or parent.
  void Refresh(Collider& collider);
  void Add(Rigidbody& rigidbody);
  void Remove(Rigidbody& rigidbody);
  // After a change of mass, kinematic or gravity flag.
  void Refresh(Rigidbody& rigidbody);

  std::size_t ColliderCount() const { return colliders_.size(); }
  Vec3 Gravity() const { return gravity_; }
  void SetGravity(Vec3 gravity);

  // Places the Bullet objects where their transforms moved since the last step.
  void SyncFromTransforms();
  // A watched transform moved: its collider or body is placed anew at the next sync. Any
  // thread may call these while the main thread waits for its jobs.
  void QueueMove(ColliderProxy& proxy);
  void QueueMove(BodyProxy& body);
  void Step(float dt) {
    world_.stepSimulation(dt, 0, dt);
    RebuildStillTree();
  }
  // Moves the transforms of the awake dynamic bodies to where the step put them.
  void WriteBack();

  bool Raycast(Vec3 origin, Vec3 direction, float maxDistance, uint32_t layerMask, TriggerQuery triggers,
               RaycastHit& hit);

  btDispatcher& Dispatcher() { return dispatcher_; }
  std::size_t SteppedObjectCount() const { return static_cast<std::size_t>(world_.getNumCollisionObjects()); }
  // The collider behind a Bullet object; `childIndex` picks the part of a body's shape.
  static ColliderProxy* ProxyAt(const btCollisionObject* object, int childIndex);
  static Collider* ColliderAt(const btCollisionObject* object, int childIndex) {
    ColliderProxy* proxy = ProxyAt(object, childIndex);
    return proxy ? proxy->collider : nullptr;
  }
  // Whether every part of a Bullet object is the same collider: it is not a body of several.
  static bool HasOnePart(const btCollisionObject* object);

 private:
  BodyProxy* FindBody(const Collider& collider) const;
  void Rebind(ColliderProxy& proxy, bool force);
  void LeaveBinding(ColliderProxy& proxy);
  void AddOwnObject(ColliderProxy& proxy);
  // A collider's own object into and out of the world in its group (see AddOwnObject).
  void JoinWorld(btCollisionObject& object, int group);
  void LeaveWorld(btCollisionObject& object);
  bool BuildShape(ColliderProxy& proxy);
  void RebuildBody(BodyProxy& body);
  void ApplyBodySettings(BodyProxy& body);
  void MarkDirty(BodyProxy* body);
  void FlushRebuilds();
  void Watch(ColliderProxy& proxy);
  void Unwatch(ColliderProxy& proxy);
  // Starts or stops hearing the moves of a registered collider's or body's transform.
  void WatchMoves(ColliderProxy& proxy);
  void WatchMoves(BodyProxy& body);
  void StopWatchingMoves(ColliderProxy& proxy);
  void StopWatchingMoves(BodyProxy& body);
  // Places a watched collider's object anew after its transforms moved.
  void Resync(ColliderProxy& proxy);
  void SyncBody(BodyProxy& body);
  // Builds the broadphase's tree of still proxies anew, top down, once it has taken many
  // leaves since it was last built (see the definition).
  void RebuildStillTree();

  Vec3 gravity_;
  btDefaultCollisionConfiguration config_;
  btCollisionDispatcher dispatcher_{&config_};
  btDbvtBroadphase broadphase_;
  int stillTreeBuilt_ = 0;  // leaves of the tree of still proxies when last built, or fewer since
  btSequentialImpulseConstraintSolver solver_;
  btDiscreteDynamicsWorld world_{&dispatcher_, &broadphase_, &solver_, &config_};
  std::unique_ptr<btOverlapFilterCallback> pairFilter_;
  SlotPool<ColliderProxy> colliderPool_;
  std::vector<ColliderProxy*> colliders_;
  ReusedStorage<ColliderProxy*> orphans_;  // a removed body's colliders, while they rebind
  // The colliders with their own Bullet object; the sync places the moved ones in this order.
  std::vector<ColliderProxy*> watched_;
  std::mutex queueLock_;  // for moves told by job workers
  std::vector<ColliderProxy*> movedColliders_;
  std::vector<BodyProxy*> movedBodies_;
  // What the sync took from the lists above, each beside its place in its list, so putting
  // them in order reads no proxy again.
  template <class Proxy>
  struct Taken {
    std::size_t order;
    Proxy* proxy;
  };
  std::vector<Taken<ColliderProxy>> takenColliders_;
  std::vector<Taken<BodyProxy>> takenBodies_;
  SlotPool<BodyProxy> bodyPool_;
  std::vector<BodyProxy*> bodies_;
  std::vector<BodyProxy*> dirtyBodies_;
  std::vector<ColliderProxy*> reparented_;
  std::vector<std::unique_ptr<btConvexShape>> retiredShapes_;
  struct Moved {
    BodyProxy* body;
    int depth;
    uint32_t order;  // place in bodies_: equal depths keep it, whatever the library's sort
  };
  std::vector<Moved> moved_;
};

// Where a collider's shape sits in the world: the object's placement moved by the centre.
btTransform ColliderPose(const Collider& collider);
// The Bullet shape the world gives a collider's shape.
std::unique_ptr<btConvexShape> MakeBulletShape(const ColliderShape& shape);

// A hash of the placements of `transform` and its parents up to (not including) `stop`:
// it changes whenever one of them is moved or reparented. Inline: it runs for every
// collider before every step.
inline uint64_t ChainStamp(const Transform& transform, const Transform* stop = nullptr) {
  constexpr uint64_t PRIME = 1099511628211ull;
  uint64_t h = 1469598103934665603ull;
  for (const Transform* t = &transform; t && t != stop; t = t->Parent()) {
    h = (h + reinterpret_cast<uintptr_t>(t) + (static_cast<uint64_t>(t->Version()) << 40)) * PRIME;
  }
  return h;
}

}  // namespace engine
