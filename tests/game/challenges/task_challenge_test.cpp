/*
 * Checks the task challenge without a mini-game and the task object it builds. A style set on the
 * task decides which object stands in the placeholder's place, and the character's style, compared
 * with it when the sequence starts, decides between a hit and a fail. The object tests then drive
 * the object directly: its price per hit, the sleep of its pieces and the blast that wakes them.
 * Sleep begins in the object's first frame, so tests that rely on it step once before they look.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "challenge_fixture.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/transform.h"
#include "game/challenges/task_challenge.h"
#include "game/challenges/task_object.h"
#include "game/shared/shared_constant.h"
#include "support/expect_near.h"

namespace {

class TaskChallengeTest : public test::ChallengeTest {
 protected:
  // Callers loop over cases, so the scene and the recorded raises are emptied first; otherwise a
  // case would compare its log with the raises of the one before.
  TaskChallenge& NewTask() {
    scene.Clear();
    raised.clear();
    auto& task = PlaceReady<TaskChallenge>("challenges/task");
    Watch(task);
    return task;
  }
  static std::vector<engine::Rigidbody*> Pieces(const TaskObject& object) {
    return object.models->GetGameObject().GetComponentsInChildren<engine::Rigidbody>();
  }
};

using TaskObjectTest = TaskChallengeTest;

TEST_F(TaskChallengeTest, AWinHitsAFifthOfASecondInAndEndsTwoSecondsLaterAFailOnlyWaits) {
  struct Case {
    const char* characterStyleName;
    std::vector<std::string> log;
    // Seconds counted from the start of the sequence. The win ends at 0.2 + 2 = 2.2; the fail is
    // the last raise of its case, so the run of 3 s also shows that no end follows it.
    std::vector<double> times;
  } cases[] = {
      {"styles/karate", {"obstacle-start@10", "task-hit@11", "obstacle-end@9"}, {0, 0.2, 2.2}},
      {"styles/boxing", {"obstacle-start@10", "obstacle-fail@11"}, {0, 1.5}},
  };
  for (const Case& c : cases) {
    TaskChallenge& task = NewTask();
    driver.Step(STEP);  // the task object's pieces go to sleep
    Mark();
    characterStyle->SetValue(Style(c.characterStyleName));
    task.StartSequence(&Walker(TARGET));  // nothing to cover: the action starts at once
    RunFor(3);
    EXPECT_EQ(Log(), c.log) << c.characterStyleName;
    // This has to stop the test on a mismatch, because the loop below indexes the expected times
    // by the number of raises.
    ASSERT_EQ(raised.size(), c.times.size()) << c.characterStyleName;
    for (std::size_t i = 0; i < raised.size(); ++i) {
      test::ExpectWithinAFrame(raised[i].time, c.times[i], STEP);
    }
    for (engine::Rigidbody* piece : Pieces(*task.GetTaskObject())) {
      EXPECT_TRUE(piece->IsSleeping()) << c.characterStyleName << ": the action leaves the object whole";
    }
  }
}

TEST_F(TaskChallengeTest, SetStyleBuildsOneTaskObjectInThePlaceholdersPlace) {
  TaskChallenge& task = NewTask();  // karate's board, built before the first frame
  const engine::GameObject& placeholder = *task.defaultObject;
  // The order matters: starting from the karate board, the cases replace one object by another,
  // drop it, build one where none was, and drop it again.
  struct Case {
    const char* style;
    const char* built;  // none: the placeholder shows
  } cases[] = {
      {"styles/boxing", "Bag"},
      {"", nullptr},
      {"styles/karate", "Board"},
      {"styles/plain", nullptr},  // a style without a task object
  };
  for (const Case& c : cases) {
    const std::string label = *c.style ? c.style : "none";
    // Held as a Ref so that it can be tested after SetStyle has removed the object; a plain
    // pointer would dangle. After a case that builds nothing it is already empty.
    engine::Ref<TaskObject> before = task.GetTaskObject();
    FightingStyle* style = *c.style ? Style(c.style) : nullptr;
    task.SetStyle(style);
    EXPECT_EQ(task.FightingStyleOf().Get(), style) << label;
    EXPECT_FALSE(before) << label << ": the last one goes at once";
    const std::vector<TaskObject*> built = task.GetComponentsInChildren<TaskObject>(true);
    EXPECT_EQ(placeholder.ActiveSelf(), c.built == nullptr) << label;
    if (!c.built) {
      EXPECT_TRUE(built.empty()) << label;
      EXPECT_EQ(task.GetTaskObject(), nullptr) << label;
      continue;
    }
    ASSERT_EQ(built.size(), 1u) << label;
    EXPECT_EQ(built[0], task.GetTaskObject()) << label;
    EXPECT_EQ(built[0]->GetGameObject().Name(), c.built);
    EXPECT_EQ(built[0]->GetTransform().Parent(), &task.GetTransform()) << label;
    test::ExpectNear(built[0]->GetTransform().LocalPosition(), placeholder.GetTransform().LocalPosition());
  }
}

TEST_F(TaskChallengeTest, WithoutAPlaceholderSetStyleOnlyStoresTheStyle) {
  TaskChallenge& task = NewTask();
  TaskObject* board = task.GetTaskObject();
  ASSERT_NE(board, nullptr);
  const int children = task.GetTransform().ChildCount();
  // With no placeholder there is no place to build in, so the karate board must survive the change
  // to boxing even though the stored style moves on.
  task.defaultObject = nullptr;
  task.SetStyle(Style("styles/boxing"));
  EXPECT_EQ(task.FightingStyleOf().Get(), Style("styles/boxing"));
  EXPECT_EQ(task.GetTaskObject(), board);
  EXPECT_EQ(task.GetTransform().ChildCount(), children);
}

TEST_F(TaskObjectTest, AHitCostsThePriceWithTheRightStyleAndTheMultiplierMoreWithTheWrongOne) {
  TaskObject& board = PlaceReady<TaskObject>("tasks/board");
  board.energyConsumptionPerHit = db.Find<SharedConstant<float>>("tuning/cost-3");
  EXPECT_FLOAT_EQ(board.GetEnergyConsumption(true), 3);
  EXPECT_FLOAT_EQ(board.GetEnergyConsumption(false), 6) << "the default multiplier is 2";
  // The multiplier applies to the wrong style alone: 3 * 1.5 = 4.5, while the right style still
  // pays the plain 3.
  board.wrongStyleEnergyMultiplier = 1.5f;
  EXPECT_FLOAT_EQ(board.GetEnergyConsumption(true), 3);
  EXPECT_FLOAT_EQ(board.GetEnergyConsumption(false), 4.5f);
}

TEST_F(TaskObjectTest, ThePiecesSleepAgainstGravityUntilTheBlast) {
  TaskObject& bag = Place<TaskObject>("tasks/bag", {0, 0, 0});
  driver.Step(STEP);  // its Start puts the piece to sleep
  engine::Rigidbody& piece = *Pieces(bag).at(0);
  const engine::Vec3 place = piece.GetTransform().Position();
  RunFor(1);
  EXPECT_TRUE(piece.IsSleeping());
  test::ExpectNear(piece.GetTransform().Position(), place);
  Mark();
  bag.Animate(0.5f);
  // Stays negative if the piece never wakes within the second the loop allows, which then fails
  // the time check below instead of looping on.
  double woke = -1;
  for (int frame = 0; frame < 1 / STEP && woke < 0; ++frame) {
    driver.Step(STEP);
    if (!piece.IsSleeping()) woke = Since();
  }
  test::ExpectWithinAFrame(woke, 0.5, STEP);
  RunFor(0.5f);
  EXPECT_NE(piece.GetTransform().Position().y, place.y) << "awake, it moves";
}

TEST_F(TaskObjectTest, TheBlastThrowsEachPieceAwayFromTheCentreTheLessTheFartherItIs) {
  TaskObject& board = Place<TaskObject>("tasks/board", {2, 0, 0});
  board.GetTransform().SetEulerAngles({0, 90, 0});  // the blast turns with the object
  driver.Step(STEP);
  // The turn of 90 degrees about y carries the object's x axis to world -z and its z axis to world
  // x. That is why Near, out on x, flies along -z, and Far, out on z, flies along x at 5 / 10 / 2
  // = 0.25.
  struct Case {
    const char* piece;
    engine::Vec3 velocity;  // of a body of mass 1, Far's is 2
  } cases[] = {
      {"Near", {0, 0, -2.5f}},  // 1 unit out on x: 5 / (1² + 1)
      {"Middle", {0, 0, 0}},    // on the centre: no direction
      {"Far", {0.25f, 0, 0}},   // 3 units out on z: 5 / (3² + 1), on twice the mass
  };
  auto piece = [&board](const char* name) -> engine::Rigidbody& {
    return *board.models->Find(name)->GetGameObject().GetComponent<engine::Rigidbody>();
  };
  RunFor(0.25f);
  for (const Case& c : cases) EXPECT_TRUE(piece(c.piece).IsSleeping()) << c.piece;
  // Without a delay the blast falls in the very next step, so the velocities are read right after
  // it, before later frames can change them.
  board.Animate(0);
  driver.Step(STEP);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.piece);
    EXPECT_FALSE(piece(c.piece).IsSleeping());
    test::ExpectNear(piece(c.piece).Velocity(), c.velocity);
  }
}

}  // namespace
