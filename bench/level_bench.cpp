// A long level of the game's own content: 40 straight pieces, 60 rows of five drinks, 100
// obstacles, 100 roadside enemies and 20 style doors, with the runner running through them.
// One game frame (input, routines, every component, one physics step, no drawing) is set
// against raw Bullet stepping a world of the same colliders, moving as the level moves them:
// a capsule running as fast and the drinks floating.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "app/stylerun/scratch_folder.h"
#include "engine/camera/camera.h"
#include "engine/camera/camera_brain.h"
#include "engine/core/math_util.h"
#include "engine/data/asset_database.h"
#include "engine/data/data_source.h"
#include "engine/data/template.h"
#include "engine/frame/engine_setup.h"
#include "engine/frame/frame_driver.h"
#include "engine/input/scripted_touch_source.h"
#include "engine/input/touch_input.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/bullet_world.h"
#include "engine/physics/collider.h"
#include "engine/time/game_clock.h"
#include "game/runner/enemy_fight.h"
#include "game/runner/fighting_style.h"
#include "game/runner/runner_controller.h"
#include "support/ratio_report.h"
#include "support/raw_bullet_world.h"

namespace {

using engine::Vec3;

constexpr int PIECES = 40;
constexpr float PIECE_LENGTH = 12.0f;
constexpr float TRACK_LENGTH = PIECES * PIECE_LENGTH;
constexpr int DRINK_ROWS = 60;  // five drinks a row
constexpr int OBSTACLES = 100;
constexpr int ENEMIES = 100;
constexpr int DOORS = 20;
constexpr float FRAME = engine::GameClock::DEFAULT_FIXED_DELTA;  // one physics step a frame
constexpr float LANES[] = {-1.0f, 0.0f, 1.0f};

// The game's data folder and the level, built in code from its templates.
class GameLevel {
 public:
  GameLevel() {
    engine::EngineSetup setup;
    setup.preferencesFile = scratch.Path() / "preferences.json";
    setup.analytics.eventLog = scratch.Path() / "analytics.jsonl";
    engine::AddEngineModules(driver, std::move(setup));
    for (const engine::DataError& e : db.Load(source)) std::fprintf(stderr, "%s\n", e.Format().c_str());
    script = &driver.GetServices().Get<engine::TouchInput>().AddSource<engine::ScriptedTouchSource>();
    Build();
  }

  // A fresh copy of the level with the runner at its start, running.
  void Build() {
    engine::Scene& scene = driver.GetScene();
    if (level) scene.DestroyImmediate(*level);
    level = &scene.CreateObject("Level");
    engine::Transform* root = &level->GetTransform();
    auto place = [&](const char* path, float x, float z) {
      engine::GameObject& o = db.Find<engine::Template>(path)->Instantiate(scene, root);
      o.GetTransform().SetLocalPosition({x, 0.0f, z});
      return &o;
    };
    place("characters/player", 0.0f, 0.0f);
    // The boot scene's camera, so what it sees is worked out as in the game.
    engine::GameObject& camera = scene.CreateObject("Main Camera", root);
    camera.AddComponent<engine::Camera>().farClipPlane = 400.0f;
    camera.AddComponent<engine::CameraBrain>();
    for (int i = 0; i < PIECES; ++i) place("track/straight", 0.0f, i * PIECE_LENGTH);
    // Everything starts a little way in and stops short of the last piece's end.
    const float span = TRACK_LENGTH - 20.0f;
    for (int i = 0; i < DRINK_ROWS; ++i) place("props/drink-row", LANES[i % 3], 8.0f + i * span / DRINK_ROWS);
    for (int i = 0; i < OBSTACLES; ++i) place("props/obstacle", LANES[(i + 1) % 3], 9.0f + i * span / OBSTACLES);
    engine::Ref<FightingStyle> karate(db.Find<FightingStyle>("styles/karate"));
    for (int i = 0; i < ENEMIES; ++i) {
      // As the authoring tool leaves a placed enemy: its style set and its model built.
      auto* enemy = place("enemies/enemy", LANES[(i + 2) % 3], 10.5f + i * span / ENEMIES)->GetComponent<EnemyFight>();
      enemy->SetStyle(karate);
    }
    for (int i = 0; i < DOORS; ++i) place("doors/karate-gate", -0.8f, 12.0f + i * span / DOORS);
    driver.Step(FRAME);
    if (!fingerDown) {
      script->Down(0, {540.0f, 960.0f});
      fingerDown = true;
    }
    driver.Step(FRAME);
    runner = scene.FindObjectOfType<RunnerController>();
  }

  void Frame() { driver.Step(FRAME); }
  bool AtTheEnd() const { return runner->targetPoint->Position().z > TRACK_LENGTH - 8.0f; }

