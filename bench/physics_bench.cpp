// A level-sized physics scene: 300 trigger volumes along a track, 500 static colliders,
// 20 dynamic bodies and one kinematic capsule running through the triggers. The engine's
// physics step (sync, step, write-back, callbacks) and ray cast are measured side by side
// with raw Bullet doing the same to an identical scene.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/frame/frame_driver.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/internal/bullet_convert.h"
#include "engine/physics/internal/bullet_world.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "support/alloc_counter.h"
#include "support/ratio_report.h"
#include "support/raw_bullet_world.h"

namespace {

using engine::Vec3;

constexpr int TRIGGERS = 300;
// The count takes in the floor slab, which leaves 499 small boxes for the two sides of the track.
constexpr int STATICS = 500;
constexpr int DYNAMICS = 20;
constexpr float STEP = 0.02f;
// With STEP this moves the capsule 0.2 units a step. Triggers stand 2 units apart, so it meets a
// new one about every 10 steps, and its 0.5 radius keeps it inside each for about 6, so none is
// skipped.
constexpr float SPEED = 10.0f;
constexpr float TRACK_LENGTH = TRIGGERS * 2.0f;

struct Placed {
  Vec3 position;
  Vec3 size;
};

// The one layout both worlds are built from.
struct Layout {
  std::vector<Placed> triggers;
  std::vector<Placed> statics;
  std::vector<Placed> dynamics;

  Layout() {
    // Trigger i is centred at z = 2i + 1, from 1 to 599, and spans y 0 to 2, the height of the
    // capsule.
    for (int i = 0; i < TRIGGERS; ++i) triggers.push_back({{0, 1, i * 2.0f + 1.0f}, {4, 2, 0.2f}});
    // The floor's top face lies at y = 0, and it runs 10 units past both ends of the track.
    statics.push_back({{0, -0.5f, TRACK_LENGTH / 2}, {20, 1, TRACK_LENGTH + 20}});
    for (int i = 1; i < STATICS; ++i) {
      float side = i % 2 ? -4.0f : 4.0f;
      // Integer division pairs the boxes: i = 2 and i = 3 both give z = 2.4, on opposite sides.
      // The step is 600 / 250 = 2.4, so the last pair stands at 597.6.
      statics.push_back({{side, 0.5f, (i / 2) * (TRACK_LENGTH / (STATICS / 2))}, {1, 1, 1}});
    }
    for (int i = 0; i < DYNAMICS; ++i) {
      // Five layers of four boxes, starting 0.25 above the floor with 0.1 gaps between layers, so
      // they must fall before they rest. They lie across the capsule's path near z = 30.
      dynamics.push_back({{(i % 4) - 1.5f, 0.5f + (i / 4) * 0.6f, 30.0f + (i % 3) * 0.3f}, {0.5f, 0.5f, 0.5f}});
    }
  }
};

// Built on the first call and then shared, so both scenes read identical positions and sizes.
const Layout& TheLayout() {
  static const Layout layout;
  return layout;
}

// Wraps to the start instead of passing the end: 599.9 would become 600.1, so it returns 0. Both
// scenes advance through this function, which keeps their capsules in step.
float NextZ(float z) { return z + SPEED * STEP > TRACK_LENGTH ? 0.0f : z + SPEED * STEP; }

// Counts what the engine tells it, as game components do.
class Counter : public engine::Component {
 public:
  int entries = 0;
  int contacts = 0;
  void OnTriggerEnter(engine::Collider&, engine::Collider&) override { ++entries; }
  void OnCollisionStay(const engine::Collision&) override { ++contacts; }
};

class EngineScene {
 public:
  EngineScene() {
    engine::Scene& scene = driver.GetScene();
    const Layout& layout = TheLayout();
    engine::Transform& level = scene.CreateObject("level").GetTransform();
    // Returns the object inactive, so the caller can add the trigger flag, body and counter before
    // activating it. The caller must call SetActive(true) itself.
    auto place = [&](const Placed& p) -> engine::GameObject& {
      engine::GameObject& o = scene.CreateObject("o", &level);
      o.GetTransform().SetPosition(p.position);
      o.SetActive(false);
      o.AddComponent<engine::BoxCollider>().SetSize(p.size);
      return o;
    };
    for (const Placed& p : layout.triggers) {
      engine::GameObject& o = place(p);
      o.GetComponent<engine::BoxCollider>()->SetIsTrigger(true);
      o.AddComponent<Counter>();
      o.SetActive(true);
    }
    for (const Placed& p : layout.statics) place(p).SetActive(true);
    for (const Placed& p : layout.dynamics) {
      engine::GameObject& o = place(p);
      o.AddComponent<engine::Rigidbody>();
      o.AddComponent<Counter>();
      o.SetActive(true);
    }
    engine::GameObject& runner = scene.CreateObject("runner", &level);
    runner.SetActive(false);
    runner.AddComponent<engine::Rigidbody>().SetIsKinematic(true);
    // The transform stays at floor level and the offset lifts the capsule's middle to y = 1, the
    // height Pose() uses in the raw scene.
    runner.AddComponent<engine::CapsuleCollider>().SetCenter({0, 1, 0});
    runner.AddComponent<Counter>();
    runner.SetActive(true);
    capsule = &runner.GetTransform();
    driver.Run(100, STEP);  // the bodies settle
  }

