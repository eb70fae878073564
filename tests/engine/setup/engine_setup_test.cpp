/*
 * Adds the engine's modules to a frame driver in one call and checks that several can be found as
 * services, that the preferences use the given file, and that touch input can tell points on the
 * interface from points beside it.
 */
#include <gtest/gtest.h>

#include "engine/setup/engine_setup.h"
#include "engine/frame/frame_driver.h"
#include "engine/input/touch_input.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/preferences.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/interface_system.h"
#include "engine/ui/rect_transform.h"
#include "support/temp_folder.h"

namespace {

TEST(EngineSetupTest, EveryModuleIsThereAndTouchesOnTheInterfaceAreKnown) {
  test::TempFolder dir;
  engine::FrameDriver driver;
  engine::EngineSetup setup;
  // Both files go into a temporary folder, so the test leaves real preferences and logs alone.
  setup.preferencesFile = dir / "prefs.json";
  setup.analytics.eventLog = dir / "events.jsonl";
  setup.jobWorkers = 0;
  engine::AddEngineModules(driver, std::move(setup));
  engine::Services& services = driver.GetServices();
  EXPECT_NE(services.Find<engine::PhysicsWorld>(), nullptr);
  EXPECT_NE(services.Find<engine::Tweens>(), nullptr);
  EXPECT_EQ(services.Get<engine::Preferences>().File(), dir / "prefs.json");

  // A full-screen image: every point is on the interface.
  engine::GameObject& canvas = driver.GetScene().CreateObject("Canvas");
  canvas.AddComponent<engine::RectTransform>();
  canvas.AddComponent<engine::Canvas>();
  engine::GameObject& panel = driver.GetScene().CreateObject("Panel", &canvas.GetTransform());
  auto& rect = panel.AddComponent<engine::RectTransform>();
  rect.anchorMin = {0, 0};
  // With no extra size, these anchors span the full width and the lower half of the canvas.
  rect.anchorMax = {1, 0.5f};
  rect.sizeDelta = {0, 0};
  panel.AddComponent<engine::Image>();
  driver.Step(0.02f);
  auto& input = services.Get<engine::TouchInput>();
  EXPECT_TRUE(input.IsPointerOverInterface({540, 200}));
  // y counts from the bottom: 200 falls within the image and 1500 lies above it.
  EXPECT_FALSE(input.IsPointerOverInterface({540, 1500}));
}

}  // namespace
