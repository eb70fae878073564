// Sound sets on an audio source behind the sound switch; haptic presets and the continuous
// haptic behind the haptics switch.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "bench/support/alloc_counter.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/frame/frame_driver.h"
#include "engine/platform/haptics.h"
#include "engine/scene/scene.h"
#include "game/interface/audio_behaviour.h"
#include "game/interface/sound_set.h"
#include "game/interface/vibration_behaviour.h"
#include "support/audio_files.h"

using ::testing::ElementsAre;
using Verdane::Managers::AudioBehaviour;
using Verdane::Managers::SoundSet;
using Verdane::Managers::VibrationBehaviour;

namespace {

class SoundTest : public ::testing::Test {
 protected:
  engine::AudioClip a, b, c;
  SoundSet set;
  SharedVariable<bool> audioOn;
  engine::FrameDriver driver;
  engine::AudioSystem& audio = driver.AddModule<engine::AudioSystem>();
  engine::GameObject& object = driver.GetScene().CreateObject("Sound");
  engine::AudioSource& source = object.AddComponent<engine::AudioSource>();
  AudioBehaviour& player = object.AddComponent<AudioBehaviour>();

  void SetUp() override {
    test::FillClip(a, 0.5f, 1.0f, 1);
    test::FillClip(b, 0.5f, 1.0f, 1);
    test::FillClip(c, 0.5f, 1.0f, 1);
    audioOn.SetValue(true);
    player.audioStatus = audioOn;
    player.audioSource = source;
    set.soundsElements = {a, b, c};
    set.volume = 0.5f;
  }
  std::size_t Voices() { return audio.Mixer().VoiceCount(); }
};

TEST_F(SoundTest, WithTheSwitchOffNothingPlaysWhateverTheSet) {
  audioOn.SetValue(false);
  // Both play modes are tried, since they take different paths to the source. The clip staying
  // null shows that the replacing mode stops before it assigns anything.
  for (bool oneShot : {false, true}) {
    set.isOnePlayShoot = oneShot;
    player.PlaySound(set);
  }
  EXPECT_EQ(Voices(), 0u);
  EXPECT_EQ(source.clip.Get(), nullptr);
}

TEST_F(SoundTest, OneShotsLayerWhileAReplacingSetRestartsTheSourceWithANewDraw) {
  set.isOnePlayShoot = true;
  player.PlaySound(set);
  player.PlaySound(set);
  EXPECT_EQ(Voices(), 2u) << "both one-shots sound together";
  EXPECT_EQ(source.clip.Get(), nullptr) << "a one-shot leaves the source's clip alone";
  // Ends the two one-shots, which would otherwise still be counted and make the later voice count
  // 3 instead of 1.
  source.Stop();

  set.isOnePlayShoot = false;
  player.PlaySound(set);
  player.PlaySound(set);
  EXPECT_EQ(Voices(), 1u) << "the second play replaced the first";
  EXPECT_TRUE(source.IsPlaying());
  EXPECT_THAT(source.clip.Get(), ::testing::AnyOf(&a, &b, &c));
  // The set's volume is copied to the source when it plays in replacing mode.
  EXPECT_FLOAT_EQ(source.volume, 0.5f);
}

TEST_F(SoundTest, DrawsComeFromTheScenesGeneratorAndCoverEveryClip) {
  // Replacing mode is used because it leaves the drawn clip on the source, where it can be read. A
  // one-shot would leave nothing to compare.
  set.isOnePlayShoot = false;
  auto draws = [&] {
    std::vector<const engine::AudioClip*> out;
    for (int i = 0; i < 60; ++i) {
      player.PlaySound(set);
      out.push_back(source.clip.Get());
    }
    return out;
  };
  driver.GetScene().Rng().Seed(7);
  std::vector<const engine::AudioClip*> first = draws();
  // Seeding again with the same number rewinds the scene's generator, so the second run of 60
  // draws must match the first in order, not only in content. The fixed seed also makes the check
  // that all three clips appear repeatable.
  driver.GetScene().Rng().Seed(7);
  EXPECT_EQ(draws(), first) << "a seed reproduces the sounds";
  EXPECT_EQ(std::set<const engine::AudioClip*>(first.begin(), first.end()).size(), 3u);
}

TEST_F(SoundTest, ASetOfOneClipAlwaysPlaysIt) {
  // With one entry there is no other clip to draw, so a repeat straight after itself must be
  // allowed.
  set.soundsElements = {b};
  for (int i = 0; i < 10; ++i) {
    player.PlaySound(set);
    EXPECT_EQ(source.clip.Get(), &b);
  }
}

TEST_F(SoundTest, ASetWithoutClipsOrNoSetPlaysNothing) {
  set.soundsElements.clear();
  player.PlaySound(set);
  // A null set is accepted and ignored, just like an empty one, so callers may pass an unassigned
  // reference.
  player.PlaySound(nullptr);
  EXPECT_EQ(Voices(), 0u);
}

// Writes each backend call to a list of strings owned by the test. The list is held by plain
// pointer and must outlive the backend, which is why the fixture below declares it ahead of the
// driver.
class RecordingHaptics final : public engine::HapticsBackend {
 public:
  std::vector<std::string>* journal;
  explicit RecordingHaptics(std::vector<std::string>& j) : journal(&j) {}
  void Play(engine::HapticKind kind) override { journal->push_back(engine::HapticKindName(kind)); }
  void PlayContinuous(float intensity, float sharpness, float duration) override {
    // std::to_string prints six decimals, so 0.2 is journalled as "0.200000". The expected strings
    // in the loop tests depend on that form.
    journal->push_back("loop " + std::to_string(intensity) + " " + std::to_string(sharpness) + " " +
                       std::to_string(duration));
  }
  void StopContinuous() override { journal->push_back("stop"); }
};

class VibrationTest : public ::testing::Test {
 protected:
  std::vector<std::string> played;
  SharedVariable<bool> vibrationOn;
  engine::FrameDriver driver;
  engine::Haptics& haptics = driver.AddModule<engine::Haptics>(std::make_unique<RecordingHaptics>(played));
  VibrationBehaviour& vibration = driver.GetScene().CreateObject("Haptics").AddComponent<VibrationBehaviour>();

