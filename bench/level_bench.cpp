// Two levels of the game's own content, built in code from its templates, with the runner
// running through them:
// - a long level: 40 straight pieces, 60 rows of five drinks, 100 obstacles, 100 roadside
//   enemies and 20 style doors at its full size, every count scaled by a size from 25 % to
//   400 % (the track as long, so the density stays), and optionally 10,000 static props
//   (rocks, trees and walls) beside the track;
// - a level with challenges: two fights, a task and the score section at its end, with
//   drinks, obstacles, enemies and doors of the coming challenge's style between them.
// One game frame (input, routines, every component, the physics steps, no drawing) is set
// against raw Bullet stepping a world of the same colliders (each with its own shape, as the
// engine builds it, where the engine places it), moving as the level moves them,
// against the same level at another size, and against the same level without the props.
// For the long level that is a capsule running as fast and the drinks floating; in the
// challenge level the sequences move most of what moves, so the raw world replays a recorded
// run: the moves, the bodies turned dynamic, the colliders taken out, and a Bullet step where
// the game's physics stepped (in slow motion, not every frame).
// The challenge level is measured by whole runs, so the figure covers the challenges and the
// finale; its allocations are counted through the score section's slow motion and flight.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <iterator>
#include <limits>
#include <memory>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "app/stylerun/scratch_folder.h"
#include "engine/camera/camera.h"
#include "engine/camera/camera_brain.h"
#include "engine/core/log.h"
#include "engine/core/math_util.h"
#include "engine/data/asset_database.h"
#include "engine/data/data_source.h"
#include "engine/data/template.h"
#include "engine/setup/engine_setup.h"
#include "engine/frame/frame_driver.h"
#include "engine/input/scripted_touch_source.h"
#include "engine/input/touch_input.h"
#include "engine/physics/internal/bullet_convert.h"
#include "engine/physics/internal/bullet_world.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/time/game_clock.h"
#include "game/challenges/challenge.h"
#include "game/runner/enemy_fight.h"
#include "game/runner/fighting_style.h"
#include "game/runner/runner_controller.h"
#include "game/shared/event_channel.h"
#include "game/shared/shared_variable.h"
#include "support/alloc_counter.h"
#include "support/ratio_report.h"
#include "support/raw_bullet_world.h"

namespace {

constexpr float PIECE_LENGTH = 12.0f;
constexpr float FRAME = engine::GameClock::DEFAULT_FIXED_DELTA;  // one physics step a frame at full speed
constexpr float LANES[] = {-1.0f, 0.0f, 1.0f};
// Doors stand off the middle, as the levels place them; the runner's capsule still meets one.
constexpr float DOOR_X = -0.8f;

// The game's data folder, the engine's modules and a level built in code from the game's
// templates, which the runner runs through from a touch, as a player starts it.
class GameLevel {
 public:
  GameLevel() {
    engine::Log::SetMinimumLevel(engine::LogLevel::Warning);  // as the game runs without --verbose
    engine::EngineSetup setup;
    setup.preferencesFile = scratch.Path() / "preferences.json";
    setup.analytics.eventLog = scratch.Path() / "analytics.jsonl";
    engine::AddEngineModules(driver, std::move(setup));
    for (const engine::DataError& e : db.Load(source)) std::fprintf(stderr, "%s\n", e.Format().c_str());
    script = &driver.GetServices().Get<engine::TouchInput>().AddSource<engine::ScriptedTouchSource>();
  }
  virtual ~GameLevel() = default;
  GameLevel(const GameLevel&) = delete;
  GameLevel& operator=(const GameLevel&) = delete;

  // A fresh copy of the level with the runner at its start, running.
  void Build() {
    engine::Scene& scene = driver.GetScene();
    if (level) scene.DestroyImmediate(*level);
    level = &scene.CreateObject("Level");
    Place("characters/player", 0.0f, 0.0f);
    // The boot scene's camera, so what it sees is worked out as in the game.
    engine::GameObject& camera = scene.CreateObject("Main Camera", &level->GetTransform());
    camera.AddComponent<engine::Camera>().farClipPlane = 400.0f;
    camera.AddComponent<engine::CameraBrain>();
    PlaceContent();
    driver.Step(FRAME);
    if (!fingerDown) {
      script->Down(0, {540.0f, 960.0f});
      fingerDown = true;
    }
    driver.Step(FRAME);
    runner = scene.FindObjectOfType<RunnerController>();
  }

  void Frame() { driver.Step(FRAME); }

