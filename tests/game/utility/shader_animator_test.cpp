/*
 * Drives ShaderAnimator with hand-stepped frames and reads back the floats that arrive in the
 * renderers' materials. The fixture builds a body, a child sprite and a hidden child. Make then
 * adds the animator and runs one zero-length frame, in which it collects its renderers and goes
 * idle. After that, StartTransition puts a parameter on the running list, each step adds scaled
 * frame time to its value, and reaching the final value takes it off again. The data test builds
 * the animator from JSON instead, and the last test checks the arithmetic of ShaderParamFloat
 * without a scene.
 */
#include "game/utility/shader_animator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/data/asset_database.h"
#include "engine/data/data_source.h"
#include "engine/data/template.h"
#include "engine/frame/frame_driver.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite_renderer.h"

using Verdane::ShaderAnimator;
using Verdane::ShaderParamFloat;

namespace {

ShaderParamFloat Param(const char* name, float finalValue, float initialValue = 0.0f) {
  ShaderParamFloat p;
  p.param = name;
  p.initialValue = initialValue;
  p.finalValue = finalValue;
  return p;
}

// Members initialise in declaration order, so the driver must come before the scene taken from it,
// and body before the two children that are parented to its transform.
class ShaderAnimatorTest : public ::testing::Test {
 protected:
  engine::FrameDriver driver;
  engine::Scene& scene = driver.GetScene();
  engine::GameObject& body = scene.CreateObject("Body");
  engine::MeshRenderer& own = body.AddComponent<engine::MeshRenderer>();
  engine::GameObject& arm = scene.CreateObject("Arm", &body.GetTransform());
  engine::SpriteRenderer& below = arm.AddComponent<engine::SpriteRenderer>();
  engine::GameObject& hidden = scene.CreateObject("Hidden", &body.GetTransform());
  engine::MeshRenderer& off = hidden.AddComponent<engine::MeshRenderer>();
  ShaderAnimator* animator = nullptr;

  // The hidden child is switched off before the animator's first frame, because that frame decides
  // which renderers it takes. The parameters are also set before the step, so that the frame sees
  // them and lists their indices as disabled.
  ShaderAnimator& Make(std::vector<ShaderParamFloat> params) {
    hidden.SetActive(false);
    animator = &body.AddComponent<ShaderAnimator>();
    animator->shaderParams = std::move(params);
    driver.Step(0.0f);  // before its first frame; the idle animator switches itself off
    return *animator;
  }
  static float Value(engine::Renderer& r, const char* name) { return r.GetMaterial().GetFloat(name); }
};

TEST_F(ShaderAnimatorTest, BeforeItsFirstFrameItTakesTheLiveRenderersUnlessSomeAreListed) {
  ShaderAnimator& a = Make({Param("_A", 1), Param("_B", 1)});
  EXPECT_EQ(a.meshes, (std::vector<engine::Ref<engine::Renderer>>{own, below}));
  EXPECT_EQ(a.ParamDisabled(), (std::vector<std::size_t>{0, 1}));
  EXPECT_FALSE(a.Enabled());

  engine::GameObject& other = scene.CreateObject("Other");
  auto& listed = other.AddComponent<ShaderAnimator>();
  // One listed renderer sits on an inactive object and the other on an unrelated object. Both are
  // kept and nothing is added, so a filled list replaces the search altogether.
  listed.meshes = {off};
  listed.AddRenderer(below);
  driver.Step(0.0f);
  EXPECT_EQ(listed.meshes, (std::vector<engine::Ref<engine::Renderer>>{off, below}));
}

TEST_F(ShaderAnimatorTest, AParameterStepsOneUnitPerSecondAndLandsExactlyOnItsFinalValue) {
  struct Case {
    float dt;
    float timeScale;
    int lastFrame;  // the frame in which the sum passes 1 (float sums may land a frame late)
  } cases[] = {{1.0f / 60.0f, 1.0f, 60}, {0.02f, 1.0f, 50}, {0.1f, 0.5f, 20}};
  // Each frame adds dt times the time scale: 0.1 at half speed gives 0.05, so 20 frames make up 1.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dt);
    engine::Material shared;
    engine::GameObject& o = scene.CreateObject("Glow");
    auto& r = o.AddComponent<engine::MeshRenderer>();
    r.material = shared;
    auto& a = o.AddComponent<ShaderAnimator>();
    a.shaderParams = {Param("_Glow", 1)};
    driver.Clock().SetTimeScale(c.timeScale);
    // The animator needs this first frame to find its renderer before the transition starts.
    driver.Step(c.dt);
    a.StartTransition("_Glow");
    int frame = 0;
    // The limit of 200 frames ends the loop if the parameter fails to complete.
    while (!a.ParamsEnabled().empty() && frame < 200) {
      driver.Step(c.dt);
      ++frame;
      const float v = Value(r, "_Glow");
      // The completing frame assigns the final value itself, so equality is exact. Earlier values
      // are running float sums and need a tolerance.
      if (a.ParamsEnabled().empty()) {
        EXPECT_EQ(v, 1.0f);
      } else {
        EXPECT_NEAR(v, static_cast<float>(frame) * c.dt * c.timeScale, 1e-4f);
      }
    }
    EXPECT_GE(frame, c.lastFrame);
    EXPECT_LE(frame, c.lastFrame + 1);
    EXPECT_EQ(shared.GetFloat("_Glow"), 0.0f);  // only the renderer's own material changes
    // Completion empties the running list but leaves the component enabled. The next frame finds
    // nothing to run and switches it off.
    EXPECT_TRUE(a.Enabled());
    driver.Step(c.dt);
    EXPECT_FALSE(a.Enabled());
    EXPECT_EQ(Value(r, "_Glow"), 1.0f);
  }
  driver.Clock().SetTimeScale(1.0f);
}

