// The runner tests' common ground: a frame driver with a physics world and the runner test
// data loaded (and checked) into an asset database.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/data/asset_database.h"
#include "engine/data/data_source.h"
#include "engine/data/template.h"
#include "engine/frame/frame_driver.h"
#include "engine/physics/physics_world.h"
#include "game/runner/fighting_style.h"
#include "game/shared/event_channel.h"
#include "runner_data.h"

namespace test {

class RunnerTest : public ::testing::Test {
 protected:
  static constexpr float FRAME = 0.02f;  // one fixed step a frame

  explicit RunnerTest(std::map<std::string, std::string> files = RunnerFiles()) : source(std::move(files)) {}

  void SetUp() override {
    db.Load(source);
    ASSERT_TRUE(db.Errors().empty()) << db.Errors()[0].Format();
  }

  FightingStyle* Style(const std::string& path) const { return db.Find<FightingStyle>(path); }
  // Places an instance of the template `file` at `at` and hands back its `T`.
  template <class T>
  T& Place(const std::string& file, engine::Vec3 at) {
    engine::GameObject& placed = db.Find<engine::Template>(file)->Instantiate(scene);
    placed.GetTransform().SetPosition(at);
    return *placed.GetComponent<T>();
  }
  // Writes down the path of every style raised on the channel, "none" for none.
  void RecordStyles(const std::string& channel, std::vector<std::string>& into) {
    db.Find<EventChannel<FightingStyle>>(channel)->AddListener(
        [&into](const engine::Ref<FightingStyle>& s) { into.push_back(s ? s->Path() : "none"); });
  }

  engine::MemorySource source;
  engine::AssetDatabase db;
  engine::FrameDriver driver;
  engine::PhysicsWorld& physics = driver.AddModule<engine::PhysicsWorld>();
  engine::Scene& scene = driver.GetScene();
};

}  // namespace test