  app::ScratchFolder scratch;  // outlives the driver that writes into it
  engine::DirectorySource source{STYLERUN_DATA_DIR};
  engine::AssetDatabase db;  // outlives the scene, which refers to its assets
  engine::FrameDriver driver;
  engine::ScriptedTouchSource* script = nullptr;
  engine::GameObject* level = nullptr;
  RunnerController* runner = nullptr;

 protected:
  virtual void PlaceContent() = 0;

  engine::GameObject& Place(const char* path, float x, float z) {
    engine::GameObject& o = db.Find<engine::Template>(path)->Instantiate(driver.GetScene(), &level->GetTransform());
    o.GetTransform().SetLocalPosition({x, 0.0f, z});
    return o;
  }
  engine::Ref<FightingStyle> Style(const char* path) { return db.Find<FightingStyle>(path); }
  // As the authoring tool leaves a placed enemy: its style set and its model built.
  void PlaceEnemy(float x, float z, engine::Ref<FightingStyle> style) {
    Place("enemies/enemy", x, z).GetComponent<EnemyFight>()->SetStyle(style);
  }

 private:
  bool fingerDown = false;
};

// The long level's counts at its full size (100 %).
constexpr int PIECES = 40;
constexpr int DRINK_ROWS = 60;  // five drinks a row
constexpr int OBSTACLES = 100;
constexpr int ENEMIES = 100;
constexpr int DOORS = 20;
constexpr int FULL_SIZE = 100;
constexpr int STATIC_PROPS = 10000;
constexpr const char* PROPS[] = {"props/rock", "props/tree", "props/wall"};
constexpr int PROP_COLUMNS = 8;  // four a side, from the track's edge outwards

class LongLevel : public GameLevel {
 public:
  // `size` in percent of the full level's counts; `props` static props beside the track.
  LongLevel(int size, int props)
      : size(size),
        props(props),
        pieces(Scaled(PIECES, size)),
        drinkRows(Scaled(DRINK_ROWS, size)),
        obstacles(Scaled(OBSTACLES, size)),
        enemies(Scaled(ENEMIES, size)),
        doors(Scaled(DOORS, size)) {
    Build();
  }

  float TrackLength() const { return pieces * PIECE_LENGTH; }

  const int size;
  const int props;
  bool AtTheEnd() const { return runner->targetPoint->Position().z > TrackLength() - 8.0f; }

 protected:
  void PlaceContent() override {
    for (int i = 0; i < pieces; ++i) Place("track/straight", 0.0f, i * PIECE_LENGTH);
    // Everything starts a little way in and stops short of the last piece's end.
    const float span = TrackLength() - 20.0f;
    for (int i = 0; i < drinkRows; ++i) Place("props/drink-row", LANES[i % 3], 8.0f + i * span / drinkRows);
    for (int i = 0; i < obstacles; ++i) Place("props/obstacle", LANES[(i + 1) % 3], 9.0f + i * span / obstacles);
    engine::Ref<FightingStyle> karate = Style("styles/karate");
    for (int i = 0; i < enemies; ++i) PlaceEnemy(LANES[(i + 2) % 3], 10.5f + i * span / enemies, karate);
    for (int i = 0; i < doors; ++i) Place("doors/karate-gate", DOOR_X, 12.0f + i * span / doors);
    // Scenery in columns either side of the track, over its whole length.
    const int rows = (props + PROP_COLUMNS - 1) / PROP_COLUMNS;
    for (int i = 0; i < props; ++i) {
      int column = i % PROP_COLUMNS;
      float side = column % 2 ? 1.0f : -1.0f;
      float x = side * (6.0f + 3.0f * static_cast<float>(column / 2));
      Place(PROPS[i % std::size(PROPS)], x, (i / PROP_COLUMNS + 0.5f) * TrackLength() / rows);
    }
  }

 private:
  static int Scaled(int count, int size) { return std::max(1, count * size / FULL_SIZE); }