TEST_F(ShaderAnimatorTest, EveryRunningParameterReachesEveryRenderer) {
  ShaderAnimator& a = Make({Param("_A", 1), Param("_B", 0.5f)});
  // Make leaves the animator disabled, so starting a transition has to enable it again.
  a.StartTransition("_A");
  a.StartTransition("_B");
  EXPECT_TRUE(a.Enabled());
  driver.Step(0.25f);
  for (engine::Renderer* r : std::vector<engine::Renderer*>{&own, &below}) {
    EXPECT_FLOAT_EQ(Value(*r, "_A"), 0.25f);
    EXPECT_FLOAT_EQ(Value(*r, "_B"), 0.25f);
  }
  EXPECT_FALSE(off.GetMaterial().HasProperty("_A"));
  // The values would come to 0.75. That is short of 1 for _A, which runs on, but past 0.5 for _B,
  // which is clamped and leaves index 0 alone on the list.
  driver.Step(0.5f);
  EXPECT_FLOAT_EQ(Value(own, "_A"), 0.75f);
  EXPECT_FLOAT_EQ(Value(own, "_B"), 0.5f);
  EXPECT_EQ(a.ParamsEnabled(), (std::vector<std::size_t>{0}));
}

TEST_F(ShaderAnimatorTest, EdgeCasesOfTheFinalValue) {
  ShaderAnimator& a = Make({Param("_Zero", 0), Param("_Down", -0.5f), Param("_Up", 0.3f)});
  // A final value of 0 is passed by any step: done in the first frame.
  a.StartTransition("_Zero");
  driver.Step(0.1f);
  EXPECT_EQ(Value(own, "_Zero"), 0.0f);
  EXPECT_TRUE(a.ParamsEnabled().empty());

  // The step is added and magnitudes are compared: a negative final value is reached by
  // climbing past its magnitude.
  a.StartTransition("_Down");
  std::vector<float> seen;
  // The sums are 0.2, 0.4 and 0.6. Only the last exceeds the magnitude 0.5, and the value then
  // jumps to -0.5.
  for (int i = 0; i < 3; ++i) {
    driver.Step(0.2f);
    seen.push_back(Value(own, "_Down"));
  }
  EXPECT_NEAR(seen[0], 0.2f, 1e-6f);
  EXPECT_NEAR(seen[1], 0.4f, 1e-6f);
  EXPECT_EQ(seen[2], -0.5f);

  // A completed parameter started again runs one frame and completes at its final value.
  a.StartTransition("_Up");
  driver.Run(2, 0.2f);
  EXPECT_EQ(Value(own, "_Up"), 0.3f);
  EXPECT_TRUE(a.ParamsEnabled().empty());
  // A restart from 0 would stand at 0.2 after this step. Landing on 0.3 shows that the value
  // carries on from where it ended.
  a.StartTransition("_Up");
  driver.Step(0.2f);
  EXPECT_EQ(Value(own, "_Up"), 0.3f);
  EXPECT_TRUE(a.ParamsEnabled().empty());
}