  void Step() {
    z = NextZ(z);
    capsule->SetPosition({0, 0, z});
    // Steps the physics module directly rather than through the driver, so the rest of a frame
    // stays out of the measurement.
    physics.FixedStep();
  }

  engine::FrameDriver driver;
  // Must stay declared after driver, which its initializer uses. Members are initialized before
  // the constructor body, so the module exists before the first object is created.
  engine::PhysicsWorld& physics = driver.AddModule<engine::PhysicsWorld>();
  engine::Transform* capsule = nullptr;
  float z = 0.0f;
};

// The same scene straight in Bullet, set up as the engine sets Bullet up: the same pairs
// allowed, static objects asleep, the same sleeping thresholds.
class RawScene {
 public:
  RawScene() {
    const Layout& layout = TheLayout();
    using engine::GROUP_DYNAMIC;
    using engine::GROUP_KINEMATIC_SOLID;
    using engine::GROUP_MOVING_TRIGGER;
    using engine::GROUP_STATIC_SOLID;
    using engine::GROUP_STATIC_TRIGGER;
    const int all = GROUP_DYNAMIC | GROUP_STATIC_SOLID | GROUP_KINEMATIC_SOLID | GROUP_STATIC_TRIGGER | GROUP_MOVING_TRIGGER;
    // Bullet boxes take half extents, hence the halved size.
    auto box = [&](const Placed& p) -> btBoxShape& { return raw.MakeShape<btBoxShape>(engine::ToBullet(p.size * 0.5f)); };
    for (const Placed& p : layout.triggers) {
      // The flag makes Bullet report overlaps without pushing the bodies apart.
      raw.AddStatic(box(p), At(p.position), btCollisionObject::CF_NO_CONTACT_RESPONSE, GROUP_STATIC_TRIGGER,
                    GROUP_KINEMATIC_SOLID | GROUP_DYNAMIC | GROUP_MOVING_TRIGGER);
    }
    for (const Placed& p : layout.statics) {
      // Bullet makes a pair when each side's mask accepts the other's group. Kinematic solids are
      // missing here, and static solids from the capsule's mask, so the capsule never pairs with
      // the floor it touches.
      raw.AddStatic(box(p), At(p.position), 0, GROUP_STATIC_SOLID, GROUP_DYNAMIC | GROUP_MOVING_TRIGGER);
    }
    for (const Placed& p : layout.dynamics) raw.AddDynamic(box(p), 1.0f, At(p.position), GROUP_DYNAMIC, all);
    // Bullet's capsule height excludes the round ends: 1.0 plus two radii of 0.5 makes it 2 units
    // tall, from y = 0 to 2.
    runner = &raw.AddKinematic(raw.MakeShape<btCapsuleShape>(0.5f, 1.0f), Pose(0.0f), 0, GROUP_KINEMATIC_SOLID,
                               GROUP_STATIC_TRIGGER | GROUP_DYNAMIC | GROUP_MOVING_TRIGGER);
    for (int i = 0; i < 100; ++i) raw.world.stepSimulation(STEP, 0, STEP);
  }