  int pieces, drinkRows, obstacles, enemies, doors;
};

// The challenges of the second level, in the order the runner meets them; each stands on a
// straight piece, with a door of its style and a stretch of drinks, obstacles and enemies
// before it.
struct Stop {
  const char* challenge;
  const char* style;
  const char* door;
  float z;  // of the challenge's trigger
};
constexpr Stop STOPS[] = {
    {"challenges/fight", "styles/karate", "doors/karate-gate", 37.0f},
    {"challenges/fight", "styles/ninja", "doors/ninja-gate", 85.0f},
    {"challenges/task", "styles/boxing", "doors/boxing-gate", 133.0f},
};
constexpr int CHALLENGE_PIECES = 14;  // straight, then the score section's piece
constexpr float SCORE_PIECE_Z = CHALLENGE_PIECES * PIECE_LENGTH;
// A fight's waves stand up to 13 units past its trigger; a stretch starts beyond them.
constexpr float AFTER_CHALLENGE = 15.0f;
constexpr float STRETCH_START = 6.0f;
constexpr int STRETCH_DRINK_ROWS = 3;
constexpr int STRETCH_OBSTACLES = 3;
constexpr int STRETCH_ENEMIES = 4;
// A run that has not reached the score section's end by then is stuck.
constexpr int MAX_RUN_FRAMES = 20000;

class ChallengeLevel : public GameLevel {
 public:
  ChallengeLevel()
      : characterStyle(db.Find<SharedVariable<FightingStyle>>("vars/characterStyle")),
        obstacleStart(db.Find<EventChannel<>>("channels/obstacleStart")),
        obstacleEnd(db.Find<EventChannel<>>("channels/obstacleEnd")),
        obstacleFail(db.Find<EventChannel<>>("channels/obstacleFail")),
        scoreEnd(db.Find<EventChannel<>>("channels/onScoreSequenceEnd")) {
    // The level wins every challenge: the character has the style of the one it reaches.
    listeners.push_back({obstacleStart, obstacleStart->AddListener([this] { GiveStyleOfNearestChallenge(); })});
    listeners.push_back({obstacleEnd, obstacleEnd->AddListener([this] { ++won; })});
    listeners.push_back({obstacleFail, obstacleFail->AddListener([this] { failed = true; })});
    // The boot scene wires the end of the score sequence to the win; here it ends the run.
    listeners.push_back({scoreEnd, scoreEnd->AddListener([this] { ended = true; })});
    Build();
  }
  ~ChallengeLevel() override {
    for (auto& [channel, id] : listeners) channel->RemoveListener(id);
  }

  bool Over() const { return ended || failed; }
  // Every challenge won and the score sequence ended.
  bool Won() const { return ended && won == static_cast<int>(std::size(STOPS)); }
  // Frames from the touch to the score sequence's end; 0 for a run that failed or got stuck.
  int PlayToTheEnd() {
    int frames = 0;
    while (!Over() && frames < MAX_RUN_FRAMES) {
      Frame();
      ++frames;
    }
    return Won() ? frames : 0;
  }
  float TimeScale() { return driver.Clock().TimeScale(); }

 protected:
  void PlaceContent() override {
    ended = failed = false;
    won = 0;
    challenges.clear();
    for (int i = 0; i < CHALLENGE_PIECES; ++i) Place("track/straight", 0.0f, i * PIECE_LENGTH);
    Place("track/score-end", 0.0f, SCORE_PIECE_Z);
    float stretchStart = STRETCH_START;
    for (const Stop& stop : STOPS) {
      engine::Ref<FightingStyle> style = Style(stop.style);
      PlaceStretch(stretchStart, stop.z - 4.0f, style);
      Place(stop.door, DOOR_X, stop.z - 3.0f);
      // As the authoring tool leaves a placed challenge: its style set and its look built.
      auto* challenge = Place(stop.challenge, 0.0f, stop.z).GetComponent<Challenge>();
      challenge->SetStyle(style);
      challenges.push_back(challenge);
      stretchStart = stop.z + AFTER_CHALLENGE;
    }
    // The last stretch's enemies have the style the character has by then.
    PlaceStretch(stretchStart, SCORE_PIECE_Z, Style(std::end(STOPS)[-1].style));
  }

 private:
  // Drinks, obstacles and enemies in all three lanes over [from, to).
  void PlaceStretch(float from, float to, engine::Ref<FightingStyle> style) {
    const float span = to - from - 7.0f;  // a drink row is 6.4 long
    for (int i = 0; i < STRETCH_DRINK_ROWS; ++i) {
      Place("props/drink-row", LANES[i % 3], from + i * span / STRETCH_DRINK_ROWS);
    }
    for (int i = 0; i < STRETCH_OBSTACLES; ++i) {
      Place("props/obstacle", LANES[(i + 1) % 3], from + 1.0f + i * span / STRETCH_OBSTACLES);
    }
    for (int i = 0; i < STRETCH_ENEMIES; ++i) {
      PlaceEnemy(LANES[(i + 2) % 3], from + 2.5f + i * span / STRETCH_ENEMIES, style);
    }
  }

