// The camera shakes and the blend watch: the shaker's gain envelopes, its self-disabling, the
// transform shake's completion of a running shake, the blend edges, the game clock, and the
// three components as level data bound to a channel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/camera/camera.h"
#include "engine/camera/camera_brain.h"
#include "engine/camera/camera_noise.h"
#include "engine/camera/camera_system.h"
#include "engine/camera/virtual_camera.h"
#include "engine/data/asset_database.h"
#include "engine/data/data_source.h"
#include "engine/data/template.h"
#include "engine/frame/frame_driver.h"
#include "engine/scene/transform.h"
#include "engine/tween/tweens.h"
#include "game/challenges/camera_shake.h"
#include "game/challenges/check_for_camera_blending.h"
#include "game/challenges/virtual_camera_shaker.h"
#include "game/shared/event_channel.h"
#include "support/data_errors.h"

using engine::Ease;
using engine::Vec3;

namespace {

// --- VirtualCameraShaker ---------------------------------------------------------------

class VirtualCameraShakerTest : public ::testing::Test {
 protected:
  // The driver comes first because the other members are made from it. The shaker is added last,
  // since it disables itself when its object has no virtual camera or noise yet.
  engine::FrameDriver driver;
  engine::Tweens& tweens = driver.AddModule<engine::Tweens>();
  engine::GameObject& cameraObject = driver.GetScene().CreateObject("challenge camera");
  engine::VirtualCamera& camera = cameraObject.AddComponent<engine::VirtualCamera>();
  engine::CameraNoise& noise = cameraObject.AddComponent<engine::CameraNoise>();
  VirtualCameraShaker& shaker = cameraObject.AddComponent<VirtualCameraShaker>();

