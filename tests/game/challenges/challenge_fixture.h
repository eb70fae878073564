// The challenge tests' common ground: the runner fixture over the challenges' own data
// (styles with enemy and task models, enemies animated by "Speed" and "Lose", task objects
// with breakable pieces, a fight, a task challenge and a task with a mini-game), characters
// to bring in, and a log of every channel raised with its time and the camera's priority.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/camera/virtual_camera.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "game/runner/runner_fixture.h"
#include "game/shared/event_channel.h"
#include "game/shared/shared_variable.h"

namespace test {

// The fields every challenge shares: its style, the target point child "Target", a running
// speed of 3, the camera child "Camera", the shared variables and the three channels.
inline std::string ChallengeFields(const std::string& style) {
  return StyleField(style) + R"("targetPoint": "Target", "characterFightingStyle": "vars/character-style",
    "characterForwardSpeed": 3, "obstacleCam": "Camera", "currentSpeedScale": "vars/speed-scale",
    "obstacleStartEvent": "channels/obstacle-start", "obstacleFailEvent": "channels/obstacle-fail",
    "obstacleEndEvent": "channels/obstacle-end")";
}

// A challenge of type `type` with `fields`: its trigger volume at its origin, the character's
// target 3 units ahead and its camera (at the default priority of 10), then `children`.
inline std::string ChallengeTemplate(const std::string& type, const std::string& fields,
                                     const std::string& children = "") {
  return R"({"type": "Template", "root": {"name": ")" + type + R"(", "components": [
    {"type": "BoxCollider", "isTrigger": true, "size": [3, 2, 0.5], "center": [0, 1, 0]},
    {"type": ")" + type + R"(", )" + fields + R"(}],
    "children": [{"name": "Target", "position": [0, 0, 3]},
      {"name": "Camera", "components": [{"type": "VirtualCamera"}]})" +
         children + "]}}";
}

inline std::string EnemyModel(const std::string& name) {
  return R"({"type": "Template", "root": {"name": ")" + name +
         R"(", "components": [{"type": "Animator", "controller": "anim/enemy"}]}})";
}

// Three waves 4, 6 and 8 units from the enemies' target, at 2 units a second: runs of 2, 3
// and 4 s, fights of 1, 0.5 and 0.25 s. One, two and three enemies.
inline std::string FightTemplate() {
  return ChallengeTemplate("FightChallenge", ChallengeFields("styles/karate") + R"(,
    "enemyWaves": ["Wave 1", "Wave 2", "Wave 3"], "enemyTargetPoint": "Enemy Target",
    "fightHitEvent": "channels/fight-hit")",
                           R"(, {"name": "Enemy Target", "position": [0, 0, 4]},
    {"name": "Wave 1", "position": [0, 0, 8], "components": [{"type": "EnemyWave",
      "defaultEnemies": ["Wave 1/Enemy"], "movementSpeed": 2, "fightTime": 1}],
      "children": [{"name": "Enemy"}]},
    {"name": "Wave 2", "position": [0, 0, 10], "components": [{"type": "EnemyWave",
      "defaultEnemies": ["Wave 2/Enemy[0]", "Wave 2/Enemy[1]"], "movementSeparation": 0.2,
      "movementSpeed": 2, "fightTime": 0.5}],
      "children": [{"name": "Enemy", "position": [-1, 0, 0]}, {"name": "Enemy", "position": [1, 0, 0.5]}]},
    {"name": "Wave 3", "position": [0, 0, 12], "components": [{"type": "EnemyWave",
      "defaultEnemies": ["Wave 3/Enemy[0]", "Wave 3/Enemy[1]", "Wave 3/Enemy[2]"],
      "movementSpeed": 2, "fightTime": 0.25}],
      "children": [{"name": "Enemy", "position": [-1, 0, 0]}, {"name": "Enemy", "position": [0, 0, 1]},
        {"name": "Enemy", "position": [1, 0, 0]}]})");
}

inline std::string TaskTemplate() {
  return ChallengeTemplate("TaskChallenge", ChallengeFields("styles/karate") + R"(,
    "defaultObject": "Default", "taskHitEvent": "channels/task-hit")",
                           R"(, {"name": "Default", "position": [0, 0, 5], "children": [{"name": "Crate"}]})");
}

inline std::string TaskGameTemplate() {
  return ChallengeTemplate("TaskWithInteraction", StyleField("styles/karate") + R"("characterTargetPoint": "Target",
    "characterFightingStyle": "vars/character-style", "characterForwardSpeed": 3,
    "currentSpeedScale": "vars/speed-scale", "taskCam": "Camera", "defaultObject": "Default",
    "onTaskStartEvent": "channels/task-start", "onTaskHitEvent": "channels/task-cost",
    "onTaskEndEvent": "channels/task-end")",
                           R"(, {"name": "Default", "position": [0, 0, 5]})");
}

