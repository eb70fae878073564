/*
 * Checks the haptics module through a backend that turns each call it receives into a line of
 * text, so a test can compare what came out with what was asked. The fixture registers the module
 * with a frame driver, whose steps supply the time that ends a continuous haptic. The log tests
 * build the module alone, with its default backend, and read the captured log instead.
 */
#include "engine/platform/haptics.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bench/support/alloc_counter.h"
#include "engine/core/log.h"
#include "engine/frame/frame_driver.h"

using engine::HapticKind;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

struct Recording final : engine::HapticsBackend {
  std::vector<std::string>* played;
  explicit Recording(std::vector<std::string>* p) : played(p) {}
  void Play(HapticKind kind) override { played->push_back(engine::HapticKindName(kind)); }
  void PlayContinuous(float i, float s, float d) override {
    played->push_back("continuous " + std::to_string(i) + " " + std::to_string(s) + " " + std::to_string(d));
  }
  void StopContinuous() override { played->push_back("stop"); }
};

class HapticsTest : public ::testing::Test {
 protected:
  // Declared before the driver so that it is destroyed after it: the backend keeps a bare pointer
  // to this list.
  std::vector<std::string> played;
  engine::FrameDriver driver;
  engine::Haptics& haptics = driver.AddModule<engine::Haptics>(std::make_unique<Recording>(&played));
};

TEST_F(HapticsTest, PresetsPlayWhileEnabledAndNonePlaysNothing) {
  haptics.Play(HapticKind::SoftImpact);
  haptics.Play(HapticKind::None);
  haptics.SetEnabled(false);
  haptics.Play(HapticKind::LightImpact);
  haptics.PlayContinuous(0.2f, 0.75f, 1.0f);
  EXPECT_THAT(played, ElementsAre("SoftImpact"));
}

TEST_F(HapticsTest, TheKindsKeepThePlatformsOrder) {
  const char* names[] = {"Selection",   "Success",     "Warning",     "Failure",    "LightImpact",
                         "MediumImpact", "HeavyImpact", "RigidImpact", "SoftImpact", "None"};
  // Pins the number behind each kind, 0 for Selection up to 9 for None, so a kind inserted in the
  // middle fails here.
  for (int i = 0; i < 10; ++i) EXPECT_STREQ(engine::HapticKindName(static_cast<HapticKind>(i)), names[i]);
}

TEST_F(HapticsTest, AContinuousHapticRunsForItsDurationInRealTimeOrUntilStopped) {
  haptics.PlayContinuous(2.0f, 0.75f, 1.0f);
  // The intensity of 2.0 reaches the backend as 1.0; the other two values pass unchanged.
  EXPECT_THAT(played, ElementsAre("continuous 1.000000 0.750000 1.000000"));
  // With scaled time stopped, only real time can end the haptic. Three steps of 0.25 s give 0.75 s
  // of the 1 s asked for, and the fourth reaches it exactly.
  driver.Clock().SetTimeScale(0.0f);
  driver.Run(3, 0.25f);
  EXPECT_TRUE(haptics.IsContinuousPlaying());
  driver.Step(0.25f);
  EXPECT_FALSE(haptics.IsContinuousPlaying());
  played.clear();
  haptics.StopContinuous();  // over already: nothing to stop
  haptics.PlayContinuous(0.5f, 0.5f, 5.0f);
  haptics.StopContinuous();
  EXPECT_EQ(played.back(), "stop");
  EXPECT_FALSE(haptics.IsContinuousPlaying());
}

TEST(HapticsLog, TheDesktopBackendLogsWhatItWouldPlay) {
  engine::LogCapture log;
  engine::Haptics haptics;
  haptics.Play(HapticKind::HeavyImpact);
  haptics.PlayContinuous(0.2f, 0.75f, 1.0f);
  EXPECT_EQ(log.Count("Haptics: HeavyImpact"), 1);
  EXPECT_EQ(log.Count("Haptics: continuous intensity 0.20 sharpness 0.75 for 1.00 s"), 1);
}

// The game shows information lines only when asked to; below the log's level the desktop
// backend builds no line, so a vibration in a frame costs no allocation.
TEST(HapticsLog, BelowTheLogsLevelTheDesktopBackendBuildsNoLine) {
  const engine::LogLevel before = engine::Log::MinimumLevel();
  engine::Log::SetMinimumLevel(engine::LogLevel::Warning);
  engine::LogCapture log;
  engine::Haptics haptics;
  std::size_t allocations = 0;
  {
    bench::AllocationScope scope;
    haptics.Play(HapticKind::MediumImpact);
    haptics.PlayContinuous(0.2f, 0.75f, 1.0f);
    haptics.StopContinuous();
    // Read before the checks below, whose own allocations must not count.
    allocations = scope.Count();
  }
  engine::Log::SetMinimumLevel(before);
  EXPECT_EQ(allocations, 0u);
  EXPECT_THAT(log.Entries(), IsEmpty());
}

}  // namespace
