// The shared-state kinds and the designer-bound events as data files: every kind loads and
// saves back the same, and a binding that cannot work is refused at load with its path.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/data/asset_database.h"
#include "engine/data/data_source.h"
#include "engine/data/template.h"
#include "engine/frame/frame_driver.h"
#include "engine/scene/type_builder.h"
#include "game/shared/designer_event_type.h"
#include "game/shared/event_channel.h"
#include "game/shared/event_channel_listener.h"
#include "game/shared/shared_constant.h"
#include "game/shared/shared_list.h"
#include "game/shared/shared_variable.h"
#include "game/shared/value_ref_type.h"
#include "support/data_errors.h"

namespace {

class Speedometer : public engine::Component {
 public:
  ValueRef<float> speed;
  DesignerEvent<> onFull;
  float seen = 0.0f;
  int resets = 0;
  void Show(float v) { seen = v; }
  void Reset() { ++resets; }
  void Label(std::string) {}
  void Label(float) {}
  static void Reflect(engine::TypeBuilder<Speedometer>& type) {
    type.Field("speed", &Speedometer::speed)
        .Field("onFull", &Speedometer::onFull)
        .Operation("Show", &Speedometer::Show)
        .Operation("Reset", &Speedometer::Reset)
        .Operation("Label", engine::Overload<std::string>(&Speedometer::Label))
        .Operation("Label", engine::Overload<float>(&Speedometer::Label));
  }
};

}  // namespace

ENGINE_REGISTER_AS(Speedometer, engine::Component, "TestSpeedometer")

namespace {

using engine::AssetDatabase;
using engine::MemorySource;
using engine::Template;

const std::map<std::string, std::string> KINDS = {
    {"channels/onWin.json", R"({"type": "EventChannel"})"},
    {"channels/onHit.json", R"({"type": "EventChannel<float>"})"},
    {"vars/speed.json", R"({"type": "SharedVariable<float>", "value": 8})"},
    {"vars/open.json", R"({"type": "SharedVariable<bool>", "value": true})"},
    {"vars/label.json", R"({"type": "SharedVariable<string>", "value": "level"})"},
    {"tuning/side.json", R"({"type": "SharedConstant<float>", "value": 3.5})"},
    {"tuning/track.json", R"({"type": "SharedConstant<Vec2>", "value": [4, 2]})"},
    {"lists/skip.json", R"({"type": "SharedList<int>", "items": [1, 2]})"},
    {"lists/levels.json", R"({"type": "SharedList<Object>", "items": ["levels/hud"]})"},
    {"levels/hud.json", R"({"type": "Template", "root": {"name": "Hud", "components": [
        {"type": "TestSpeedometer", "speed": {"variable": "vars/speed"},
         "onFull": [{"object": "Bar", "component": "TestSpeedometer", "operation": "Reset"},
                    {"object": "Bar", "operation": "SetActive", "argument": false},
                    {"asset": "channels/onWin", "operation": "Raise"},
                    {"object": ".", "component": "TestSpeedometer", "operation": "Label", "argumentType": "float",
                     "argument": 2}]},
        {"type": "EventChannelListener<float>", "channel": "channels/onHit",
         "response": [{"object": "Bar", "component": "TestSpeedometer", "operation": "Show"}]}],
      "children": [{"name": "Bar", "components": [{"type": "TestSpeedometer", "speed": {"constant": "tuning/side"}}]}]}})"}};

TEST(SharedDataTest, EveryKindLoadsAndSavesBackTheSame) {
  MemorySource source(KINDS);
  AssetDatabase db;
  db.Load(source);
  ASSERT_TRUE(db.Errors().empty()) << test::ErrorLines(db.Errors());
  EXPECT_EQ(db.Find<SharedVariable<float>>("vars/speed")->GetValue(), 8.0f);
  EXPECT_EQ(db.Find<SharedVariable<std::string>>("vars/label")->GetValue(), "level");
  EXPECT_EQ(db.Find<SharedConstant<engine::Vec2>>("tuning/track")->GetValue(), engine::Vec2(4, 2));
  EXPECT_EQ(db.Find<SharedList<int>>("lists/skip")->Items(), (std::vector<int>{1, 2}));
  EXPECT_EQ(db.Find<SharedList<engine::Object>>("lists/levels")->Items()[0].Get(), db.Find("levels/hud"));

  MemorySource saved;
  for (engine::Asset* asset : db.All()) saved.Set(asset->Path() + ".json", db.Save(*asset));
  AssetDatabase again;
  again.Load(saved);
  ASSERT_TRUE(again.Errors().empty()) << test::ErrorLines(again.Errors());
  for (engine::Asset* asset : again.All()) EXPECT_EQ(again.Save(*asset), *saved.Read(asset->Path() + ".json"));
}