  void GiveStyleOfNearestChallenge() {
    float z = runner->body->Position().z;
    const Challenge* nearest = nullptr;
    float distance = std::numeric_limits<float>::max();
    for (const engine::Ref<Challenge>& c : challenges) {
      if (!c) continue;
      float d = std::fabs(c->GetTransform().Position().z - z);
      if (d < distance) {
        distance = d;
        nearest = c.Get();
      }
    }
    if (nearest) characterStyle->SetValue(nearest->FightingStyleOf());
  }

  engine::Ref<SharedVariable<FightingStyle>> characterStyle;
  engine::Ref<EventChannel<>> obstacleStart;
  engine::Ref<EventChannel<>> obstacleEnd;
  engine::Ref<EventChannel<>> obstacleFail;
  engine::Ref<EventChannel<>> scoreEnd;
  std::vector<std::pair<engine::Ref<EventChannel<>>, EventChannel<>::Listeners::Id>> listeners;
  std::vector<engine::Ref<Challenge>> challenges;
  int won = 0;
  bool failed = false;
  bool ended = false;
};

// Raw Bullet over the colliders a level holds once built: each one with its own shape (the
// Bullet shape the engine gives it: a drink's sphere, not the box around it, which Bullet
// meets with a cheaper test) where the engine places it, in the engine's collision groups,
// triggers without contact response, the colliders of kinematic bodies (the enemies')
// kinematic, those of dynamic ones (the task's pieces, the score section's enemy) dynamic,
// and the runner's capsule kinematic.
class RawColliders {
 public:
  enum class Kind { StaticTrigger, StaticSolid, Kinematic, Dynamic };
  struct Mirror {
    engine::Ref<engine::Collider> collider;
    btCollisionObject* object;
    btTransform rest;
    Kind restKind;
    Kind kind;
    bool restSleeping = false;
    float mass = 0.0f;
    bool inWorld = true;
  };

  explicit RawColliders(GameLevel& game) {
    using namespace engine;
    capsule = game.runner->body->GetGameObject().GetComponent<Collider>();
    for (Collider* c : game.driver.GetScene().FindObjectsOfType<Collider>()) {
      if (c == capsule.Get() || !c->IsActiveAndEnabled()) continue;
      btCollisionShape& shape = ShapeOf(*c);
      Mirror m{c, nullptr, ColliderPose(*c), Kind::StaticSolid, Kind::StaticSolid};
      if (const Rigidbody* body = c->AttachedRigidbody()) {
        m.restKind = body->IsKinematic() ? Kind::Kinematic : Kind::Dynamic;
        m.restSleeping = body->IsSleeping();
        m.mass = body->Mass();
        // Added as a kinematic body, then turned into what the game's is.
        m.kind = Kind::Kinematic;
        m.object = &raw.AddKinematic(shape, m.rest, 0, GroupOf(m.kind), MaskOf(m.kind));
      } else {
        m.restKind = m.kind = c->IsTrigger() ? Kind::StaticTrigger : Kind::StaticSolid;
        int flags = c->IsTrigger() ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0;
        m.object = &raw.AddStatic(shape, m.rest, flags, GroupOf(m.kind), MaskOf(m.kind));
      }
      Restore(m);
      mirrors.push_back(m);
    }
    runner = &raw.AddKinematic(ShapeOf(*capsule), RunnerPose(*capsule),
                               btCollisionObject::CF_NO_CONTACT_RESPONSE, GROUP_MOVING_TRIGGER,
                               GROUP_STATIC_TRIGGER | GROUP_STATIC_SOLID | GROUP_DYNAMIC);
  }

  static btTransform RunnerPose(const engine::Collider& capsule) { return engine::ColliderPose(capsule); }
  btCollisionShape& ShapeOf(const engine::Collider& c) {
    return raw.KeepShape(engine::MakeBulletShape(c.WorldShape(c.GetTransform().LossyScale())));
  }
  std::size_t Count(Kind kind) const {
    std::size_t n = 0;
    for (const Mirror& m : mirrors) n += m.restKind == kind ? 1 : 0;
    return n;
  }

