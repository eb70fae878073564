// The checks at the engine's boundary: a value that would corrupt state later stops a debug
// build with a message naming the fix; a release build logs it and changes nothing.
#include "engine/core/contract.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/frame/frame_driver.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/line_renderer.h"
#include "engine/scene/transform.h"
#include "engine/tween/tweens.h"

namespace {

constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
constexpr float INF = std::numeric_limits<float>::infinity();

class ContractTest : public ::testing::Test {
 protected:
  // This style runs the test binary again for each death test instead of carrying on from a fork,
  // which other threads in the process could upset.
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }

  engine::FrameDriver driver;
  engine::Tweens& tweens = driver.AddModule<engine::Tweens>();
  engine::GameObject& object = driver.GetScene().CreateObject("object");
  engine::Transform& transform = object.GetTransform();
};

TEST_F(ContractTest, ValuesThatWouldCorruptStateAreStoppedWithTheFixNamed) {
  auto& body = object.AddComponent<engine::Rigidbody>();
  auto& line = object.AddComponent<engine::LineRenderer>();
  // Two points make index 2 the first one outside the line.
  line.SetPositionCount(2);
  auto& source = object.AddComponent<engine::AudioSource>();
  float tweened = 0.0f;
  struct Case {
    const char* says;  // the start of the message
    // Held as a function so that the bad call is made inside the death check, not while the table
    // is being built.
    std::function<void()> call;
  };
  const Case cases[] = {
      {"Transform::SetPosition: the position is not finite", [&] { transform.SetPosition({NaN, 0, 0}); }},
      {"Transform::SetLocalPosition: the position is not finite", [&] { transform.SetLocalPosition({0, INF, 0}); }},
      {"Transform::SetLocalScale: the scale is not finite", [&] { transform.SetLocalScale({1, 1, NaN}); }},
      {"Transform::SetRotation: the rotation is not finite", [&] { transform.SetRotation({NaN, 0, 0, 1}); }},
      {"Transform::SetLocalEulerAngles: the angles are not finite",
       [&] { transform.SetLocalEulerAngles({0, NaN, 0}); }},
      {"Rigidbody::SetMass: the mass is not finite", [&] { body.SetMass(NaN); }},
      {"Rigidbody::SetVelocity: the velocity is not finite", [&] { body.SetVelocity({INF, 0, 0}); }},
      {"Rigidbody::AddForce: the force is not finite", [&] { body.AddForce({0, NaN, 0}); }},
      {"GameClock::SetTimeScale: the time scale is not finite", [&] { driver.Clock().SetTimeScale(NaN); }},
      {"GameClock::BeginFrame: the frame's time step is not finite", [&] { driver.Step(NaN); }},
      {"LineRenderer::SetPosition: the index is outside the line's points", [&] { line.SetPosition(2, {}); }},
      {"AudioSource::SetVolume: the volume is not finite", [&] { source.SetVolume(NaN); }},
      {"Tweens: a tween's duration is not finite",
       [&] { tweens.To([&] { return tweened; }, [&](float v) { tweened = v; }, 1.0f, NaN); }},
  };
  for (const Case& c : cases) {
    // In a debug build the call runs in a child process that has to die with this text in its
    // error output. The text is matched as a pattern anywhere in that output, so the start of a
    // message is enough, but a character special to regular expressions would need escaping. The
    // child's death leaves the fixture here untouched for the next case. With NDEBUG the call
    // simply runs in this process, one after another on the same objects.
    EXPECT_DEBUG_DEATH(c.call(), c.says) << c.says;
  }
  // In a release build each call went on with its safe value: nothing changed.
#ifdef NDEBUG
  EXPECT_EQ(transform.Position(), engine::Vec3::Zero());
  EXPECT_EQ(transform.LocalScale(), engine::Vec3::One());
  // Still the starting value, after both the NaN scale and the step of NaN seconds.
  EXPECT_EQ(driver.Clock().TimeScale(), 1.0f);
#endif
}

TEST(Contract, AHoldingCheckSaysNothing) {
  // The check returns its condition, so a caller can branch on it and leave its state alone when
  // it fails.
  EXPECT_TRUE(engine::Expect(true, "never shown"));
  EXPECT_TRUE(engine::IsFinite(engine::Vec3{1, 2, 3}));
  // A single bad component is enough to make the whole value not finite.
  EXPECT_FALSE(engine::IsFinite(engine::Quat{0, NaN, 0, 1}));
}

}  // namespace
