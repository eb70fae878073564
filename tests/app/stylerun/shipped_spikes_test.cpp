// The shipped spikes against the shipped character's collider: the blades' trigger box must
// clear the character's capsule, which reaches a little below the track, when the blades are
// down, and meet it when they are up.
#include <gtest/gtest.h>

#include "engine/data/asset_database.h"
#include "engine/data/data_source.h"
#include "engine/data/template.h"
#include "engine/frame/frame_driver.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "game/runner/spikes.h"

namespace {

class ObstacleCounter : public engine::Component {
 public:
  int met = 0;
  void OnTriggerEnter(engine::Collider& other, engine::Collider& /*self*/) override {
    if (other.CompareTag("Obstacle")) ++met;
  }
};

TEST(ShippedSpikes, SunkBladesMissTheCharacterAndRaisedOnesMeetIt) {
  engine::DirectorySource source(STYLERUN_DATA_DIR);
  engine::AssetDatabase db;
  ASSERT_TRUE(db.Load(source).empty());
  engine::FrameDriver driver;
  driver.AddModule<engine::PhysicsWorld>();
  engine::Scene& scene = driver.GetScene();

  engine::GameObject& player = db.Find<engine::Template>("characters/player")->Instantiate(scene);
  const auto* shipped = player.GetComponentInChildren<engine::CapsuleCollider>();
  ASSERT_NE(shipped, nullptr);
  const engine::Vec3 center = shipped->Center();
  const float radius = shipped->Radius();
  const float height = shipped->Height();
  scene.DestroyImmediate(player);

  // A spike cycle's time of 0.25 holds the blades up, 1.75 holds them fully down.
  struct Case {
    float cycleTime;
    int met;
  } cases[] = {{0.25f, 1}, {1.75f, 0}};
  for (const Case& c : cases) {
    scene.Clear();
    engine::GameObject& spikesObject = db.Find<engine::Template>("props/spikes")->Instantiate(scene);
    Spikes* spikes = spikesObject.GetComponentInChildren<Spikes>();
    ASSERT_NE(spikes, nullptr);
    spikes->speed = 0;
    spikes->time = c.cycleTime;

    engine::GameObject& body = scene.CreateObject("Body");
    body.GetTransform().SetPosition({0, 0, -2});
    body.AddComponent<engine::Rigidbody>().SetIsKinematic(true);
    auto& capsule = body.AddComponent<engine::CapsuleCollider>();
    capsule.SetIsTrigger(true);
    capsule.SetCenter(center);
    capsule.SetRadius(radius);
    capsule.SetHeight(height);
    auto& counter = body.AddComponent<ObstacleCounter>();
    for (float z = -2; z <= 2; z += 0.1f) {
      body.GetTransform().SetPosition({0, 0, z});
      driver.Step(1.0f / 60.0f);
    }
    EXPECT_EQ(counter.met, c.met) << "spike cycle time " << c.cycleTime;
  }
}

}  // namespace
