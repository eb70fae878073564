/*
 * Tests two components that write a float and an int property into a renderer's material, at once
 * or, for the float, through a tween. The fixture points both at one mesh renderer and hooks the
 * float setter's completion event to a listener that notes the frame number. The tests call the
 * setters, step the frame driver by hand, then read the material and the noted frames back. One
 * test builds the components from a JSON template instead.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/data/asset_database.h"
#include "engine/data/data_source.h"
#include "engine/data/template.h"
#include "engine/frame/frame_driver.h"
#include "engine/render/mesh_renderer.h"
#include "engine/tween/tweens.h"
#include "game/shared/event_channel.h"
#include "game/utility/material_float_property_setter.h"
#include "game/utility/material_int_property_setter.h"
#include "registered_field.h"

namespace {

class MaterialPropertySetterTest : public ::testing::Test {
 protected:
  // Members are initialised in declaration order, so the driver must stay first: the tween module,
  // the scene and the objects below are references obtained through it.
  engine::FrameDriver driver;
  engine::Tweens& tweens = driver.AddModule<engine::Tweens>();
  engine::Scene& scene = driver.GetScene();
  engine::Material shared;
  engine::GameObject& body = scene.CreateObject("Body");
  engine::MeshRenderer& mesh = body.AddComponent<engine::MeshRenderer>();
  engine::GameObject& control = scene.CreateObject("Control");
  MaterialFloatPropertySetter& floats = control.AddComponent<MaterialFloatPropertySetter>();
  MaterialIntPropertySetter& ints = control.AddComponent<MaterialIntPropertySetter>();
  EventChannel<> done;
  std::vector<long> doneAt;

  void SetUp() override {
    mesh.material = shared;
    floats.propertyName = "_Dissolve";
    ints.propertyName = "_ZTest";
    // RegisteredField casts the address to the type given here without a check, so the argument
    // must match the field's declared type exactly.
    test::RegisteredField<engine::Ref<engine::Renderer>>(floats, "renderer") = mesh;
    test::RegisteredField<engine::Ref<engine::Renderer>>(ints, "renderer") = mesh;
    ASSERT_TRUE(test::RegisteredField<DesignerEvent<>>(floats, "onComplete").AddBinding(done, "Raise"));
    done.AddListener([this] { doneAt.push_back(static_cast<long>(driver.Clock().FrameCount())); });
  }
  float Dissolve() { return mesh.GetMaterial().GetFloat("_Dissolve"); }
};

TEST_F(MaterialPropertySetterTest, SetFloatAndSetIntWriteTheRenderersOwnMaterialAtOnce) {
  floats.SetFloat(0.75f);
  ints.SetInt(4);
  EXPECT_EQ(Dissolve(), 0.75f);
  EXPECT_EQ(mesh.GetMaterial().GetInt("_ZTest"), 4);
  EXPECT_FALSE(shared.HasProperty("_Dissolve"));
  EXPECT_FALSE(shared.HasProperty("_ZTest"));
}

TEST_F(MaterialPropertySetterTest, WithoutARendererTheSettersDoNothing) {
  test::RegisteredField<engine::Ref<engine::Renderer>>(floats, "renderer") = nullptr;
  test::RegisteredField<engine::Ref<engine::Renderer>>(ints, "renderer") = nullptr;
  floats.SetFloat(1.0f);
  ints.SetInt(1);
  floats.SetFloatTween(1.0f);
  driver.Run(70, 0.02f);
  EXPECT_FALSE(mesh.GetMaterial().HasProperty("_Dissolve"));
  EXPECT_FALSE(mesh.GetMaterial().HasProperty("_ZTest"));
  EXPECT_EQ(tweens.ActiveCount(), 0u);
  EXPECT_TRUE(doneAt.empty());
}

TEST_F(MaterialPropertySetterTest, TheTweenRunsFromThePresentValueWithItsEaseAndAnnouncesItsEnd) {
  constexpr float DT = 1.0f / 32.0f;  // exact in binary, so the sums of frame times are too
  struct Case {
    engine::Ease ease;
    float duration;
    float from, to;
    // Share of the way covered after a quarter of the duration. InQuad squares the time share,
    // 0.25 × 0.25 = 0.0625, so from 0 to 2 the value then stands at 0.125.
    float progressAtQuarter;
  } cases[] = {
      {engine::Ease::Linear, 1.0f, 0.0f, 1.0f, 0.25f},
      {engine::Ease::Linear, 0.5f, 1.0f, 0.0f, 0.25f},
      {engine::Ease::InQuad, 1.0f, 0.0f, 2.0f, 0.0625f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.duration);
    doneAt.clear();
    // The tween takes no start value; it begins from what the material holds, so this write sets
    // its start.
    floats.SetFloat(c.from);
    floats.ease = c.ease;
    floats.duration = c.duration;
    floats.SetFloatTween(c.to);
    // Read after the tween is made but before a frame has run. A 1 s case runs 8 and then 24
    // frames, a 0.5 s case 4 and then 12, and the event is due in the last of them.
    const long start = static_cast<long>(driver.Clock().FrameCount());
    const int frames = static_cast<int>(c.duration / DT);
    driver.Run(frames / 4, DT);
    EXPECT_NEAR(Dissolve(), c.from + c.progressAtQuarter * (c.to - c.from), 1e-4f);
    driver.Run(frames - frames / 4, DT);
    EXPECT_NEAR(Dissolve(), c.to, 1e-5f);
    EXPECT_EQ(doneAt, (std::vector<long>{start + frames}));
    // Frames past the end show that the event is not raised again.
    driver.Run(5, DT);
    EXPECT_EQ(doneAt.size(), 1u);
  }
}

TEST_F(MaterialPropertySetterTest, TheTweenEndsWithItsSetterAndSkipsAGoneRenderer) {
  floats.SetFloat(0.0f);
  floats.duration = 1.0f;
  floats.ease = engine::Ease::Linear;
  floats.SetFloatTween(1.0f);
  driver.Run(10, 0.02f);
  // 0.2 s have run; the next 1.0 s takes the tween past its 1 s duration with the renderer gone.
  scene.Destroy(body);
  driver.Run(50, 0.02f);  // no renderer to write to; the end is still announced
  EXPECT_EQ(doneAt.size(), 1u);

  engine::GameObject& again = scene.CreateObject("Again");
  auto& other = again.AddComponent<engine::MeshRenderer>();
  test::RegisteredField<engine::Ref<engine::Renderer>>(floats, "renderer") = other;
  floats.SetFloatTween(1.0f);
  driver.Run(10, 0.02f);
  // Ends the setter 0.2 s into its second tween. Had the tween gone on, the next second would have
  // finished it, raised a second event and left the value near 1.
  scene.Destroy(control);
  driver.Run(50, 0.02f);
  EXPECT_EQ(doneAt.size(), 1u);
  EXPECT_LT(other.GetMaterial().GetFloat("_Dissolve"), 0.5f);
}

TEST_F(MaterialPropertySetterTest, TheSettersComeFromData) {
  engine::MemorySource source{{{"panel.json", R"({"type": "Template", "root": {"name": "Panel",
      "children": [{"name": "Body", "components": [{"type": "MeshRenderer"}]}],
      "components": [
        {"type": "MaterialFloatPropertySetter", "propertyName": "_Fade", "duration": 0.5, "ease": "InQuad",
         "renderer": "Body"},
        {"type": "MaterialIntPropertySetter", "propertyName": "_Mode", "renderer": "Body"}]}})"}}};
  engine::AssetDatabase db;
  db.Load(source);
  ASSERT_TRUE(db.Errors().empty()) << db.Errors()[0].Format();
  engine::GameObject& panel = db.Find<engine::Template>("panel")->Instantiate(scene);
  auto& renderer = *panel.GetTransform().Child(0).GetGameObject().GetComponent<engine::MeshRenderer>();
  auto* f = panel.GetComponent<MaterialFloatPropertySetter>();
  auto* i = panel.GetComponent<MaterialIntPropertySetter>();
  ASSERT_NE(f, nullptr);
  ASSERT_NE(i, nullptr);
  EXPECT_EQ(f->duration, 0.5f);
  EXPECT_EQ(f->ease, engine::Ease::InQuad);
  f->SetFloat(0.5f);
  i->SetInt(2);
  EXPECT_EQ(renderer.GetMaterial().GetFloat("_Fade"), 0.5f);
  EXPECT_EQ(renderer.GetMaterial().GetInt("_Mode"), 2);
}

}  // namespace