  // Moves a mirrored collider as the engine does: static objects sleep, so their bounds are
  // refreshed by hand; a dynamic body is put there outright and woken.
  void Place(Mirror& m, const btTransform& pose) {
    m.object->setWorldTransform(pose);
    if (m.kind == Kind::Dynamic) {
      m.object->setInterpolationWorldTransform(pose);
      m.object->activate(true);
    } else if (m.kind != Kind::Kinematic) {
      raw.world.updateSingleAabb(m.object);
    }
  }
  // A body turned kinematic or dynamic, as the engine turns it: a dynamic one starts at rest.
  void SetKind(Mirror& m, Kind kind) {
    btRigidBody& body = *btRigidBody::upcast(m.object);
    if (m.inWorld) raw.world.removeRigidBody(&body);
    body.setLinearVelocity(btVector3(0, 0, 0));
    body.setAngularVelocity(btVector3(0, 0, 0));
    int flags = body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (kind == Kind::Kinematic) {
      body.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
      body.setMassProps(0.0f, btVector3(0, 0, 0));
      body.forceActivationState(DISABLE_DEACTIVATION);
    } else {
      body.setCollisionFlags(flags);
      btVector3 inertia;
      body.getCollisionShape()->calculateLocalInertia(m.mass, inertia);
      body.setMassProps(m.mass, inertia);
      body.setSleepingThresholds(0.1f, 0.1f);
      body.forceActivationState(ACTIVE_TAG);
    }
    m.kind = kind;
    raw.world.addRigidBody(&body, GroupOf(kind), MaskOf(kind));
    m.inWorld = true;
  }
  void Leave(Mirror& m) {
    raw.world.removeCollisionObject(m.object);
    m.inWorld = false;
  }
  // Back to how the level was built: in the world, of its first kind, at rest where it was.
  void Restore(Mirror& m) {
    if (m.restKind == Kind::Kinematic || m.restKind == Kind::Dynamic) {
      SetKind(m, m.restKind);
      if (m.restSleeping) m.object->forceActivationState(ISLAND_SLEEPING);
    } else if (!m.inWorld) {
      raw.world.addCollisionObject(m.object, GroupOf(m.restKind), MaskOf(m.restKind));
      m.inWorld = true;
    }
    Place(m, m.rest);
  }
  void Step() { raw.world.stepSimulation(FRAME, 0, FRAME); }

  bench::RawBulletWorld raw;
  engine::Ref<engine::Collider> capsule;
  btRigidBody* runner = nullptr;
  std::vector<Mirror> mirrors;

 private:
  static int GroupOf(Kind kind) {
    using namespace engine;
    switch (kind) {
      case Kind::StaticTrigger: return GROUP_STATIC_TRIGGER;
      case Kind::StaticSolid: return GROUP_STATIC_SOLID;
      case Kind::Kinematic: return GROUP_KINEMATIC_SOLID;
      case Kind::Dynamic: return GROUP_DYNAMIC;
    }
    return 0;
  }
  // The engine's pairs: nothing static meets anything static, two solids meet only when one
  // of them is dynamic.
  static int MaskOf(Kind kind) {
    using namespace engine;
    switch (kind) {
      case Kind::StaticTrigger: return GROUP_KINEMATIC_SOLID | GROUP_DYNAMIC | GROUP_MOVING_TRIGGER;
      case Kind::StaticSolid: return GROUP_DYNAMIC | GROUP_MOVING_TRIGGER;
      case Kind::Kinematic: return GROUP_STATIC_TRIGGER | GROUP_DYNAMIC | GROUP_MOVING_TRIGGER;
      case Kind::Dynamic:
        return GROUP_DYNAMIC | GROUP_STATIC_SOLID | GROUP_KINEMATIC_SOLID | GROUP_STATIC_TRIGGER | GROUP_MOVING_TRIGGER;
    }
    return 0;
  }
};

// The long level in raw Bullet: the capsule runs at the runner's speed, the drinks float up
// and down, colliders and all, as the drink rows move them.
class RawLongLevel {
 public:
  explicit RawLongLevel(LongLevel& game)
      : colliders(game), speed(game.runner->forwardSpeed.GetValue()), trackLength(game.TrackLength()) {
    for (RawColliders::Mirror& m : colliders.mirrors) {
      if (m.restKind == RawColliders::Kind::StaticTrigger && m.collider->CompareTag("Drink")) floating.push_back(&m);
    }
  }

  void Step() {
    z = z + speed * FRAME > trackLength ? 0.0f : z + speed * FRAME;
    colliders.runner->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.9f, z)));
    time += FRAME;
    float rise = 0.04f * std::sin(time * engine::PI);
    for (RawColliders::Mirror* m : floating) {
      btTransform pose = m->rest;
      pose.getOrigin().setY(m->rest.getOrigin().y() + rise);
      colliders.Place(*m, pose);
    }
    colliders.Step();
  }

  RawColliders colliders;
  std::vector<RawColliders::Mirror*> floating;
  float speed;
  float trackLength;
  float z = 0.0f;
  float time = 0.0f;
};