  // The tests measure the gain from a rest of zero.
  VirtualCameraShakerTest() { noise.amplitudeGain = 0.0f; }
};

// One shake and the curve it should draw. A full shake peaks at shakeIntensity after half of
// shakeDuration; a light one has half the peak and half the time. With intensity 3 and duration 2
// that is 3 at 1 s against 1.5 at 0.5 s.
struct EnvelopeCase {
  const char* name;
  bool light;
  float shakeIntensity;  // 0: the new component's tuning
  float shakeDuration;
  float peak;
  float peakAt;  // seconds; the shake is back at 0 after twice this
};

class ShakeEnvelopeTest : public VirtualCameraShakerTest, public ::testing::WithParamInterface<EnvelopeCase> {};

TEST_P(ShakeEnvelopeTest, RisesToItsPeakAndBackToRestWithTheDefaultEase) {
  const EnvelopeCase& c = GetParam();
  if (c.shakeIntensity > 0.0f) {
    shaker.shakeIntensity = c.shakeIntensity;
    shaker.shakeDuration = c.shakeDuration;
  }
  noise.frequencyGain = 3.0f;
  if (c.light) {
    shaker.ShakeLight();
  } else {
    shaker.Shake();
  }
  // Four steps of half the rise time land halfway up, on the peak, halfway down and at rest. For
  // the default full shake those are 0.125, 0.25, 0.375 and 0.5 s.
  const float dt = c.peakAt / 2.0f;
  // Taken from the engine's own default ease, so the expected values follow if that default
  // changes. The way down runs the same ease from the peak to zero, which is why it is at 1 -
  // halfway there.
  const float halfway = engine::Evaluate(engine::DEFAULT_EASE, 0.5f);
  driver.Step(dt);
  EXPECT_NEAR(noise.amplitudeGain, c.peak * halfway, 1e-5f);
  driver.Step(dt);
  EXPECT_NEAR(noise.amplitudeGain, c.peak, 1e-5f);
  driver.Step(dt);
  EXPECT_NEAR(noise.amplitudeGain, c.peak * (1.0f - halfway), 1e-5f);
  driver.Step(dt);
  EXPECT_NEAR(noise.amplitudeGain, 0.0f, 1e-6f);
  EXPECT_EQ(tweens.ActiveCount(), 0u);
  // Steps past the end show that nothing writes the gain any more; the frequency gain must have
  // stayed untouched throughout.
  driver.Run(4, dt);
  EXPECT_EQ(noise.amplitudeGain, 0.0f);
  EXPECT_EQ(noise.frequencyGain, 3.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Shakes, ShakeEnvelopeTest,
    ::testing::Values(EnvelopeCase{"Full", false, 0.0f, 0.0f, 1.0f, 0.25f},
                      EnvelopeCase{"Light", true, 0.0f, 0.0f, 0.5f, 0.125f},
                      EnvelopeCase{"FullTuned", false, 3.0f, 2.0f, 3.0f, 1.0f},
                      EnvelopeCase{"LightTuned", true, 3.0f, 2.0f, 1.5f, 0.5f}),
    [](const auto& param) { return std::string(param.param.name); });

// The full shake runs from 0 to 0.5 s and the light one from 0.125 to 0.375 s, so both are alive
// at 0.25 s. The light one starts while the gain is already above zero, and must not take that
// value for the rest to return to.
TEST_F(VirtualCameraShakerTest, OverlappingShakesBothRunAndTheGainEndsAtRest) {
  shaker.Shake();
  driver.Step(0.125f);
  shaker.ShakeLight();
  EXPECT_EQ(tweens.ActiveCount(), 2u);
  driver.Step(0.125f);
  EXPECT_EQ(tweens.ActiveCount(), 2u);
  driver.Run(3, 0.125f);
  EXPECT_EQ(tweens.ActiveCount(), 0u);
  EXPECT_NEAR(noise.amplitudeGain, 0.0f, 1e-6f);
}

TEST_F(VirtualCameraShakerTest, AShakeOfANoiseDestroyedOnTheWayStopsWithoutWriting) {
  shaker.Shake();
  driver.Step(0.125f);
  // The tween is still running here and would write to the noise on the next step. From now on the
  // noise reference is dead, so only the number of tweens can be checked.
  cameraObject.GetScene().DestroyImmediate(noise);
  driver.Run(4, 0.125f);
  EXPECT_EQ(tweens.ActiveCount(), 0u);
}

// withCamera tells which part is absent: true leaves out only the noise, false leaves out the
// virtual camera as well.
struct MissingCase {
  const char* name;
  bool withCamera;
};

class ShakerWithoutNoiseTest : public ::testing::TestWithParam<MissingCase> {};

TEST_P(ShakerWithoutNoiseTest, DisablesItselfAndShakesNothingUntilEnabledWithANoise) {
  engine::FrameDriver driver;
  engine::Tweens& tweens = driver.AddModule<engine::Tweens>();
  engine::GameObject& object = driver.GetScene().CreateObject("camera");
  if (GetParam().withCamera) object.AddComponent<engine::VirtualCamera>();
  auto& shaker = object.AddComponent<VirtualCameraShaker>();
  // Checked before any step: the shaker has looked for its parts and given up by the time
  // AddComponent returns.
  EXPECT_FALSE(shaker.Enabled());
  shaker.Shake();
  shaker.ShakeLight();
  EXPECT_EQ(tweens.ActiveCount(), 0u);

  if (!GetParam().withCamera) object.AddComponent<engine::VirtualCamera>();
  auto& noise = object.AddComponent<engine::CameraNoise>();
  noise.amplitudeGain = 0.0f;
  // Adding the missing parts is not relied on to wake the shaker; enabling it is what makes it
  // look for them again.
  shaker.SetEnabled(true);
  EXPECT_TRUE(shaker.Enabled());
  shaker.Shake();
  // A quarter of a second is the peak of a full shake with the default tuning, where the gain is
  // 1.
  driver.Step(0.25f);
  EXPECT_NEAR(noise.amplitudeGain, 1.0f, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Missing, ShakerWithoutNoiseTest,
                         ::testing::Values(MissingCase{"NoVirtualCamera", false}, MissingCase{"NoNoise", true}),
                         [](const auto& param) { return std::string(param.param.name); });

// --- CameraShake ---------------------------------------------------------------------

class CameraShakeTest : public ::testing::Test {
 protected:
  // Away from the origin and different on each axis, so a shake that came to rest at zero instead
  // of at its starting place would be caught.
  static constexpr Vec3 REST{1, 2, 3};

  engine::FrameDriver driver;
  engine::Tweens& tweens = driver.AddModule<engine::Tweens>();
  engine::Transform& transform = driver.GetScene().CreateObject("main camera").GetTransform();
  CameraShake& shake = transform.GetGameObject().AddComponent<CameraShake>();

  // The tuning is fixed here rather than left to the component's defaults, because the tests below
  // count on a shake of 1 s made of twenty moves.
  CameraShakeTest() {
    transform.SetLocalPosition(REST);
    shake.shakeDuration = 1.0f;
    shake.shakeEase = Ease::Linear;
    shake.shakeStrenght = {0.4f, 0.4f, 0.4f};
    shake.vibrato = 20;
    shake.randomness = 90.0f;
  }
  float Offset() const { return (transform.LocalPosition() - REST).Length(); }
};

TEST_F(CameraShakeTest, ASecondShakeCompletesTheFirstAndEveryOtherTweenOfTheTransformSilently) {
  float value = 0.0f;
  int completions = 0;
  // A tween that has nothing to do with shaking, but has the transform as its target. It would
  // need 5 s by itself, so finding the value at 1 after 0.1 s means that Shake completed it, and
  // the count of zero means that its callback was skipped.
  tweens.To([&value] { return value; }, [&value](float v) { value = v; }, 1.0f, 5.0f)
      .SetTarget(transform)
      .OnComplete([&completions] { ++completions; });
  driver.Step(0.1f);
  shake.Shake();
  EXPECT_EQ(value, 1.0f);
  EXPECT_EQ(completions, 0);
  driver.Run(3, 0.1f);
  // Without a real offset at this point, the return to rest checked next would prove nothing.
  ASSERT_GT(Offset(), 0.05f);

  // Completing the running shake puts the transform back at rest before the new one starts.
  // Otherwise the second shake would take a displaced position as its resting place and leave the
  // camera there.
  shake.Shake();
  EXPECT_EQ(transform.LocalPosition(), REST);
  EXPECT_EQ(tweens.ActiveCount(), 1u);
  driver.Step(0.1f);
  EXPECT_GT(Offset(), 0.05f);
  driver.Run(10, 0.1f);
  EXPECT_EQ(tweens.ActiveCount(), 0u);
  EXPECT_EQ(transform.LocalPosition(), REST);
}

TEST_F(CameraShakeTest, TwoShakesInOneFrameStillShakeAboutTheRestingPlace) {
  shake.Shake();
  shake.Shake();
  EXPECT_EQ(transform.LocalPosition(), REST);
  EXPECT_EQ(tweens.ActiveCount(), 1u);
  // Eleven steps make 1.1 s, one step more than the shake lasts, so rounding in the summed times
  // cannot leave it unfinished.
  driver.Run(11, 0.1f);
  EXPECT_EQ(tweens.ActiveCount(), 0u);
  EXPECT_EQ(transform.LocalPosition(), REST);
}

// Moves smaller than half a unit would all snap to nothing; with fade-out the last moves are
// far smaller than the first. Each move is 0.05 s and reaches strength × (1 - move / 20).
TEST_F(CameraShakeTest, TheShakeIsUnsnappedFadesOutAndStaysWithinItsStrength) {
  shake.Shake();
  float early = 0.0f;
  float late = 0.0f;
  // Each frame is as long as one move, so the samples fall at the ends of the moves, where the
  // offset is largest. The limit is checked per axis, because the strength is given per axis and
  // the length of the whole offset may exceed 0.4.
  for (int frame = 1; frame <= 20; ++frame) {
    driver.Step(0.05f);
    Vec3 offset = transform.LocalPosition() - REST;
    for (float axis : {offset.x, offset.y, offset.z}) EXPECT_LE(std::abs(axis), 0.4f + 1e-5f);
    if (frame <= 5) early = std::max(early, offset.Length());
    if (frame >= 15 && frame < 20) late = std::max(late, offset.Length());
  }
  EXPECT_GT(early, 0.3f);
  EXPECT_LT(late, 0.15f);
  // Twenty float steps of 0.05 may add up to slightly less than 1 s; one more makes sure that the
  // shake is over.
  driver.Step(0.05f);
  EXPECT_EQ(tweens.ActiveCount(), 0u);
  EXPECT_EQ(transform.LocalPosition(), REST);
}

TEST_F(CameraShakeTest, TheShakeFollowsItsEase) {
  shake.shakeEase = Ease::InExpo;  // hardly under way after its first twentieth
  shake.Shake();
  driver.Step(0.05f);
  float eased = Offset();
  shake.shakeEase = Ease::Linear;
  // This completes the eased shake first, so both offsets are measured from rest after one step of
  // the same length. At a twentieth of its time InExpo has covered about 2^-9.5 of the way,
  // roughly 0.0014, while Linear has finished its first move.
  shake.Shake();
  driver.Step(0.05f);
  EXPECT_LT(eased, 0.05f);
  EXPECT_GT(Offset(), 0.3f);
}

// --- The game clock ------------------------------------------------------------------

TEST(CameraShakesOnTheGameClockTest, BothShakesSlowWithTheTimeScale) {
  engine::FrameDriver driver;
  engine::Tweens& tweens = driver.AddModule<engine::Tweens>();
  engine::GameObject& camera = driver.GetScene().CreateObject("camera");
  camera.AddComponent<engine::VirtualCamera>();
  auto& noise = camera.AddComponent<engine::CameraNoise>();
  noise.amplitudeGain = 0.0f;
  auto& shaker = camera.AddComponent<VirtualCameraShaker>();
  auto& shake = driver.GetScene().CreateObject("main camera").AddComponent<CameraShake>();
  shake.shakeDuration = 0.5f;
  shake.shakeStrenght = {1, 1, 1};
  shake.vibrato = 10;

  // At half speed each step of 0.25 s advances the game by 0.125 s. Two steps bring the shaker to
  // its peak, and two more end both shakes, as each lasts 0.5 s of game time.
  driver.Clock().SetTimeScale(0.5f);
  shaker.Shake();
  shake.Shake();
  driver.Run(2, 0.25f);  // 0.25 s of game time
  EXPECT_NEAR(noise.amplitudeGain, 1.0f, 1e-5f);
  EXPECT_EQ(tweens.ActiveCount(), 2u);
  driver.Run(2, 0.25f);
  EXPECT_NEAR(noise.amplitudeGain, 0.0f, 1e-6f);
  EXPECT_EQ(tweens.ActiveCount(), 0u);

  // With the clock stopped the new shake never gets past its start, however many frames run.
  driver.Clock().SetTimeScale(0.0f);
  shaker.Shake();
  driver.Run(4, 0.25f);
  EXPECT_EQ(noise.amplitudeGain, 0.0f);
}

// --- CheckForCameraBlending ------------------------------------------------------------

class CheckForCameraBlendingTest : public ::testing::Test {
 protected:
  engine::FrameDriver driver;
  engine::CameraSystem& system = driver.AddModule<engine::CameraSystem>();
  engine::GameObject& brainObject = driver.GetScene().CreateObject("main camera");
  engine::CameraBrain& brain = brainObject.AddComponent<engine::CameraBrain>();
  CheckForCameraBlending& watch = brainObject.AddComponent<CheckForCameraBlending>();

  // Number of the frame being run, which the listeners note down.
  int frame = 0;
  std::vector<int> brainBlending;  // frames after whose camera step the brain was blending
  std::vector<int> started;
  std::vector<int> finished;
  // The two listener lists are static and outlive the fixture, while the listeners capture it. The
  // ids are kept so that TearDown can take them out, or a later test would call into a destroyed
  // object.
  engine::ListenerList<>::Id startedId = 0;
  engine::ListenerList<>::Id finishedId = 0;

  CheckForCameraBlendingTest() {
    brainObject.AddComponent<engine::Camera>();
    brain.defaultBlend = 1.0f;
  }
  void SetUp() override {
    startedId = CheckForCameraBlending::OnCameraBlendStarted.Add([this] { started.push_back(frame); });
    finishedId = CheckForCameraBlending::OnCameraBlendFinished.Add([this] { finished.push_back(frame); });
  }
  void TearDown() override {
    CheckForCameraBlending::OnCameraBlendStarted.Remove(startedId);
    CheckForCameraBlending::OnCameraBlendFinished.Remove(finishedId);
  }
  engine::VirtualCamera& MakeVirtual(const char* name, int priority) {
    auto& v = driver.GetScene().CreateObject(name).AddComponent<engine::VirtualCamera>();
    v.priority = priority;
    return v;
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) {
      // Counted up before the step, so that a call made during the step is noted under the same
      // number as the brain's state after it.
      ++frame;
      driver.Step(0.25f);
      if (brain.IsBlending()) brainBlending.push_back(frame);
    }
  }
};

// The brain blends after Update, so the watch, sampling in Update, sees a blend's first and
// first-still frames one frame after the brain's camera step.
TEST_F(CheckForCameraBlendingTest, EachBlendGivesOneStartedAndOneFinishedCallAtItsEdges) {
  MakeVirtual("level", 10);
  engine::VirtualCamera& challenge = MakeVirtual("challenge", 9);
  // The first camera has to be live before the priorities change, or there would be nothing to
  // blend from. A blend of 1 s takes about four frames of 0.25 s, so eight are enough for it to
  // finish and be reported.
  Frames(2);
  challenge.SetPriority(11);
  Frames(8);
  challenge.SetPriority(9);  // handed back
  Frames(8);

  ASSERT_FALSE(brainBlending.empty());
  std::vector<int> expectedStarted;
  std::vector<int> expectedFinished;
  // Splits the blending frames into runs of consecutive numbers. For a run 3, 4, 5 the watch sees
  // the start in frame 4; the brain is first still after frame 6, which the watch sees in frame 7,
  // hence last + 2.
  for (std::size_t i = 0; i < brainBlending.size(); ++i) {
    if (i == 0 || brainBlending[i - 1] != brainBlending[i] - 1) expectedStarted.push_back(brainBlending[i] + 1);
    if (i + 1 == brainBlending.size() || brainBlending[i + 1] != brainBlending[i] + 1) {
      expectedFinished.push_back(brainBlending[i] + 2);
    }
  }
  // Makes sure that both switches really blended, one each way, so the comparisons below cannot
  // pass on empty or merged runs.
  EXPECT_EQ(expectedStarted.size(), 2u);
  EXPECT_EQ(started, expectedStarted);
  EXPECT_EQ(finished, expectedFinished);
}

// Two ways to show a camera without a blend: the first camera to go live, even with a blend time
// set, and a switch with a blend time of zero.
struct NoBlendCase {
  const char* name;
  float blend;
  bool switchCameras;
};

class CheckForCameraBlendingWithoutBlendTest : public CheckForCameraBlendingTest,
                                               public ::testing::WithParamInterface<NoBlendCase> {};

TEST_P(CheckForCameraBlendingWithoutBlendTest, CallsNothing) {
  brain.defaultBlend = GetParam().blend;
  MakeVirtual("level", 10);
  engine::VirtualCamera& challenge = MakeVirtual("challenge", 9);
  Frames(3);
  if (GetParam().switchCameras) challenge.SetPriority(11);
  Frames(6);
  EXPECT_TRUE(brainBlending.empty());
  EXPECT_TRUE(started.empty());
  EXPECT_TRUE(finished.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, CheckForCameraBlendingWithoutBlendTest,
                         ::testing::Values(NoBlendCase{"FirstCameraIsACut", 1.0f, false},
                                           NoBlendCase{"ZeroBlendCuts", 0.0f, true}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(CheckForCameraBlendingTest, ARemovedSubscriberHearsNoMore) {
  MakeVirtual("level", 10);
  engine::VirtualCamera& challenge = MakeVirtual("challenge", 9);
  Frames(2);
  // Only the finished listener goes; the started one stays to prove that a blend did take place.
  // TearDown removes the same id once more.
  CheckForCameraBlending::OnCameraBlendFinished.Remove(finishedId);
  challenge.SetPriority(11);
  Frames(8);
  EXPECT_EQ(started.size(), 1u);
  EXPECT_TRUE(finished.empty());
}

// --- As level data ---------------------------------------------------------------------

TEST(CameraShakeDataTest, TheFieldsLoadAndTheShakesAnswerAChannel) {
  // A small rig in which one channel answers with both shakes. The listener on the root names its
  // targets by object and component, and the operations are the components' own methods.
  engine::MemorySource source{{
      {"channels/onHit.json", R"({"type": "EventChannel"})"},
      {"cameras/rig.json", R"({"type": "Template", "root": {"name": "Rig",
        "components": [{"type": "EventChannelListener", "channel": "channels/onHit", "response": [
          {"object": "Challenge camera", "component": "VirtualCameraShaker", "operation": "ShakeLight"},
          {"object": "Camera arm", "component": "CameraShake", "operation": "Shake"}]}],
        "children": [
          {"name": "Challenge camera", "components": [{"type": "VirtualCamera"},
            {"type": "CameraNoise", "amplitudeGain": 0},
            {"type": "VirtualCameraShaker", "shakeIntensity": 2, "shakeDuration": 1}]},
          {"name": "Main camera", "components": [{"type": "Camera"}, {"type": "CameraBrain"},
            {"type": "CheckForCameraBlending"}]},
          {"name": "Camera arm", "position": [0, 5, 0], "components": [{"type": "CameraShake", "shakeDuration": 0.5, "shakeEase": "InOutSine", "shakeStrenght": [0, 0.4, 0],
             "vibrato": 12, "randomness": 45}]}]}})"},
  }};
  // Declared before the driver, so it is destroyed after it and the loaded channel outlives the
  // scene whose listener refers to it.
  engine::AssetDatabase db;
  db.Load(source);
  ASSERT_TRUE(db.Errors().empty()) << test::ErrorLines(db.Errors());

  engine::FrameDriver driver;
  engine::Tweens& tweens = driver.AddModule<engine::Tweens>();
  engine::GameObject& rig = db.Find<engine::Template>("cameras/rig")->Instantiate(driver.GetScene());
  engine::Transform& arm = *rig.GetTransform().Find("Camera arm");
  auto* shake = arm.GetGameObject().GetComponent<CameraShake>();
  EXPECT_EQ(shake->shakeDuration, 0.5f);
  EXPECT_EQ(shake->shakeEase, Ease::InOutSine);
  EXPECT_EQ(shake->shakeStrenght, Vec3(0, 0.4f, 0));
  EXPECT_EQ(shake->vibrato, 12);
  EXPECT_EQ(shake->randomness, 45.0f);
  engine::Transform& challenge = *rig.GetTransform().Find("Challenge camera");
  auto* noise = challenge.GetGameObject().GetComponent<engine::CameraNoise>();
  EXPECT_TRUE(challenge.GetGameObject().GetComponent<VirtualCameraShaker>()->Enabled());

  db.Find<EventChannel<>>("channels/onHit")->Raise();
  // The light shake of intensity 2 over 1 s peaks at 1 after 0.25 s. Both shakes last 0.5 s, so
  // the two further steps end them.
  driver.Step(0.25f);
  EXPECT_NEAR(noise->amplitudeGain, 1.0f, 1e-5f);
  EXPECT_EQ(tweens.ActiveCount(), 2u);
  driver.Run(2, 0.25f);
  EXPECT_EQ(tweens.ActiveCount(), 0u);
  // The arm must return to the position from the data, not to the origin.
  EXPECT_EQ(arm.LocalPosition(), Vec3(0, 5, 0));
}

}  // namespace

// The watch needs a brain on its object; without one it stays idle instead of failing.
TEST(CheckForCameraBlendingAloneTest, WithoutABrainOnItsObjectItCallsNothing) {
  engine::FrameDriver driver;
  driver.AddModule<engine::CameraSystem>();
  driver.GetScene().CreateObject("no brain").AddComponent<CheckForCameraBlending>();
  int calls = 0;
  auto started = CheckForCameraBlending::OnCameraBlendStarted.Add([&calls] { ++calls; });
  auto finished = CheckForCameraBlending::OnCameraBlendFinished.Add([&calls] { ++calls; });
  for (int i = 0; i < 4; ++i) driver.Step(0.25f);
  // The lists are static and the listeners capture a local variable, so they must be removed
  // before the test returns.
  CheckForCameraBlending::OnCameraBlendStarted.Remove(started);
  CheckForCameraBlending::OnCameraBlendFinished.Remove(finished);
  EXPECT_EQ(calls, 0);
}
