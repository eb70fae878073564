/*
 * Drives a task with a mini-game from the character's walk to the end of the sequence. Once the
 * character rests at the target, the task enables the mini-game and polls it frame by frame; a hit
 * or a completion raises the cost, priced by comparing the character's style with the task's.
 * Completion disables the game, breaks the object a moment later and ends the task after two
 * seconds. Most tests replace the object's own game by a scripted one, so that the poll results
 * are known in advance and the calls made by the task can be counted.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "challenge_fixture.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/transform.h"
#include "engine/scene/type_builder.h"
#include "game/challenges/task_interaction.h"
#include "game/challenges/task_object.h"
#include "game/challenges/task_with_interaction.h"
#include "support/expect_near.h"

namespace {

using Result = TaskInteraction::InteractionResult;

// A mini-game that answers its polls from a script, then with `afterScript`, and counts how
// the task drives it.
class ScriptedGame : public TaskInteraction {
 public:
  std::vector<Result> script;
  Result afterScript = Result::None;
  int enables = 0;
  int disables = 0;
  engine::Ref<FightingStyle> taskStyle;
  engine::Ref<FightingStyle> heroStyle;

  // Counts and keeps the styles, then passes the call on, so that Enabled() still answers as it
  // does for a real game.
  void Enable(engine::Ref<FightingStyle> task, engine::Ref<FightingStyle> hero) override {
    ++enables;
    taskStyle = task;
    heroStyle = hero;
    TaskInteraction::Enable(task, hero);
  }
  void Disable() override {
    ++disables;
    TaskInteraction::Disable();
  }
  // The position advances only while the script lasts and is not reset by Enable, so a second run
  // would go on from where the first stopped. With the default None, a script without a Complete
  // leaves the task polling.
  Result Interact() override { return polls < script.size() ? script[polls++] : afterScript; }

 private:
  std::size_t polls = 0;
};

}  // namespace

ENGINE_REGISTER_AS(ScriptedGame, TaskInteraction, "TestScriptedGame")

namespace {

// The task's own style is karate: its board's plain mini-game, and hits of 2 for the same
// style, 4 for any other. Karate's task lands 0.6 / 2 = 0.3 s after its start.
class TaskWithInteractionTest : public test::ChallengeTest {
 protected:
  // The style has to be set before the step, because the object it builds needs its first frame to
  // switch its mini-game off. Were the task started earlier, that frame could switch off a game
  // the task had just enabled.
  TaskWithInteraction& NewTask(const char* taskStyle = "styles/karate") {
    scene.Clear();
    raised.clear();
    auto& task = PlaceReady<TaskWithInteraction>("challenges/task-game");
    task.SetStyle(Style(taskStyle));
    driver.Step(STEP);  // the task object's first frame: its mini-game is disabled until needed
    Watch(task);
    return task;
  }
  // Puts a scripted mini-game on the task object in place of its own.
  ScriptedGame& Script(TaskWithInteraction& task, std::vector<Result> script, Result afterScript = Result::None) {
    TaskObject& object = *task.GetTaskObject();
    ScriptedGame& game = object.GetGameObject().AddComponent<ScriptedGame>();
    game.script = std::move(script);
    game.afterScript = afterScript;
    // The object's own mini-game component stays where it is; pointing the object at the scripted
    // one is what makes the task drive it.
    object.interaction = &game;
    driver.Step(STEP);  // its Start, which disables it until the task enables it
    Mark();
    return game;
  }
  // An empty name clears the character's style. With the default start the character already
  // stands at the target, so the first poll comes within this call.
  void Begin(TaskWithInteraction& task, const char* characterStyleName, engine::Vec3 from = TARGET) {
    characterStyle->SetValue(*characterStyleName ? Style(characterStyleName) : nullptr);
    task.StartSequence(&Walker(from));
  }
  std::vector<float> Costs() const {
    std::vector<float> costs;
    for (const test::Raise& r : raised) {
      if (r.what == "task-cost") costs.push_back(r.value);
    }
    return costs;
  }
};

TEST_F(TaskWithInteractionTest, EveryHitCostsThePriceForTheSameStyleAndTwiceThatForAnother) {
  struct Case {
    const char* characterStyleName;
    float cost;
  } cases[] = {
      {"styles/karate", 2},
      {"variants/karate", 4},  // named alike, yet another asset
      {"styles/boxing", 4},
      {"", 4},
  };
  for (const Case& c : cases) {
    TaskWithInteraction& task = NewTask();
    // Three of the four answers cost something: the completion is charged like a hit, while None
    // is free.
    ScriptedGame& game = Script(task, {Result::Hit, Result::None, Result::Hit, Result::Complete});
    Begin(task, c.characterStyleName);
    RunFor(3);
    const std::string label = *c.characterStyleName ? c.characterStyleName : "none";
    EXPECT_EQ(Costs(), std::vector<float>(3, c.cost)) << label;
    EXPECT_EQ(Log(), (std::vector<std::string>{"task-start@10", "task-cost@11", "task-cost@11", "task-cost@11",
                                               "task-end@9"}))
        << label;
    EXPECT_EQ(game.enables, 1) << label;
    EXPECT_EQ(game.disables, 1) << label;
    EXPECT_EQ(game.taskStyle.Get(), Style("styles/karate")) << label;
    EXPECT_EQ(game.heroStyle.Get(), *c.characterStyleName ? Style(c.characterStyleName) : nullptr) << label;
  }
}

TEST_F(TaskWithInteractionTest, AMiniGameDoneOnItsFirstPollCostsOneHitAndBreaksTheObjectAtTheTasksImpact) {
  TaskWithInteraction& task = NewTask();
  const TaskInteraction& game = *task.GetTaskObject()->Interaction();
  const engine::Rigidbody& piece =
      *task.GetTaskObject()->models->Find("Near")->GetGameObject().GetComponent<engine::Rigidbody>();
  // Starting 6 units away separates the start of the task from the start of the game, so the times
  // below can tell them apart.
  Begin(task, "styles/karate", TARGET - engine::Vec3{0, 0, 6});  // at rest after 4 s
  bool enabledAtTheHit = false;
  double disabledAt = -1;
  double brokeAt = -1;
  for (int frame = 0; frame < 7 / STEP; ++frame) {
    // Sampled before the step, so that the frame in which the cost is first raised can be
    // recognised after it. The same flag keeps the search for the switch-off from matching the
    // time before the hit, when the game is not enabled either.
    const bool hitBefore = Find("task-cost") != nullptr;
    driver.Step(STEP);
    if (!hitBefore && Find("task-cost")) enabledAtTheHit = game.Enabled();
    if (hitBefore && disabledAt < 0 && !game.Enabled()) disabledAt = Since();
    if (brokeAt < 0 && !piece.IsSleeping()) brokeAt = Since();
  }
  EXPECT_EQ(Log(), (std::vector<std::string>{"task-start@10", "task-cost@11", "task-end@9"}));
  EXPECT_EQ(Costs(), std::vector<float>{2});
  ASSERT_NE(Find("task-cost"), nullptr);
  EXPECT_NEAR(Find("task-cost")->time, 4.0, 1e-6) << "in the frame the character comes to rest";
  EXPECT_TRUE(enabledAtTheHit);
  EXPECT_NEAR(disabledAt, 4.0 + STEP, 1e-6) << "a frame after the hit";
  // Both delays run from the frame in which the game is switched off: the object breaks 0.3 s
  // after it and the task ends 2 s after it.
  test::ExpectWithinAFrame(brokeAt, 4.0 + STEP + 0.3, STEP);
  ASSERT_NE(Find("task-end"), nullptr);
  EXPECT_NEAR(Find("task-end")->time, 4.0 + STEP + 2, 1e-6);
}

TEST_F(TaskWithInteractionTest, WithoutAMiniGameTheTaskPausesTwoSecondsAtRest) {
  for (const char* taskStyle : {"styles/boxing", "styles/plain"}) {  // a bag without a game; no task object
    TaskWithInteraction& task = NewTask(taskStyle);
    Begin(task, "styles/karate", TARGET - engine::Vec3{0, 0, 6});
    RunFor(7);
    EXPECT_EQ(Log(), (std::vector<std::string>{"task-start@10", "task-end@9"})) << taskStyle;
    ASSERT_NE(Find("task-end"), nullptr);
    // No extra frame is added here, since without a game there is no poll to wait out: the pause
    // starts as the character comes to rest, 4 + 2 = 6 s. No cost is raised either.
    EXPECT_NEAR(Find("task-end")->time, 4.0 + 2, 1e-6) << taskStyle;
  }
}

TEST_F(TaskWithInteractionTest, InterruptStopsTheTaskWhereItIsWithTheCameraStillOnIt) {
  TaskWithInteraction& task = NewTask();
  ScriptedGame& game = Script(task, {}, Result::Hit);
  Begin(task, "styles/karate");
  RunFor(4 * STEP);
  // One cost falls in the call that starts the task and four in the frames after it.
  EXPECT_EQ(Costs().size(), 5u) << "one a frame from the frame it starts";
  task.Interrupt();
  EXPECT_EQ(game.disables, 1);
  EXPECT_FALSE(game.Enabled());
  // Well beyond the two seconds an ending would take, so a sequence that was still alive would
  // show up as another cost or as an end.
  RunFor(5);
  EXPECT_EQ(Costs().size(), 5u);
  EXPECT_EQ(Find("task-end"), nullptr);
  EXPECT_EQ(CameraOf(task).priority, 11);
}

TEST_F(TaskWithInteractionTest, AStyleChangeDuringTheTaskPricesTheHitsAfterIt) {
  TaskWithInteraction& task = NewTask();
  Script(task, {}, Result::Hit);
  Begin(task, "styles/karate");
  driver.Run(2, STEP);
  characterStyle->SetValue(Style("styles/boxing"));
  driver.Run(2, STEP);
  characterStyle->SetValue(Style("styles/karate"));
  driver.Step(STEP);
  // The first three costs are the one from the starting call and two frames; then come two frames
  // with boxing and one with karate again. The game was enabled once with the first style, so the
  // price has to be worked out anew at each hit.
  EXPECT_EQ(Costs(), (std::vector<float>{2, 2, 2, 4, 4, 2}));
}

TEST_F(TaskWithInteractionTest, OnlyAPlayerColliderStartsTheTask) {
  NewTask();
  characterStyle->SetValue(Style("styles/karate"));
  // The drink is inside the volume as well, so a task that took any collider would walk it to the
  // target or log a second start.
  engine::Collider& drink = Runner({1, 0, 0}, "Drink");  // both inside the volume
  engine::Collider& player = Runner({-1, 0, 0});
  RunFor(5);
  EXPECT_EQ(Log(), (std::vector<std::string>{"task-start@10", "task-cost@11", "task-end@9"}));
  test::ExpectNear(player.GetTransform().Position(), TARGET, 1e-3f);
  test::ExpectNear(drink.GetTransform().Position(), {1, 0, 0});
}

}  // namespace