// The challenge level in raw Bullet, replaying a run of the game frame by frame: every
// collider the game moved goes where the game put it, a body the game turned kinematic or
// dynamic turns so too, a collider the game took out of the world leaves it, and Bullet
// steps as often as the game's physics did.
class RawChallengeRun {
 public:
  explicit RawChallengeRun(ChallengeLevel& game) : colliders(game), runnerRest(colliders.runner->getWorldTransform()) {
    std::vector<RawColliders::Mirror>& mirrors = colliders.mirrors;
    // What the game's collider of each mirror was at the last frame.
    struct Seen {
      btTransform pose;
      bool dynamic;
      bool gone = false;
    };
    std::vector<Seen> seen;
    for (const RawColliders::Mirror& m : mirrors) seen.push_back({m.rest, m.restKind == Kind::Dynamic});
    btTransform runnerLast = runnerRest;
    const engine::GameClock& clock = game.driver.Clock();
    while (!game.Over() && frames.size() < MAX_RUN_FRAMES) {
      double fixedBefore = clock.FixedTime();
      game.Frame();
      RecordedFrame frame{static_cast<uint32_t>(events.size()), 0,
                          static_cast<int>(std::lround((clock.FixedTime() - fixedBefore) / clock.FixedDeltaTime()))};
      btTransform at = RawColliders::RunnerPose(*colliders.capsule);
      if (!(at == runnerLast)) events.push_back({RUNNER, Event::MOVE, at});
      runnerLast = at;
      for (uint32_t i = 0; i < mirrors.size(); ++i) {
        Seen& was = seen[i];
        if (was.gone) continue;
        const engine::Collider* c = mirrors[i].collider.Get();
        if (!c || !c->IsActiveAndEnabled()) {
          was.gone = true;
          events.push_back({i, Event::LEAVE, btTransform::getIdentity()});
          continue;
        }
        if (const engine::Rigidbody* body = c->AttachedRigidbody(); body && body->IsKinematic() == was.dynamic) {
          was.dynamic = !was.dynamic;
          events.push_back({i, was.dynamic ? Event::TURN_DYNAMIC : Event::TURN_KINEMATIC, btTransform::getIdentity()});
        }
        btTransform pose = engine::ColliderPose(*c);
        if (pose == was.pose) continue;
        events.push_back({i, Event::MOVE, pose});
        was.pose = pose;
      }
      frame.events = static_cast<uint32_t>(events.size()) - frame.firstEvent;
      frames.push_back(frame);
      stepCount += frame.steps;
    }
    completed = game.Won();
    std::unordered_set<const engine::Collider*> mirrored{colliders.capsule.Get()};
    for (const RawColliders::Mirror& m : mirrors) mirrored.insert(m.collider.Get());
    for (const engine::Collider* c : game.driver.GetScene().FindObjectsOfType<engine::Collider>()) {
      if (c->IsActiveAndEnabled() && !mirrored.contains(c)) ++joined;
    }
    game.Build();
  }

  // One whole run.
  void Replay() {
    for (const RecordedFrame& f : frames) {
      for (uint32_t i = f.firstEvent; i < f.firstEvent + f.events; ++i) Apply(events[i]);
      for (int s = 0; s < f.steps; ++s) colliders.Step();
    }
  }

  // Back to the level as built, for the next run.
  void Reset() {
    for (RawColliders::Mirror& m : colliders.mirrors) colliders.Restore(m);
    colliders.runner->setWorldTransform(runnerRest);
  }

  std::size_t Count(int what) const {
    std::size_t n = 0;
    for (const Event& e : events) n += e.what == what ? 1 : 0;
    return n;
  }

  using Kind = RawColliders::Kind;
  static constexpr uint32_t RUNNER = std::numeric_limits<uint32_t>::max();
  struct Event {
    enum { MOVE, LEAVE, TURN_KINEMATIC, TURN_DYNAMIC };
    uint32_t mirror;  // RUNNER for the runner's capsule
    int what;
    btTransform pose;  // where it moved to
  };
  struct RecordedFrame {
    uint32_t firstEvent;
    uint32_t events;
    int steps;
  };

