// The collision forwarder: begin, continue and end reach the callbacks code assigned.
#include "game/utility/collision_callbacks.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/frame/frame_driver.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/scene.h"

using Verdane::Utility::CollisionCallbacks;
using ::testing::ElementsAre;

namespace {

constexpr float STEP = 0.02f;

// A crate dropped half a unit onto a ground slab; the crate forwards its collisions.
class CollisionCallbacksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ground.GetTransform().SetPosition({0, -0.5f, 0});
    ground.AddComponent<engine::BoxCollider>().SetSize({20, 1, 20});
    crate.GetTransform().SetPosition({0, 1.0f, 0});
    crate.AddComponent<engine::BoxCollider>();
    crate.AddComponent<engine::Rigidbody>();
  }
  // The kinds heard in order, runs of one kind written once.
  std::vector<std::string> Kinds() const {
    std::vector<std::string> out;
    for (const std::string& l : heard) {
      if (out.empty() || out.back() != l) out.push_back(l);
    }
    return out;
  }
  CollisionCallbacks::Callback Note(const char* kind) {
    return [this, kind](const engine::Collision& c) {
      heard.push_back(std::string(kind) + " " + (c.GetGameObject() ? c.GetGameObject()->Name() : "?"));
    };
  }

  engine::FrameDriver driver;
  engine::PhysicsWorld& physics = driver.AddModule<engine::PhysicsWorld>();
  engine::Scene& scene = driver.GetScene();
  engine::GameObject& ground = scene.CreateObject("ground");
  engine::GameObject& crate = scene.CreateObject("crate");
  CollisionCallbacks& callbacks = crate.AddComponent<CollisionCallbacks>();
  std::vector<std::string> heard;
};

TEST_F(CollisionCallbacksTest, BeginContinueAndEndReachTheirCallbacks) {
  callbacks.CollisionBeganCallback = Note("began");
  callbacks.CollisionContinuedCallback = Note("continued");
  callbacks.CollisionEndedCallback = Note("ended");
  driver.Run(50, STEP);
  crate.GetTransform().SetPosition({0, 5, 0});
  driver.Step(STEP);
  EXPECT_THAT(Kinds(), ElementsAre("began ground", "continued ground", "ended ground"));
}

TEST_F(CollisionCallbacksTest, CallbacksNotAssignedAreSkipped) {
  callbacks.CollisionContinuedCallback = Note("continued");
  driver.Run(50, STEP);
  crate.GetTransform().SetPosition({0, 5, 0});
  driver.Step(STEP);
  EXPECT_THAT(Kinds(), ElementsAre("continued ground"));
}

TEST_F(CollisionCallbacksTest, ACallbackThatDestroysItsObjectAtOnceEndsCleanly) {
  // The callback still reads its own capture after the object (and the component holding
  // the callback) is gone; the sanitizer build catches a read of freed memory here.
  auto name = std::make_shared<std::string>("first contact");
  callbacks.CollisionBeganCallback = [this, name](const engine::Collision&) {
    scene.DestroyImmediate(crate);
    heard.push_back(*name);
  };
  callbacks.CollisionEndedCallback = Note("ended");
  engine::Ref<CollisionCallbacks> ref = callbacks;
  driver.Run(50, STEP);
  EXPECT_FALSE(ref);
  EXPECT_THAT(heard, ElementsAre("first contact"));
}

}  // namespace