TEST(SharedDataTest, WiringFromDataRunsInTheGame) {
  MemorySource source(KINDS);
  AssetDatabase db;
  db.Load(source);
  ASSERT_TRUE(db.Errors().empty()) << test::ErrorLines(db.Errors());
  engine::FrameDriver driver;
  engine::GameObject& hud = db.Find<Template>("levels/hud")->Instantiate(driver.GetScene());
  auto* top = hud.GetComponent<Speedometer>();
  auto* bar = hud.GetTransform().Find("Bar")->GetComponent<Speedometer>();
  EXPECT_EQ(top->speed.GetValue(), 8.0f);
  EXPECT_EQ(bar->speed.GetValue(), 3.5f);

  int wins = 0;
  db.Find<EventChannel<>>("channels/onWin")->AddListener([&] { ++wins; });
  db.Find<EventChannel<float>>("channels/onHit")->Raise(4.5f);
  EXPECT_EQ(bar->seen, 4.5f);
  top->onFull.Invoke();
  EXPECT_EQ(bar->resets, 1);
  EXPECT_FALSE(bar->GetGameObject().ActiveSelf());
  EXPECT_EQ(wins, 1);
}

struct BindingCase {
  const char* name;
  const char* binding;
  const char* jsonPath;
  const char* message;
};

class BrokenBindingTest : public ::testing::TestWithParam<BindingCase> {};

TEST_P(BrokenBindingTest, IsRefusedAtLoadWithItsPath) {
  std::map<std::string, std::string> files = KINDS;
  files["levels/broken.json"] = std::string(R"({"type": "Template", "root": {"name": "Root", "children": [{"name": "Bar",
      "components": [{"type": "TestSpeedometer"}]}], "components": [{"type": "EventChannelListener<float>",
      "channel": "channels/onHit", "response": [)") + GetParam().binding + "]}]}}";
  MemorySource source(files);
  AssetDatabase db;
  db.Load(source);
  ASSERT_EQ(db.Errors().size(), 1u) << test::ErrorLines(db.Errors());
  EXPECT_EQ(db.Errors()[0].file, "levels/broken.json");
  EXPECT_EQ(db.Errors()[0].jsonPath, GetParam().jsonPath);
  EXPECT_NE(db.Errors()[0].message.find(GetParam().message), std::string::npos) << db.Errors()[0].Format();
  EXPECT_FALSE(db.Find<Template>("levels/broken")->IsValid());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenBindingTest,
    ::testing::Values(
        BindingCase{"OperationDoesNotExist", R"({"object": "Bar", "component": "TestSpeedometer", "operation": "Shw"})",
                    "/root/components/0/response/0/operation",
                    "TestSpeedometer has no operation \"Shw\", did you mean \"Show\"?"},
        BindingCase{"ArgumentDoesNotFit",
                    R"({"object": "Bar", "component": "TestSpeedometer", "operation": "Show", "argument": "fast"})",
                    "/root/components/0/response/0/argument", "expected a number, found string"},
        BindingCase{"EventValueDoesNotFit", R"({"object": "Bar", "operation": "SetActive"})",
                    "/root/components/0/response/0/operation",
                    "takes an argument of type bool, which the event's float value does not fit"},
        BindingCase{"AmbiguousOverload",
                    R"({"object": "Bar", "component": "TestSpeedometer", "operation": "Label", "argument": 1})",
                    "/root/components/0/response/0/operation", "say which with \"argumentType\""},
        BindingCase{"ComponentNotOnTarget", R"({"object": ".", "component": "TestSpeedometer", "operation": "Show"})",
                    "/root/components/0/response/0/component", "object \".\" has no TestSpeedometer component"},
        BindingCase{"MissingTarget", R"({"object": "Barr", "component": "TestSpeedometer", "operation": "Show"})",
                    "/root/components/0/response/0/object", "did you mean \"Bar\"?"}),
    [](const ::testing::TestParamInfo<BindingCase>& p) { return std::string(p.param.name); });

TEST(SharedDataTest, AValueRefToAConstantIsSavedAsSuchAndAMissingVariableStaysUnassigned) {
  std::map<std::string, std::string> files = KINDS;
  files["levels/unset.json"] = R"({"type": "Template", "root": {"components": [
      {"type": "TestSpeedometer", "speed": {"variable": null}}]}})";
  MemorySource source(files);
  AssetDatabase db;
  db.Load(source);
  ASSERT_TRUE(db.Errors().empty()) << test::ErrorLines(db.Errors());
  auto* unset = db.Find<Template>("levels/unset")->Root()->GetComponent<Speedometer>();
  EXPECT_FALSE(unset->speed.IsAssigned());
  std::string hud = db.Save(*db.Find("levels/hud"));
  EXPECT_NE(hud.find("\"constant\": \"tuning/side\""), std::string::npos) << hud;
  EXPECT_NE(hud.find("\"variable\": \"vars/speed\""), std::string::npos) << hud;
}

}  // namespace