  RawColliders colliders;  // its game colliders are gone once the run is recorded
  btTransform runnerRest;
  std::vector<Event> events;
  std::vector<RecordedFrame> frames;
  long stepCount = 0;
  std::size_t joined = 0;  // colliders the run added, which the replay lacks
  bool completed = false;  // the recorded run won every challenge and reached the end

 private:
  void Apply(const Event& e) {
    if (e.mirror == RUNNER) {
      colliders.runner->setWorldTransform(e.pose);
      return;
    }
    RawColliders::Mirror& m = colliders.mirrors[e.mirror];
    switch (e.what) {
      case Event::MOVE: colliders.Place(m, e.pose); break;
      case Event::LEAVE: colliders.Leave(m); break;
      case Event::TURN_KINEMATIC: colliders.SetKind(m, Kind::Kinematic); break;
      case Event::TURN_DYNAMIC: colliders.SetKind(m, Kind::Dynamic); break;
    }
  }
};

// One level lives at a time, kept while the same one is measured again: another level's
// objects in the process weigh on a level's frames (the 400 % level's frame is about 1.5 ms
// alone and 7 ms beside the other sizes and the props).
std::unique_ptr<LongLevel> liveLongLevel;

LongLevel& TheLongLevel(int size, int props) {
  if (!liveLongLevel || liveLongLevel->size != size || liveLongLevel->props != props) {
    bool first = !liveLongLevel;
    liveLongLevel.reset();
    liveLongLevel = std::make_unique<LongLevel>(size, props);
    // Gone before the engine's own statics, made after the pointer by the first level.
    if (first) std::atexit([] { liveLongLevel.reset(); });
  }
  return *liveLongLevel;
}

ChallengeLevel& TheChallengeLevel() {
  [[maybe_unused]] static const bool alone = (liveLongLevel.reset(), true);
  static ChallengeLevel level;
  return level;
}

// The long level is measured over the same stretch of play from its start each time, past
// its first frames (about twice as long as the later ones: lists growing to size), so every
// repetition and every size compare the same play.
constexpr int SETTLING_FRAMES = 100;
constexpr int STRETCH_FRAMES = 1000;  // 20 s of play, a third of the full-size level

