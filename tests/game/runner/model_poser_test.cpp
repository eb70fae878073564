/*
 * Checks how a poser turns the animator's state and parameters into rotations of a model's parts.
 * Both tests load a controller and a model template from memory, instantiate the model, run some
 * frames and measure how far parts are turned from their rest rotation. The controller decides the
 * state, and the poser then writes the transforms. The first test follows a run into a fall and
 * the second covers the standing stances.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/animation_system.h"
#include "engine/anim/animator.h"
#include "engine/data/asset_database.h"
#include "engine/data/data_source.h"
#include "engine/data/template.h"
#include "engine/frame/frame_driver.h"
#include "game/runner/model_poser.h"

namespace {

// Fall can be entered from any state, so the trigger works at whatever point of the looping run it
// arrives.
const char* CONTROLLER = R"({"type": "AnimatorController", "defaultState": "Run",
  "parameters": [{"name": "Speed", "type": "Float", "defaultFloat": 1}, {"name": "Fall", "type": "Trigger"}],
  "states": [{"name": "Run", "length": 1, "loop": true}, {"name": "Fall", "length": 1}],
  "transitions": [{"fromAnyState": true, "to": "Fall", "conditions": [{"parameter": "Fall", "mode": "If"}]}]})";
// The poser finds its parts by path from the model's root, so the paths here must match the tree
// of children below them.
const char* MODEL = R"({"type": "Template", "root": {"name": "Model",
  "components": [{"type": "Animator", "controller": "anim/model"},
                 {"type": "ModelPoser", "torso": "Torso", "leftLeg": "Torso/LeftLeg", "rightLeg": "Torso/RightLeg"}],
  "children": [{"name": "Torso", "children": [{"name": "LeftLeg"}, {"name": "RightLeg"}]}]}})";

TEST(ModelPoserTest, LegsSwingWhileRunningTheBodyGoesDownWhenItFallsAndStaysUntouchedThere) {
  engine::MemorySource source({{"anim/model.json", CONTROLLER}, {"models/model.json", MODEL}});
  engine::AssetDatabase db;
  db.Load(source);
  ASSERT_TRUE(db.Errors().empty()) << db.Errors()[0].Format();
  engine::FrameDriver driver;
  driver.AddModule<engine::AnimationSystem>();
  engine::GameObject& model = db.Find<engine::Template>("models/model")->Instantiate(driver.GetScene());
  engine::Transform& torso = *model.GetTransform().Find("Torso");
  engine::Transform& left = *model.GetTransform().Find("Torso/LeftLeg");
  engine::Transform& right = *model.GetTransform().Find("Torso/RightLeg");
  // These 0.16 s are a fraction of the one-second run cycle, enough for the legs to have left
  // their rest rotation.
  driver.Run(8, 0.02f);
  // The minimum of 5 degrees matters for the next check, since two legs that never moved would
  // also have equal angles.
  EXPECT_GT(engine::Quat::Angle(left.LocalRotation(), engine::Quat::Identity()), 5.0f);
  EXPECT_NEAR(engine::Quat::Angle(left.LocalRotation(), engine::Quat::Identity()),
              engine::Quat::Angle(right.LocalRotation(), engine::Quat::Identity()), 0.01f)
      << "the legs swing opposite ways";
  model.GetComponent<engine::Animator>()->SetTrigger("Fall");
  driver.Run(40, 0.02f);
  // After 0.8 s the torso has tipped by 80 degrees, even though the fall state lasts a full
  // second.
  EXPECT_NEAR(engine::Quat::Angle(torso.LocalRotation(), engine::Quat::Identity()), 80.0f, 0.5f);

  // Down for good: a pose held still leaves the parts untouched, so nothing below them has
  // to be placed again.
  uint32_t torsoVersion = torso.Version();
  uint32_t legVersion = left.Version();
  driver.Run(10, 0.02f);
  EXPECT_EQ(torso.Version(), torsoVersion);
  EXPECT_EQ(left.Version(), legVersion);
}

// A standing enemy's stance is the int parameter its idle state's setter gives it; a poser
// without the parameter's name always stands ready.
TEST(ModelPoserTest, TheStandingStanceFollowsThePoseParameter) {
  struct Case {
    int pose;
    bool named;
    float leftArmAngle;
    float rightArmAngle;
  };
  // Poses 1 and 2 have stances of their own. An unknown value such as 7 gives the same 10 degrees
  // as pose 0, and so does pose 2 when the poser was not told which parameter to read.
  const Case cases[] = {{0, true, 10.0f, 10.0f},
                        {1, true, 80.9f, 80.9f},
                        {2, true, 28.0f, 160.0f},
                        {7, true, 10.0f, 10.0f},
                        {2, false, 10.0f, 10.0f}};
  for (const Case& c : cases) {
    // The pose is written into the setter's data, so it reaches the animator by entering the idle
    // state and not by a direct call from the test.
    const std::string setter = R"({"type": "IntParameterSetter", "parameter": "Pose", "value": )" +
                               std::to_string(c.pose) + "}";
    const char* controller = R"({"type": "AnimatorController", "defaultState": "Idle",
      "parameters": [{"name": "Pose", "type": "Int"}],
      "states": [{"name": "Idle", "length": 2, "loop": true, "behaviours": ["anim/pick"]}]})";
    // Leaves the parameter's name out of the data altogether for the unnamed case, so the poser
    // keeps its default there.
    const std::string model = std::string(R"({"type": "Template", "root": {"name": "Model",
      "components": [{"type": "Animator", "controller": "anim/model"},
                     {"type": "ModelPoser", "leftArm": "LeftArm", "rightArm": "RightArm")") +
                              (c.named ? R"(, "poseParameter": "Pose")" : "") +
                              R"(}], "children": [{"name": "LeftArm"}, {"name": "RightArm"}]}})";
    engine::MemorySource source(
        {{"anim/model.json", controller}, {"anim/pick.json", setter}, {"models/model.json", model}});
    // A new database, driver and model for each case keep the stance of one from leaking into the
    // next.
    engine::AssetDatabase db;
    db.Load(source);
    ASSERT_TRUE(db.Errors().empty()) << db.Errors()[0].Format();
    engine::FrameDriver driver;
    driver.AddModule<engine::AnimationSystem>();
    engine::GameObject& figure = db.Find<engine::Template>("models/model")->Instantiate(driver.GetScene());
    // Entering the idle state sets the pose; the remaining frames leave time for the arms to take
    // it.
    driver.Run(3, 0.02f);
    const engine::Quat left = figure.GetTransform().Find("LeftArm")->LocalRotation();
    const engine::Quat right = figure.GetTransform().Find("RightArm")->LocalRotation();
    // The angle is the whole turn away from rest, whatever its axis, so a single number describes
    // each arm.
    EXPECT_NEAR(engine::Quat::Angle(left, engine::Quat::Identity()), c.leftArmAngle, 0.5f) << "pose " << c.pose;
    EXPECT_NEAR(engine::Quat::Angle(right, engine::Quat::Identity()), c.rightArmAngle, 0.5f) << "pose " << c.pose;
  }
}

}  // namespace