  void SetUp() override {
    vibrationOn.SetValue(true);
    vibration.vibrationStatus = vibrationOn;
    // Runs the behaviour's first frame, in which it turns the haptics module on, before a test
    // asks for a vibration.
    driver.Step(0.1f);
  }
};

TEST_F(VibrationTest, EachPresetPlaysItsKindAndLogsIt) {
  using V = VibrationBehaviour;
  struct Case {
    std::function<void(V&)> call;
    const char* kind;
  } cases[] = {
      {[](V& v) { v.Selection(); }, "Selection"},
      {[](V& v) { v.Success(); }, "Success"},
      {[](V& v) { v.Warning(); }, "Warning"},
      {[](V& v) { v.Failure(); }, "Failure"},
      {[](V& v) { v.Light(); }, "LightImpact"},
      {[](V& v) { v.Medium(); }, "MediumImpact"},
      {[](V& v) { v.Heavy(); }, "HeavyImpact"},
      {[](V& v) { v.Rigid(); }, "RigidImpact"},
      {[](V& v) { v.Soft(); }, "SoftImpact"},
      {[](V& v) { v.Custom(engine::HapticKind::Warning); }, "Warning"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    played.clear();
    // A new capture for each case keeps the entry count at 1, as the journal is also cleared
    // between cases.
    engine::LogCapture log;
    c.call(vibration);
    EXPECT_THAT(played, ElementsAre(c.kind));
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].level, engine::LogLevel::Info);
    EXPECT_EQ(log.Entries()[0].message, std::string("Vibration ") + c.kind);
  }
}

TEST_F(VibrationTest, CustomNoneLogsButPlaysNothing) {
  engine::LogCapture log;
  // The log line is written before the kind matters, so None still appears there although the
  // backend gets no call.
  vibration.Custom(engine::HapticKind::None);
  EXPECT_EQ(log.Count("Vibration None"), 1);
  EXPECT_TRUE(played.empty());
}