void BM_GameLevelFrame(benchmark::State& state) {
  LongLevel& game = TheLongLevel(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  game.Build();
  for (int i = 0; i < SETTLING_FRAMES; ++i) game.Frame();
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
BENCHMARK(BM_GameLevelFrame)
    ->ArgNames({"size", "props"})
    ->Args({25, 0})
    ->Args({50, 0})
    ->Args({FULL_SIZE, 0})
    ->Args({200, 0})
    ->Args({400, 0})
    ->Args({FULL_SIZE, STATIC_PROPS})
    ->Iterations(STRETCH_FRAMES)
    ->MeasureProcessCPUTime();  // the drinks float on the job system's workers

void BM_RawBulletLevelStep(benchmark::State& state) {
  LongLevel& game = TheLongLevel(FULL_SIZE, 0);
  game.Build();
  RawLongLevel raw(game);
  static bool reported = false;
  if (!reported) {
    reported = true;
    std::printf("level: %zu static colliders (%zu of them floating) and %zu kinematic bodies besides the runner\n",
                raw.colliders.raw.objects.size(), raw.floating.size(),
                raw.colliders.Count(RawColliders::Kind::Kinematic));
  }
  for (int i = 0; i < SETTLING_FRAMES; ++i) raw.Step();
  for (auto _ : state) raw.Step();
}
BENCHMARK(BM_RawBulletLevelStep)->Iterations(STRETCH_FRAMES);

// Per-frame figures of a benchmark whose iteration is a whole run of `frames` frames.
void CountFrames(benchmark::State& state, int frames) {
  state.counters["frames"] = frames;
  state.counters["per_frame"] =
      benchmark::Counter(frames, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The heap allocations of the frames of the score section's slow motion (time scale below 1
// before the kick) and of the flight (from the kick to the end channel), in a run after a
// first one, which has let the lists grow.
void MeasureScoreSectionAllocations(ChallengeLevel& game) {
  struct Phase {
    const char* title;
    int frames = 0;
    int allocatingFrames = 0;
    std::size_t allocations = 0;
  };
  Phase slowMotion{"slow motion"};
  Phase flight{"flight"};
  game.PlayToTheEnd();
  game.Build();
  bool slowed = false;
  for (int frame = 0; !game.Over() && frame < MAX_RUN_FRAMES; ++frame) {
    bench::AllocationScope scope;
    game.Frame();
    std::size_t count = scope.Count();
    // The frame that slows the game counts to the slow motion, the one that kicks to the flight.
    bool slow = game.TimeScale() < 1.0f;
    slowed = slowed || slow;
    if (!slowed) continue;
    Phase& phase = slow ? slowMotion : flight;
    ++phase.frames;
    phase.allocations += count;
    phase.allocatingFrames += count > 0 ? 1 : 0;
  }
  bool won = game.Won();
  game.Build();
  for (const Phase* p : {&slowMotion, &flight}) {
    std::string title = std::string("allocations per frame, score section ") + p->title;
    if (!won || p->frames == 0) {
      // Not a number, which no bound passes.
      std::printf("score section %s: not measured, the run did not reach its end\n", p->title);
      bench::ReportValue(title, std::numeric_limits<double>::quiet_NaN(), 0.0, "allocations");
      continue;
    }
    std::printf("score section %s: %d frames, %d of them allocating, %zu allocations\n", p->title, p->frames,
                p->allocatingFrames, p->allocations);
    bench::ReportValue(title, static_cast<double>(p->allocations) / p->frames, 0.0, "allocations");
  }
}

void BM_ChallengeLevelRun(benchmark::State& state) {
  ChallengeLevel& game = TheChallengeLevel();
  static bool measured = false;
  if (!measured) {
    measured = true;
    MeasureScoreSectionAllocations(game);
  }
  int frames = 0;
  for (auto _ : state) {
    frames = game.PlayToTheEnd();
    // The run is over: the same level again, rebuilt off the clock.
    state.PauseTiming();
    game.Build();
    state.ResumeTiming();
    if (frames == 0) {
      state.SkipWithError("the run did not win every challenge and reach the score section's end");
      break;
    }
  }
  CountFrames(state, frames);
}
// A run is about a tenth of a second: a longer measurement takes several.
constexpr double WHOLE_RUNS_MIN_TIME = 1.0;
BENCHMARK(BM_ChallengeLevelRun)->MinTime(WHOLE_RUNS_MIN_TIME)->MeasureProcessCPUTime();

void BM_RawBulletChallengeRun(benchmark::State& state) {
  static RawChallengeRun raw(TheChallengeLevel());
  static bool reported = false;
  if (!reported) {
    reported = true;
    using Kind = RawColliders::Kind;
    using Event = RawChallengeRun::Event;
    const RawColliders& c = raw.colliders;
    std::printf(
        "challenge level: %zu static colliders, %zu kinematic and %zu dynamic bodies besides the runner; a run of %zu "
        "frames, %ld physics steps, %zu moves, %zu bodies turned dynamic and %zu kinematic, %zu colliders leaving, "
        "%zu joining\n",
        c.Count(Kind::StaticTrigger) + c.Count(Kind::StaticSolid), c.Count(Kind::Kinematic), c.Count(Kind::Dynamic),
        raw.frames.size(), raw.stepCount, raw.Count(Event::MOVE), raw.Count(Event::TURN_DYNAMIC),
        raw.Count(Event::TURN_KINEMATIC), raw.Count(Event::LEAVE), raw.joined);
  }
  if (!raw.completed) {
    state.SkipWithError("the recorded run did not reach the score section's end");
    return;
  }
  for (auto _ : state) {
    raw.Replay();
    state.PauseTiming();
    raw.Reset();
    state.ResumeTiming();
  }
  CountFrames(state, static_cast<int>(raw.frames.size()));
}
BENCHMARK(BM_RawBulletChallengeRun)->MinTime(WHOLE_RUNS_MIN_TIME);

}  // namespace

BENCH_FIGURE("game frame of a long level, physics included, no drawing, vs raw Bullet step",
             "BM_GameLevelFrame/size:100/props:0", "BM_RawBulletLevelStep", 2.0);
BENCH_FIGURE("game frame of the long level with 4 x its objects, vs at its full size", "BM_GameLevelFrame/size:400/props:0",
             "BM_GameLevelFrame/size:100/props:0", 4.2);
BENCH_FIGURE("game frame of the long level with 10,000 static props beside the track, vs without",
             "BM_GameLevelFrame/size:100/props:10000", "BM_GameLevelFrame/size:100/props:0", 1.05);
BENCH_FIGURE("game frame of a level with two fights, a task and the score section, whole runs, vs raw Bullet replay",
             "BM_ChallengeLevelRun", "BM_RawBulletChallengeRun", 3.0);
BENCH_RATIO_MAIN();
