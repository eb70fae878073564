// A small level, from the data files next to this test, played through the whole frame
// driver with scripted touches: the boot scene asks for the stored level, the loader builds
// it, the runner starts at the first touch and is steered through a door, a drink, an
// obstacle, two enemies and a turn to a finish line wired in data to the win.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/math_util.h"
#include "engine/data/asset_database.h"
#include "engine/data/data_source.h"
#include "engine/data/template.h"
#include "engine/setup/engine_setup.h"
#include "engine/frame/frame_driver.h"
#include "engine/input/scripted_touch_source.h"
#include "engine/input/touch_input.h"
#include "engine/platform/preferences.h"
#include "game/runner/character.h"
#include "game/runner/fighting_style.h"
#include "game/runner/runner_controller.h"
#include "game/shared/event_channel.h"
#include "game/shared/shared_variable.h"
#include "support/temp_folder.h"

namespace {

constexpr float FRAME = 0.02f;
constexpr float LANE = -0.75f;  // where the level's door, drink, obstacle and enemies stand

class SmallLevelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::EngineSetup setup;
    setup.preferencesFile = folder.Path() / "preferences.json";
    setup.analytics.eventLog = folder.Path() / "analytics.jsonl";
    setup.jobWorkers = 0;
    engine::AddEngineModules(driver, std::move(setup));
    input = &driver.GetServices().Get<engine::TouchInput>();
    script = &input->AddSource<engine::ScriptedTouchSource>();
    for (const engine::DataError& e : db.Load(source)) ADD_FAILURE() << e.Format();
    for (const char* channel : {"channels/OnGameplayStart", "channels/OnLevelWin", "channels/OnLevelFail"}) {
      db.Find<EventChannel<>>(channel)->AddListener([this, channel] { heard.push_back(channel); });
    }
    // The win wiring moves on to the next level at once, so where the runner won is taken
    // while the old level still stands.
    db.Find<EventChannel<>>("channels/OnLevelWin")->AddListener([this] {
      headingAtWin = Runner()->targetPoint->Forward();
      bodyAtWin = BodyPosition();
    });
    db.Find<engine::Template>("scenes/boot")->Instantiate(driver.GetScene());
  }

  RunnerController* Runner() { return driver.GetScene().FindObjectOfType<RunnerController>(); }
  Character* Body() { return driver.GetScene().FindObjectOfType<Character>(); }
  float Energy() { return db.Find<SharedVariable<float>>("vars/energy")->GetValue(); }
  const FightingStyle* Style() { return db.Find<SharedVariable<FightingStyle>>("vars/characterStyle")->GetValue().Get(); }
  engine::Vec3 BodyPosition() { return Body()->GetTransform().Position(); }

  // One frame, with the finger dragged so the runner's side target heads for `lane`.
  void SteerFrame(float lane) {
    float width = static_cast<float>(input->ScreenWidth());
    float needed = lane - Runner()->TargetSidePos().x;
    // The runner reads a finger at two screen widths per second as its full side speed.
    float fullStep = Runner()->sideSpeed.GetValue() * FRAME;
    float n = engine::Clamp(needed / fullStep, -1.0f, 1.0f);
    finger.x += n * 2.0f * width * FRAME;
    script->Move(0, finger);
    driver.Step(FRAME);
  }

  // Steers until the body is past `z` along the track's first stretch; false after `limit` s.
  bool RunPast(float z, float limit = 5.0f) {
    for (float t = 0.0f; t < limit; t += FRAME) {
      if (BodyPosition().z > z) return true;
      SteerFrame(LANE);
    }
    return false;
  }

  test::TempFolder folder;
  engine::DirectorySource source{SMALL_LEVEL_DATA};
  engine::AssetDatabase db;  // outlives the driver's scene, which refers to its assets
  engine::FrameDriver driver;
  engine::TouchInput* input = nullptr;
  engine::ScriptedTouchSource* script = nullptr;
  engine::Vec2 finger;
  std::vector<std::string> heard;
  engine::Vec3 headingAtWin;
  engine::Vec3 bodyAtWin;
};

TEST_F(SmallLevelTest, PlaysFromTheFirstTouchToTheWinAndStoresTheNextLevel) {
  for (int frame = 0; frame < 10; ++frame) driver.Step(FRAME);
  ASSERT_EQ(heard, std::vector<std::string>{"channels/OnGameplayStart"}) << "the loader never built the level";
  ASSERT_NE(Runner(), nullptr);
  EXPECT_EQ(Energy(), 50.0f);
  EXPECT_EQ(Style(), nullptr);

  // Waiting for the player: a second without a touch goes nowhere.
  engine::Vec3 waiting = BodyPosition();
  for (int frame = 0; frame < 50; ++frame) driver.Step(FRAME);
  EXPECT_NEAR(BodyPosition().z, waiting.z, 1e-4f);
  EXPECT_EQ(Runner()->CurrentPhase(), RunnerController::Phase::Ready);

  finger = {input->ScreenWidth() * 0.5f, input->ScreenHeight() * 0.5f};
  script->Down(0, finger);
  driver.Step(FRAME);
  EXPECT_EQ(Runner()->CurrentPhase(), RunnerController::Phase::Run);

  struct Stop {
    const char* passing;
    float z;
    float energy;
  };
  // Both doors' volumes lie side by side; the ray picks the one in the character's lane.
  ASSERT_TRUE(RunPast(5.5f)) << "never reached the doors";
  EXPECT_NEAR(BodyPosition().x, LANE, 0.05f) << "the drag did not steer the runner into its lane";
  EXPECT_EQ(Style(), db.Find<FightingStyle>("styles/karate"));
  const Stop stops[] = {
      {"the drink (+5)", 8.5f, 55.0f},
      {"the obstacle (-10)", 11.5f, 45.0f},
      {"the enemy of the character's style (-2)", 14.5f, 43.0f},
      {"the enemy of another style (-8)", 17.5f, 35.0f},
  };
  for (const Stop& stop : stops) {
    ASSERT_TRUE(RunPast(stop.z)) << "never got past " << stop.passing;
    EXPECT_EQ(Energy(), stop.energy) << "after " << stop.passing;
  }

  // The turn piece at 20 hands the runner a quarter circle to the left; the finish line
  // stands 5 along the new heading.
  bool won = false;
  for (float t = 0.0f; t < 10.0f && !won; t += FRAME) {
    SteerFrame(LANE);
    won = heard.size() > 1;
  }
  ASSERT_TRUE(won) << "the finish line never raised the win";
  EXPECT_EQ(heard.back(), "channels/OnLevelWin");
  EXPECT_NEAR(headingAtWin.x, -1.0f, 1e-3f);
  EXPECT_NEAR(headingAtWin.z, 0.0f, 1e-3f);
  EXPECT_LT(bodyAtWin.x, -5.0f);

  // The win wiring counts the level played and asks for the next, which the save manager
  // settles and stores before the loader builds it.
  engine::Preferences& prefs = driver.GetServices().Get<engine::Preferences>();
  EXPECT_EQ(prefs.GetInt("LevelIndex", -1), 1);
  EXPECT_EQ(prefs.GetInt("LevelIndexPlayed", -1), 2);
  for (int frame = 0; frame < 10; ++frame) driver.Step(FRAME);
  EXPECT_EQ(heard.back(), "channels/OnGameplayStart") << "the next level never started";
}

}  // namespace
