#include <gtest/gtest.h>

#include "engine/frame/frame_driver.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/scene/type_builder.h"
#include "game/runner/trigger_event.h"

namespace {

class Finish : public engine::Component {
 public:
  int reached = 0;
  void Reached() { ++reached; }
  static void Reflect(engine::TypeBuilder<Finish>& type) { type.Operation("Reached", &Finish::Reached); }
};

}  // namespace

ENGINE_REGISTER_AS(Finish, engine::Component, "TestFinish")

namespace {

// A body the game moves by its transform, passing through the finish and back.
engine::Transform& Mover(engine::Scene& scene, const char* tag) {
  engine::GameObject& o = scene.CreateObject(tag);
  o.SetTag(tag);
  o.GetTransform().SetPosition({0, 0, -2});
  o.AddComponent<engine::Rigidbody>().SetIsKinematic(true);
  o.AddComponent<engine::SphereCollider>();
  return o.GetTransform();
}

TEST(TriggerEventTest, InvokesItsEventOnceForTheTaggedColliderOnly) {
  engine::FrameDriver driver;
  driver.AddModule<engine::PhysicsWorld>();
  engine::Scene& scene = driver.GetScene();
  auto& finish = scene.CreateObject("GameManager").AddComponent<Finish>();
  engine::GameObject& line = scene.CreateObject("Finish line");
  line.AddComponent<engine::BoxCollider>().SetIsTrigger(true);
  auto& trigger = line.AddComponent<TriggerEvent>();
  trigger.onEnter.AddBinding(finish, "Reached");
  engine::Transform& player = Mover(scene, "Player");
  engine::Transform& drink = Mover(scene, "Drink");
  for (int frame = 0; frame < 120; ++frame) {
    float z = -2.0f + 10.0f * static_cast<float>(frame) / 60.0f;
    if (frame >= 60) z = 8.0f - 10.0f * static_cast<float>(frame - 60) / 60.0f;  // and back through it
    player.SetPosition({0, 0, z});
    drink.SetPosition({0, 0, z});
    driver.Step(1.0f / 60.0f);
  }
  EXPECT_EQ(finish.reached, 1);
}

}  // namespace