  void Step() {
    z = NextZ(z);
    runner->setWorldTransform(Pose(z));
    // Zero substeps makes Bullet advance once by exactly the time passed, with no interpolation.
    raw.world.stepSimulation(STEP, 0, STEP);
  }

  static btTransform At(Vec3 position) { return btTransform(btQuaternion::getIdentity(), engine::ToBullet(position)); }
  static btTransform Pose(float z) { return btTransform(btQuaternion::getIdentity(), btVector3(0, 1, z)); }

  bench::RawBulletWorld raw;
  btRigidBody* runner = nullptr;
  float z = 0.0f;
};

void BM_EnginePhysicsStep(benchmark::State& state) {
  EngineScene scene;
  for (auto _ : state) scene.Step();
  // The benchmark library may call this function several times while it chooses an iteration
  // count; the static flag keeps the allocation report to one per process. It runs after the timed
  // loop, so it doesn't affect the timing.
  static bool reported = false;
  if (!reported) {
    reported = true;
    // A whole lap first, so every list has grown to what the scene needs.
    for (int i = 0; i < static_cast<int>(TRACK_LENGTH / (SPEED * STEP)); ++i) scene.Step();
    bench::AllocationScope allocations;
    for (int i = 0; i < 1000; ++i) scene.Step();
    bench::ReportValue("allocations per engine physics step, steady state", allocations.Count() / 1000.0, 0.0,
                       "allocations");
  }
}
BENCHMARK(BM_EnginePhysicsStep);

void BM_RawBulletStep(benchmark::State& state) {
  RawScene scene;
  for (auto _ : state) scene.Step();
}
BENCHMARK(BM_RawBulletStep);

// The ray starts between two triggers. The next is centred at z = 101 with its near face at 100.9,
// 0.4 units ahead.
const Vec3 RAY_ORIGIN{0.5f, 1.0f, 100.5f};
const Vec3 RAY_DIRECTION{0.0f, 0.0f, 1.0f};
constexpr float RAY_LENGTH = 50.0f;

void BM_EngineRaycast(benchmark::State& state) {
  EngineScene scene;
  engine::RaycastHit hit;
  for (auto _ : state) {
    bool found = scene.physics.Raycast(RAY_ORIGIN, RAY_DIRECTION, hit, RAY_LENGTH);
    benchmark::DoNotOptimize(found);
  }
}
BENCHMARK(BM_EngineRaycast);

void BM_RawBulletRaycast(benchmark::State& state) {
  RawScene scene;
  btVector3 from = engine::ToBullet(RAY_ORIGIN);
  // Bullet takes end points where the engine takes a direction and length. The direction has unit
  // length, so the ray ends at z = 150.5.
  btVector3 to = engine::ToBullet(RAY_ORIGIN + RAY_DIRECTION * RAY_LENGTH);
  for (auto _ : state) {
    // Made anew each time because the callback keeps its closest hit fraction, and a reused one
    // would start from the previous hit.
    btCollisionWorld::ClosestRayResultCallback callback(from, to);
    scene.raw.world.rayTest(from, to, callback);
    benchmark::DoNotOptimize(callback.m_closestHitFraction);
  }
}
BENCHMARK(BM_RawBulletRaycast);

}  // namespace

// The benchmarks are named by string, so renaming either function means changing its name here
// too.
BENCH_FIGURE("physics step with callbacks, level-sized scene, vs raw Bullet", "BM_EnginePhysicsStep",
             "BM_RawBulletStep", 2.0);
BENCH_FIGURE("ray cast, vs raw Bullet ray test", "BM_EngineRaycast", "BM_RawBulletRaycast", 1.5);
BENCH_RATIO_MAIN();
