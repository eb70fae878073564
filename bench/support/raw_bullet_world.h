// Raw Bullet, set up as the engine sets Bullet up (static objects asleep, the engine's
// collision groups), for benchmarks that measure the engine against the library it wraps.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

namespace bench {

class RawBulletWorld {
 public:
  RawBulletWorld() {
    world.setGravity(btVector3(0, -9.81f, 0));
    world.setForceUpdateAllAabbs(false);
  }
  ~RawBulletWorld() {
    for (auto& o : objects) world.removeCollisionObject(o.get());
    for (auto& b : bodies) world.removeRigidBody(b.get());
  }
  RawBulletWorld(const RawBulletWorld&) = delete;
  RawBulletWorld& operator=(const RawBulletWorld&) = delete;

  // The world keeps the shape for as long as it lives.
  template <class Shape, class... Args>
  Shape& MakeShape(Args&&... args) {
    auto& shape = shapes.emplace_back(std::make_unique<Shape>(std::forward<Args>(args)...));
    return static_cast<Shape&>(*shape);
  }
  btCollisionShape& KeepShape(std::unique_ptr<btCollisionShape> shape) { return *shapes.emplace_back(std::move(shape)); }

  // A collision object that never moves by itself (`flags` adds to CF_STATIC_OBJECT).
  btCollisionObject& AddStatic(btCollisionShape& shape, const btTransform& pose, int flags, int group, int mask) {
    auto& o = objects.emplace_back(std::make_unique<btCollisionObject>());
    o->setCollisionShape(&shape);
    o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | flags);
    o->forceActivationState(ISLAND_SLEEPING);
    o->setWorldTransform(pose);
    world.addCollisionObject(o.get(), group, mask);
    return *o;
  }

  // A body placed by hand each step (`flags` adds to CF_KINEMATIC_OBJECT).
  btRigidBody& AddKinematic(btCollisionShape& shape, const btTransform& pose, int flags, int group, int mask) {
    auto& body = bodies.emplace_back(
        std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(0.0f, nullptr, &shape)));
    body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT | flags);
    body->setActivationState(DISABLE_DEACTIVATION);
    body->setWorldTransform(pose);
    world.addRigidBody(body.get(), group, mask);
    return *body;
  }

  // A body moved by the simulation, with the engine's sleeping thresholds.
  btRigidBody& AddDynamic(btCollisionShape& shape, float mass, const btTransform& pose, int group, int mask) {
    btVector3 inertia;
    shape.calculateLocalInertia(mass, inertia);
    auto& body = bodies.emplace_back(
        std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(mass, nullptr, &shape, inertia)));
    body->setWorldTransform(pose);
    body->setSleepingThresholds(0.1f, 0.1f);
    world.addRigidBody(body.get(), group, mask);
    return *body;
  }

  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btCollisionObject>> objects;
  std::vector<std::unique_ptr<btRigidBody>> bodies;
};

}  // namespace bench
