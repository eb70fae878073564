/*
 * Runs a challenge's whole sequence frame by frame and compares the raised events, in order and by
 * time, with fixed logs. A character's approach leads to the win or fail action, and a closing
 * event follows once that action is done. ScriptedChallenge replaces both actions with one timed
 * step that reports itself, so the base class's order can be seen without a real mini-game. Each
 * round has to call NewChallenge before it makes a walker or sets a position, because that call
 * empties the scene and the logs.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "challenge_fixture.h"
#include "engine/core/quat.h"
#include "engine/physics/collider.h"
#include "engine/scene/transform.h"
#include "engine/scene/type_builder.h"
#include "game/challenges/challenge.h"
#include "support/expect_near.h"

namespace {

// A challenge whose win and fail actions note that they began and take half a second.
class ScriptedChallenge : public Challenge {
 public:
  float actionTime = 0.5f;
  // May stay empty; Act checks it before calling.
  std::function<void(const std::string&)> onAction;

  static void Reflect(engine::TypeBuilder<ScriptedChallenge>& type) {
    type.Field("actionTime", &ScriptedChallenge::actionTime);
  }

 protected:
  engine::Routine PerformActionWin() override { return Act("win"); }
  engine::Routine PerformActionFail() override { return Act("lose"); }

 private:
  // Taken by value so that the coroutine holds its own copy: the temporary string made from "win"
  // or "lose" is gone once the call returns.
  engine::Routine Act(std::string what) {
    if (onAction) onAction(what);
    co_await engine::Seconds(actionTime);
  }
};

}  // namespace

// The name has to match the type given in the fixture's template, or loading the challenge would
// not build this class.
ENGINE_REGISTER_AS(ScriptedChallenge, Challenge, "TestChallenge")

namespace {

// The number after the @ follows the camera's priority: the first test reads 9 from the camera
// after a win, and still 11 after a loss.
const std::vector<std::string> WON = {"obstacle-start@10", "win@11", "obstacle-end@9"};
const std::vector<std::string> LOST = {"obstacle-start@10", "lose@11", "obstacle-fail@11"};

class ChallengeSequenceTest : public test::ChallengeTest {
 protected:
  ChallengeSequenceTest()
      : ChallengeTest({{"challenges/test.json",
                        test::ChallengeTemplate("TestChallenge", test::ChallengeFields("styles/karate"))}}) {}

  // A fresh scene with the challenge at the origin, through its first frame; the log starts.
  ScriptedChallenge& NewChallenge() {
    scene.Clear();
    // The logs belong to the fixture and outlast the scene, so a test that loops over cases would
    // otherwise see the events of the case before.
    raised.clear();
    scaleWrites.clear();
    auto& challenge = PlaceReady<ScriptedChallenge>("challenges/test");
    // Puts the action into the same log as the channels, which lets one comparison check the order
    // of both.
    challenge.onAction = [this](const std::string& what) { Note(what); };
    Watch(challenge);
    return challenge;
  }
  // An empty path means no style at all, not a lookup that finds nothing.
  void SetCharacterStyle(const std::string& path) { characterStyle->SetValue(path.empty() ? nullptr : Style(path)); }
  int Count(const std::string& what) const {
    int n = 0;
    for (const test::Raise& r : raised) n += r.what == what;
    return n;
  }
};

TEST_F(ChallengeSequenceTest, ShowsItsCameraWhileItActsAndHandsItBackOnlyAfterAWin) {
  struct Case {
    const char* characterStyle;
    const std::vector<std::string>& log;
    int priorityAfter;
  } cases[] = {
      {"styles/karate", WON, 9},
      {"variants/karate", WON, 9},  // another asset with the same name
      {"styles/boxing", LOST, 11},
      {"", LOST, 11},  // no style at all
  };
  for (const Case& c : cases) {
    ScriptedChallenge& challenge = NewChallenge();
    SetCharacterStyle(c.characterStyle);
    challenge.StartSequence(&Walker(TARGET - engine::Vec3{0, 0, 3}));  // 3 units at 3 a second: 2 s
    RunFor(3);
    const std::string label = *c.characterStyle ? c.characterStyle : "none";
    EXPECT_EQ(Log(), c.log) << label;
    ASSERT_EQ(raised.size(), 3u) << label;
    EXPECT_DOUBLE_EQ(raised[0].time, 0.0) << label;
    EXPECT_NEAR(raised[1].time, 2.0, 1e-6) << label << ": the action waits for the approach";
    // 2 s of approach plus the action's 0.5 s.
    EXPECT_NEAR(raised[2].time, 2.5, 1e-6) << label << ": the channel waits for the action";
    EXPECT_EQ(CameraOf(challenge).priority, c.priorityAfter) << label;
  }
}

TEST_F(ChallengeSequenceTest, OnlyAPlayerColliderStartsASequenceWhichMovesItsBody) {
  for (const char* tag : {"Player", "Drink", "Obstacle", "Untagged"}) {
    NewChallenge();
    SetCharacterStyle("styles/karate");
    // The tagged collider sits on a child of the body: the body is what runs.
    engine::GameObject& body = scene.CreateObject("Body");
    body.GetTransform().SetPosition({0, 0, -2});
    // Kinematic, so the physics steps leave the body where the test or the sequence puts it.
    body.AddComponent<engine::Rigidbody>().SetIsKinematic(true);
    engine::GameObject& feet = scene.CreateObject("Feet", &body.GetTransform());
    feet.SetTag(tag);
    feet.GetTransform().SetLocalPosition({0, 0.5f, 0});
    feet.AddComponent<engine::SphereCollider>();
    // One step with the body still outside makes the move after it an entry.
    driver.Step(STEP);
    body.GetTransform().SetPosition({0, 0, 0});  // into the volume
    RunFor(3);
    if (std::string(tag) == "Player") {
      EXPECT_EQ(Log(), WON);
      test::ExpectNear(body.GetTransform().Position(), TARGET, 1e-3f);
      // The child keeps its offset, so it was the body that was moved and not the collider's own
      // object.
      test::ExpectNear(feet.GetTransform().LocalPosition(), {0, 0.5f, 0});
    } else {
      EXPECT_TRUE(raised.empty()) << tag;
      test::ExpectNear(body.GetTransform().Position(), {0, 0, 0});
    }
  }
}

// The three sequences overlap: the second runner enters 1 s after the first, whose approach is
// still under way, and the direct start comes 1 s later. Their events interleave, so they are
// counted rather than compared with a log.
TEST_F(ChallengeSequenceTest, EveryEntryAndEveryStartRunsOneMoreWholeSequence) {
  ScriptedChallenge& challenge = NewChallenge();
  SetCharacterStyle("styles/karate");
  engine::Collider& first = Runner({-1, 0, -2});
  engine::Collider& second = Runner({1, 0, -2});
  driver.Step(STEP);
  first.GetTransform().SetPosition({-1, 0, 0});
  RunFor(1);
  second.GetTransform().SetPosition({1, 0, 0});
  RunFor(1);
  challenge.StartSequence(&Walker(TARGET));  // without a trigger, and nothing to cover
  RunFor(4);
  EXPECT_EQ(Count("obstacle-start"), 3);
  EXPECT_EQ(Count("win"), 3);
  EXPECT_EQ(Count("obstacle-end"), 3);
  EXPECT_EQ(Count("obstacle-fail"), 0);
  test::ExpectNear(first.GetTransform().Position(), TARGET, 1e-3f);
  test::ExpectNear(second.GetTransform().Position(), TARGET, 1e-3f);
}

// The approach slows evenly to a stop, so its mean speed is half the starting speed and it takes 2
// × distance / speed: 2 × 6 / 3 = 4 s.
TEST_F(ChallengeSequenceTest, SixUnitsAtSpeedThreeTakeFourSecondsAndStopOnTheTarget) {
  ScriptedChallenge& challenge = NewChallenge();
  SetCharacterStyle("styles/karate");
  const engine::Vec3 from = TARGET - engine::Vec3{0, 0, 6};
  engine::Transform& walker = Walker(from);
  // Turned away from the walking direction, so that any turning towards the target would show at
  // the end.
  walker.SetEulerAngles({0, 30, 0});
  const engine::Quat turned = walker.Rotation();
  followed = &walker;
  challenge.StartSequence(&walker);
  RunFor(5);

  const test::Raise* win = Find("win");
  ASSERT_NE(win, nullptr);
  EXPECT_NEAR(win->time, 4.0, 1e-6);
  const test::ScaleWrite* halfway = nullptr;
  for (const test::ScaleWrite& w : scaleWrites) {
    if (std::abs(w.time - 2.0) < 1e-6) halfway = &w;
  }
  ASSERT_NE(halfway, nullptr);
  // At half the time the scale is 1 − 0.5² = 0.75, and the way covered is also three quarters: 4.5
  // of 6 units.
  EXPECT_FLOAT_EQ(halfway->value, 0.75f);
  EXPECT_NEAR((halfway->at - from).Length(), 4.5f, 0.15f);
  for (std::size_t i = 1; i < scaleWrites.size(); ++i) EXPECT_LT(scaleWrites[i].value, scaleWrites[i - 1].value);
  ASSERT_FALSE(scaleWrites.empty());
  EXPECT_GT(scaleWrites.back().value, 0.0f);
  EXPECT_LT(scaleWrites.back().value, 0.05f) << "the last write is left, just above 0";
  EXPECT_LT(scaleWrites.back().time, 4.0);
  test::ExpectNear(walker.Position(), TARGET);
  // A quaternion and its negative are the same rotation, hence the absolute value.
  EXPECT_NEAR(std::abs(engine::Quat::Dot(walker.Rotation(), turned)), 1.0f, 1e-6f) << "the approach does not turn";
}

// For these cases 2 × distance / speed would give 0, infinity and −4 s, so none of them has a
// usable duration.
TEST_F(ChallengeSequenceTest, AnApproachWithNothingToCoverOrNoSpeedEndsAtOnce) {
  struct Case {
    float distance;
    float speed;
  } cases[] = {{0, 3}, {6, 0}, {6, -3}};
  for (const Case& c : cases) {
    ScriptedChallenge& challenge = NewChallenge();
    SetCharacterStyle("styles/karate");
    challenge.characterForwardSpeed = c.speed;
    const engine::Vec3 from = TARGET - engine::Vec3{0, 0, c.distance};
    engine::Transform& walker = Walker(from);
    challenge.StartSequence(&walker);
    const std::string label = "d " + std::to_string(c.distance) + ", v " + std::to_string(c.speed);
    // No frame has run since the start, so the first two entries must come from the StartSequence
    // call itself.
    EXPECT_EQ(Log(), std::vector<std::string>(WON.begin(), WON.begin() + 2)) << label << ": acting in the same call";
    RunFor(1);
    EXPECT_EQ(Log(), WON) << label;
    EXPECT_TRUE(scaleWrites.empty()) << label;
    // Without speed the walker stays 6 units short and is not put on the target.
    test::ExpectNear(walker.Position(), from);
  }
}

TEST_F(ChallengeSequenceTest, TheApproachEndsTheSameAtAnyFrameRate) {
  for (float fps : {30.0f, 60.0f, 144.0f}) {
    NewChallenge();
    SetCharacterStyle("styles/karate");
    engine::Collider& player = Runner({0, 0, 0});  // inside the volume: let in by the first physics step
    const float frame = 1.0f / fps;
    // Rounded up so that at least 3 s pass, enough for 2 s of approach and 0.5 s of action.
    const int frames = static_cast<int>(std::ceil(3.0f / frame));
    driver.Run(frames, frame);
    const std::string label = std::to_string(static_cast<int>(fps)) + " fps";
    EXPECT_EQ(Log(), WON) << label;
    ASSERT_NE(Find("win"), nullptr) << label;
    // The entry is noted at the time of its physics step, up to a frame before the frame's own.
    EXPECT_NEAR(Find("win")->time - Find("obstacle-start")->time, 2.0, 2 * frame) << label;
    test::ExpectNear(player.GetTransform().Position(), TARGET, 1e-3f);
    // Another 3 s show that the player is not carried past the target afterwards.
    driver.Run(frames, frame);
    test::ExpectNear(player.GetTransform().Position(), TARGET, 1e-3f);
  }
}

}  // namespace