TEST_F(ShaderAnimatorTest, AnUnknownNameChangesNothingAndAGoneRendererIsPassedOver) {
  ShaderAnimator& a = Make({Param("_A", 1)});
  // Names are matched by case, so "_a" does not find "_A".
  a.StartTransition("_a");
  EXPECT_FALSE(a.Enabled());
  EXPECT_TRUE(a.ParamsEnabled().empty());

  a.StartTransition("_A");
  scene.Destroy(arm);
  driver.Step(0.1f);  // the sprite's object is gone at the end of this frame
  driver.Step(0.1f);
  EXPECT_FLOAT_EQ(Value(own, "_A"), 0.2f);
}

TEST_F(ShaderAnimatorTest, ParametersAndRenderersComeFromData) {
  engine::MemorySource source{{{"glow.json", R"({"type": "Template", "root": {"name": "Glow",
      "children": [{"name": "Body", "components": [{"type": "MeshRenderer"}]}],
      "components": [
        {"type": "ShaderAnimator", "meshes": ["Body"],
         "shaderParams": [{"param": "_Glow", "duration": 2, "initialValue": 0.5, "finalValue": 1}]}]}})"}}};
  engine::AssetDatabase db;
  db.Load(source);
  // The streamed message is evaluated only when the assertion fails, so Errors()[0] is not read
  // from an empty list.
  ASSERT_TRUE(db.Errors().empty()) << db.Errors()[0].Format();
  engine::GameObject& glow = db.Find<engine::Template>("glow")->Instantiate(scene);
  auto* a = glow.GetComponent<ShaderAnimator>();
  ASSERT_NE(a, nullptr);
  ASSERT_EQ(a->shaderParams.size(), 1u);
  const ShaderParamFloat& p = a->shaderParams[0];
  EXPECT_EQ(p.param, "_Glow");
  EXPECT_EQ(p.duration, 2.0f);
  EXPECT_EQ(p.initialValue, 0.5f);
  EXPECT_EQ(p.finalValue, 1.0f);
  EXPECT_EQ(p.CurrentValue(), 0.0f);  // nothing resets it to the initial value
  ASSERT_EQ(a->meshes.size(), 1u);
  // The name "Body" in the data resolves to the renderer on that child of the instantiated copy.
  EXPECT_EQ(a->meshes[0].Get(), glow.GetTransform().Child(0).GetGameObject().GetComponent<engine::MeshRenderer>());
}

TEST(ShaderParamFloatTest, StartResetsAndUpdateClampsByMagnitude) {
  struct Case {
    float current, step, finalValue, expected;
    bool completed;
  } cases[] = {
      {0.0f, 0.25f, 1.0f, 0.25f, false}, {0.9f, 0.25f, 1.0f, 1.0f, true}, {0.5f, 0.5f, 1.0f, 1.0f, true},
      {0.0f, 0.1f, 0.0f, 0.0f, true},    {0.0f, 0.6f, -0.5f, -0.5f, true}, {-2.0f, 0.5f, 1.0f, 1.0f, true},
      {-0.5f, 0.2f, 1.0f, -0.3f, false},
  };
  // The current value goes in as the initial value, and Start copies it over. Update then adds the
  // step and compares magnitudes: 0.9 + 0.25 passes 1 and is clamped, and 0.5 + 0.5 completes on
  // equality. From -2 the sum is -1.5, whose magnitude exceeds 1, so it jumps to 1, while -0.3
  // keeps running.
  for (const Case& c : cases) {
    ShaderParamFloat p = Param("_P", c.finalValue, c.current);
    p.Start();
    EXPECT_EQ(p.CurrentValue(), c.current);
    p.Update(c.step);
    EXPECT_FLOAT_EQ(p.CurrentValue(), c.expected);
    EXPECT_EQ(p.IsCompleted(), c.completed);
  }
}

}  // namespace