inline std::map<std::string, std::string> ChallengeFiles() {
  return {
      {"anim/enemy.json", R"({"type": "AnimatorController", "parameters": [
        {"name": "Speed", "type": "Float"}, {"name": "Lose", "type": "Trigger"}], "states": [{"name": "Idle"}]})"},
      {"enemies/karate-a.json", EnemyModel("KarateEnemyA")},
      {"enemies/karate-b.json", EnemyModel("KarateEnemyB")},
      {"enemies/boxing.json", EnemyModel("BoxingEnemy")},
      // Pieces around a blast centre at (0, 1, 0): one 1 unit away on x, one on the centre,
      // a heavier one 3 units away on z. Without gravity they are still exactly there when they
      // go to sleep, after the physics steps of their first frame. The plain mini-game
      // completes on its first poll.
      {"tasks/board.json", R"({"type": "Template", "root": {"name": "Board", "components": [
        {"type": "TaskObject", "interaction": "Game", "energyConsumptionPerHit": "tuning/task-cost",
         "models": "Pieces", "forceCenter": [0, 1, 0]}],
        "children": [{"name": "Game", "components": [{"type": "TaskInteraction"}]},
          {"name": "Pieces", "children": [
            {"name": "Near", "position": [1, 1, 0], "components": [
              {"type": "Rigidbody", "useGravity": false}, {"type": "BoxCollider", "size": [0.2, 0.2, 0.2]}]},
            {"name": "Middle", "position": [0, 1, 0], "components": [
              {"type": "Rigidbody", "useGravity": false}, {"type": "BoxCollider", "size": [0.2, 0.2, 0.2]}]},
            {"name": "Far", "position": [0, 1, 3], "components": [{"type": "Rigidbody", "mass": 2, "useGravity": false},
              {"type": "BoxCollider", "size": [0.2, 0.2, 0.2]}]}]}]}})"},
      // A task object without a mini-game; its piece falls when awake.
      {"tasks/bag.json", R"({"type": "Template", "root": {"name": "Bag", "components": [
        {"type": "TaskObject", "energyConsumptionPerHit": "tuning/task-cost", "models": "Pieces"}],
        "children": [{"name": "Pieces", "children": [{"name": "Piece", "position": [0, 1, 0],
          "components": [{"type": "Rigidbody"}, {"type": "BoxCollider", "size": [0.2, 0.2, 0.2]}]}]}]}})"},
      // Attack impact 0.5 / 2 = 0.25 s; task impact 0.6 / 2 = 0.3 s.
      {"styles/karate.json", R"({"type": "FightingStyle",
        "fightData": {"template": ["enemies/karate-a", "enemies/karate-b"], "hitTime": 0.5,
                      "animationSpeedMultiplier": 2},
        "taskData": {"template": "tasks/board", "hitTime": 0.6, "animationSpeedMultiplier": 2}})"},
      {"styles/boxing.json", R"({"type": "FightingStyle",
        "fightData": {"template": ["enemies/boxing"], "hitTime": 0.2},
        "taskData": {"template": "tasks/bag", "hitTime": 0.25}})"},
      // Named like the first style, yet another asset; it has no models.
      {"variants/karate.json", R"({"type": "FightingStyle"})"},
      // A style with no enemy models and no task object.
      {"styles/plain.json", R"({"type": "FightingStyle"})"},
      {"tuning/task-cost.json", R"({"type": "SharedConstant<float>", "value": 2})"},
      {"tuning/cost-3.json", R"({"type": "SharedConstant<float>", "value": 3})"},
      {"vars/character-style.json", R"({"type": "SharedVariable<FightingStyle>"})"},
      {"vars/speed-scale.json", R"({"type": "SharedVariable<float>"})"},
      {"channels/obstacle-start.json", R"({"type": "EventChannel"})"},
      {"channels/obstacle-end.json", R"({"type": "EventChannel"})"},
      {"channels/obstacle-fail.json", R"({"type": "EventChannel"})"},
      {"channels/fight-hit.json", R"({"type": "EventChannel"})"},
      {"channels/task-hit.json", R"({"type": "EventChannel"})"},
      {"channels/task-start.json", R"({"type": "EventChannel"})"},
      {"channels/task-end.json", R"({"type": "EventChannel"})"},
      {"channels/task-cost.json", R"({"type": "EventChannel<float>"})"},
      {"challenges/fight.json", FightTemplate()},
      {"challenges/task.json", TaskTemplate()},
      {"challenges/task-game.json", TaskGameTemplate()},
  };
}