  app::ScratchFolder scratch;  // outlives the driver that writes into it
  engine::DirectorySource source{STYLERUN_DATA_DIR};
  engine::AssetDatabase db;  // outlives the scene, which refers to its assets
  engine::FrameDriver driver;
  engine::ScriptedTouchSource* script = nullptr;
  engine::GameObject* level = nullptr;
  RunnerController* runner = nullptr;
  bool fingerDown = false;
};

// Raw Bullet over the colliders the level holds once built: each one as a box of its world
// bounds, triggers without contact response, the enemies' ragdoll parts kinematic, and a
// kinematic capsule for the runner moved at the runner's speed.
class RawLevel {
 public:
  explicit RawLevel(GameLevel& game) {
    using namespace engine;
    const Collider* capsule = game.runner->body->GetGameObject().GetComponent<Collider>();
    for (const Collider* c : game.driver.GetScene().FindObjectsOfType<Collider>()) {
      if (c == capsule || !c->IsActiveAndEnabled()) continue;
      engine::Bounds b = c->GetBounds();
      btBoxShape& shape = raw.MakeShape<btBoxShape>(ToBullet(b.extents));
      btTransform pose(btQuaternion::getIdentity(), ToBullet(b.center));
      if (c->AttachedRigidbody()) {
        ++kinematic;
        raw.AddKinematic(shape, pose, 0, GROUP_KINEMATIC_SOLID, GROUP_STATIC_TRIGGER | GROUP_DYNAMIC | GROUP_MOVING_TRIGGER);
      } else if (c->IsTrigger()) {
        btCollisionObject& o = raw.AddStatic(shape, pose, btCollisionObject::CF_NO_CONTACT_RESPONSE, GROUP_STATIC_TRIGGER,
                                             GROUP_KINEMATIC_SOLID | GROUP_DYNAMIC | GROUP_MOVING_TRIGGER);
        // The drinks float up and down, colliders and all, as the drink rows move them.
        if (c->CompareTag("Drink")) floating.push_back({&o, pose});
      } else {
        raw.AddStatic(shape, pose, 0, GROUP_STATIC_SOLID, GROUP_DYNAMIC | GROUP_MOVING_TRIGGER);
      }
    }
    runner = &raw.AddKinematic(raw.MakeShape<btCapsuleShape>(0.45f, 1.1f), btTransform::getIdentity(),
                               btCollisionObject::CF_NO_CONTACT_RESPONSE, GROUP_MOVING_TRIGGER,
                               GROUP_STATIC_TRIGGER | GROUP_STATIC_SOLID | GROUP_DYNAMIC);
    speed = game.runner->forwardSpeed.GetValue();
  }

  void Step() {
    z = z + speed * FRAME > TRACK_LENGTH ? 0.0f : z + speed * FRAME;
    runner->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.9f, z)));
    time += FRAME;
    float rise = 0.04f * std::sin(time * engine::PI);
    for (auto& [object, rest] : floating) {
      btTransform pose = rest;
      pose.getOrigin().setY(rest.getOrigin().y() + rise);
      object->setWorldTransform(pose);
      raw.world.updateSingleAabb(object);
    }
    raw.world.stepSimulation(FRAME, 0, FRAME);
  }

  bench::RawBulletWorld raw;
  btRigidBody* runner = nullptr;
  std::vector<std::pair<btCollisionObject*, btTransform>> floating;
  std::size_t kinematic = 0;
  float speed = 0.0f;
  float z = 0.0f;
  float time = 0.0f;
};

GameLevel& TheLevel() {
  static GameLevel level;
  return level;
}

void BM_GameLevelFrame(benchmark::State& state) {
  GameLevel& game = TheLevel();
  for (auto _ : state) {
    game.Frame();
    if (game.AtTheEnd()) {
      // The run is over: the same level again, rebuilt off the clock.
      state.PauseTiming();
      game.Build();
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_GameLevelFrame);

void BM_RawBulletLevelStep(benchmark::State& state) {
  GameLevel& game = TheLevel();
  game.Build();
  RawLevel raw(game);
  static bool reported = false;
  if (!reported) {
    reported = true;
    std::printf("level: %zu static colliders (%zu of them floating) and %zu kinematic bodies besides the runner\n",
                raw.raw.objects.size(), raw.floating.size(), raw.kinematic);
  }
  for (auto _ : state) raw.Step();
}
BENCHMARK(BM_RawBulletLevelStep);

}  // namespace

BENCH_FIGURE("game frame of a long level, physics included, no drawing, vs raw Bullet step", "BM_GameLevelFrame",
             "BM_RawBulletLevelStep", 3.0);
BENCH_RATIO_MAIN();
