// Helpers for the physics tests: a driver with a physics world, objects with colliders and
// bodies in one call, and a component that writes down every contact callback it hears.
#pragma once

#include <string>
#include <vector>

#include "engine/frame/frame_driver.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/scene/game_object.h"

namespace test {

// Lines such as "trigger runner", "enter ground", "stay ground", "exit ground".
class ContactLog : public engine::Component {
 public:
  std::vector<std::string> lines;
  std::vector<engine::Collision> collisions;
  std::vector<const engine::Collider*> triggerSelves;  // this object's side of each trigger entry

  void OnTriggerEnter(engine::Collider& other, engine::Collider& self) override {
    lines.push_back("trigger " + other.Name());
    triggerSelves.push_back(&self);
  }
  void OnCollisionEnter(const engine::Collision& c) override { Note("enter", c); }
  void OnCollisionStay(const engine::Collision& c) override { Note("stay", c); }
  void OnCollisionExit(const engine::Collision& c) override { Note("exit", c); }

  int Count(const std::string& line) const {
    int n = 0;
    for (const auto& l : lines) n += l == line;
    return n;
  }

 private:
  void Note(const char* what, const engine::Collision& c) {
    lines.push_back(std::string(what) + " " + (c.GetGameObject() ? c.GetGameObject()->Name() : "?"));
    collisions.push_back(c);
  }
};

class PhysicsTest : public ::testing::Test {
 protected:
  engine::FrameDriver driver;
  engine::PhysicsWorld& physics = driver.AddModule<engine::PhysicsWorld>();
  engine::Scene& scene = driver.GetScene();

  engine::GameObject& Object(const std::string& name, engine::Vec3 position, engine::Transform* parent = nullptr) {
    engine::GameObject& o = scene.CreateObject(name, parent);
    o.GetTransform().SetPosition(position);
    return o;
  }
  engine::BoxCollider& Box(engine::GameObject& o, engine::Vec3 size, bool trigger = false) {
    auto& box = o.AddComponent<engine::BoxCollider>();
    box.SetSize(size);
    box.SetIsTrigger(trigger);
    return box;
  }
  engine::Rigidbody& Body(engine::GameObject& o, bool kinematic = false, bool gravity = true) {
    auto& body = o.AddComponent<engine::Rigidbody>();
    body.SetIsKinematic(kinematic);
    body.SetUseGravity(gravity);
    return body;
  }
  ContactLog& Log(engine::GameObject& o) { return o.AddComponent<ContactLog>(); }
};

}  // namespace test