// One raise of a channel (or one note of a test): seconds since the mark, the watched
// camera's priority at that moment, and the value it carried.
struct Raise {
  std::string what;
  double time;
  int priority;
  float value;
};

// One write of the shared speed scale, with where the followed character stood then.
struct ScaleWrite {
  double time;
  float value;
  engine::Vec3 at;
};

class ChallengeTest : public RunnerTest {
 protected:
  static constexpr float STEP = 1.0f / 32.0f;  // exact in binary: frame times add up without rounding
  static constexpr engine::Vec3 TARGET{0, 0, 3};

  explicit ChallengeTest(std::map<std::string, std::string> more = {}) : RunnerTest(Files(std::move(more))) {}

  void SetUp() override {
    RunnerTest::SetUp();
    if (HasFatalFailure()) return;
    characterStyle = db.Find<SharedVariable<FightingStyle>>("vars/character-style");
    speedScale = db.Find<SharedVariable<float>>("vars/speed-scale");
    for (const char* name : {"obstacle-start", "obstacle-end", "obstacle-fail", "fight-hit", "task-hit",
                             "task-start", "task-end"}) {
      db.Find<EventChannel<>>(std::string("channels/") + name)->AddListener([this, name] { Note(name); });
    }
    db.Find<EventChannel<float>>("channels/task-cost")->AddListener([this](float cost) { Note("task-cost", cost); });
    speedScale->AddChangeListener([this](const float& value) {
      scaleWrites.push_back({Since(), value, followed ? followed->Position() : engine::Vec3()});
    });
  }

  // Places the template `file` and runs its first frame, so that its style is applied.
  template <class T>
  T& PlaceReady(const std::string& file, engine::Vec3 at = {}) {
    T& placed = Place<T>(file, at);
    driver.Step(STEP);
    return placed;
  }
  engine::VirtualCamera& CameraOf(const engine::Component& challenge) const {
    return *challenge.GetTransform().Find("Camera")->GetGameObject().GetComponent<engine::VirtualCamera>();
  }
  // Watches `challenge`'s camera and starts the clock of the log.
  void Watch(const engine::Component& challenge) {
    watched = &CameraOf(challenge);
    Mark();
  }
  void Mark() { mark = scene.Clock().TimeSinceStart(); }
  double Since() const { return scene.Clock().TimeSinceStart() - mark; }
  void Note(const std::string& what, float value = 0.0f) {
    raised.push_back({what, Since(), watched ? watched->priority : -1, value});
  }
  // The log as "what@priority".
  std::vector<std::string> Log() const {
    std::vector<std::string> lines;
    for (const Raise& r : raised) lines.push_back(r.what + "@" + std::to_string(r.priority));
    return lines;
  }
  const Raise* Find(const std::string& what) const {
    for (const Raise& r : raised) {
      if (r.what == what) return &r;
    }
    return nullptr;
  }
  void RunFor(float seconds) { driver.Run(static_cast<int>(std::lround(seconds / STEP)), STEP); }

  // A bare transform for the sequence to move.
  engine::Transform& Walker(engine::Vec3 at) {
    engine::GameObject& o = scene.CreateObject("Walker");
    o.GetTransform().SetPosition(at);
    return o.GetTransform();
  }
  // A body the game moves by its transform, with a collider tagged `tag` on it.
  engine::Collider& Runner(engine::Vec3 at, const char* tag = "Player") {
    engine::GameObject& o = scene.CreateObject(tag);
    o.SetTag(tag);
    o.GetTransform().SetPosition(at);
    o.AddComponent<engine::Rigidbody>().SetIsKinematic(true);
    return o.AddComponent<engine::SphereCollider>();
  }

  SharedVariable<FightingStyle>* characterStyle = nullptr;
  SharedVariable<float>* speedScale = nullptr;
  engine::Ref<engine::VirtualCamera> watched;
  double mark = 0.0;
  std::vector<Raise> raised;
  engine::Ref<engine::Transform> followed;
  std::vector<ScaleWrite> scaleWrites;

 private:
  static std::map<std::string, std::string> Files(std::map<std::string, std::string> more) {
    std::map<std::string, std::string> files = ChallengeFiles();
    files.merge(more);
    return files;
  }
};

// The wait is over in the first frame at or after the time it was due.
inline void ExpectWithinAFrame(double actual, double due, float frame) {
  EXPECT_GE(actual, due - 1e-6);
  EXPECT_LT(actual, due + frame - 1e-6);
}

}  // namespace test