// The switch guards the presets and Custom, including their log lines, but not the continuous
// haptic. Code that must respect the player's choice for a loop has to check the switch before it
// calls StartLoop.
TEST_F(VibrationTest, WithTheSwitchOffPresetsAreSilentButTheLoopStillRuns) {
  vibrationOn.SetValue(false);
  engine::LogCapture log;
  vibration.Light();
  vibration.Custom(engine::HapticKind::HeavyImpact);
  EXPECT_TRUE(played.empty());
  EXPECT_FALSE(log.Contains("Vibration"));
  vibration.StartLoop();
  EXPECT_THAT(played, ElementsAre("loop 0.200000 0.750000 1.000000"));
  EXPECT_TRUE(haptics.IsContinuousPlaying());
  vibration.StopLoop();
  EXPECT_THAT(played, ElementsAre("loop 0.200000 0.750000 1.000000", "stop"));
}

TEST_F(VibrationTest, ACustomLoopTakesItsOwnValues) {
  // The arguments go through unchanged in the order intensity, sharpness, duration, where
  // StartLoop uses fixed values of 0.2, 0.75 and 1.
  vibration.CustomLoop(0.9f, 0.1f, 2.5f);
  EXPECT_THAT(played, ElementsAre("loop 0.900000 0.100000 2.500000"));
}

// Plays without keeping a journal, so a count of allocations sees only the vibration's own.
class CountingHaptics final : public engine::HapticsBackend {
 public:
  int* plays;
  explicit CountingHaptics(int& p) : plays(&p) {}
  void Play(engine::HapticKind) override { ++*plays; }
  void PlayContinuous(float, float, float) override {}
  void StopContinuous() override {}
};

// "Vibration <kind>" is an information line; with the log at warnings, as the game runs
// without --verbose, a vibration in a frame of play builds no line and allocates nothing.
TEST(VibrationLog, BelowTheLogsLevelAVibrationPlaysAndAllocatesNothing) {
  int plays = 0;
  SharedVariable<bool> vibrationOn;
  vibrationOn.SetValue(true);
  engine::FrameDriver driver;
  driver.AddModule<engine::Haptics>(std::make_unique<CountingHaptics>(plays));
  auto& vibration = driver.GetScene().CreateObject("Haptics").AddComponent<VibrationBehaviour>();
  vibration.vibrationStatus = vibrationOn;
  driver.Step(0.1f);
  // The minimum level is shared by the whole process, so it is saved here and put back before the
  // checks; later tests that expect information lines rely on it.
  const engine::LogLevel before = engine::Log::MinimumLevel();
  engine::Log::SetMinimumLevel(engine::LogLevel::Warning);
  engine::LogCapture log;
  std::size_t allocations = 0;
  {
    // Opened after the frame and the log capture are set up, so that their allocations are not
    // counted. The count is read before the scope closes.
    bench::AllocationScope scope;
    vibration.Selection();
    vibration.Medium();
    vibration.Custom(engine::HapticKind::RigidImpact);
    allocations = scope.Count();
  }
  engine::Log::SetMinimumLevel(before);
  // Three plays show that the calls did their work, so the zero allocations do not come from
  // presets that were skipped.
  EXPECT_EQ(plays, 3);
  EXPECT_EQ(allocations, 0u);
  EXPECT_TRUE(log.Entries().empty());
}

TEST(VibrationStart, TheFirstFrameSwitchesTheGlobalEnableOn) {
  engine::FrameDriver driver;
  auto& haptics = driver.AddModule<engine::Haptics>();
  haptics.SetEnabled(false);
  driver.GetScene().CreateObject("Haptics").AddComponent<VibrationBehaviour>();
  // Adding the component changes nothing by itself. The module is switched on only when the first
  // frame runs, and that overrides an earlier SetEnabled(false).
  EXPECT_FALSE(haptics.Enabled());
  driver.Step(0.1f);
  EXPECT_TRUE(haptics.Enabled());
}

}  // namespace
