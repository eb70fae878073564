// The small behaviours as data: every one loads from a template with its fields and bindings,
// starts with its stated values, and comes out of instantiation working.
#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <string>

#include "engine/data/asset_database.h"
#include "engine/data/data_source.h"
#include "engine/data/template.h"
#include "engine/frame/frame_driver.h"
#include "engine/platform/build_info.h"
#include "engine/scene/scene.h"
#include "engine/types/type_registry.h"
#include "engine/ui/text.h"
#include "game/shared/shared_list.h"
#include "game/utility/frame_rate_counter.h"
#include "game/utility/gc_manual_control.h"
#include "game/utility/image_fill_setter.h"
#include "game/utility/object_list_adapter.h"
#include "game/utility/range_gizmo.h"
#include "game/utility/swipe_detector.h"
#include "game/utility/toggle_hide_ui.h"
#include "support/data_errors.h"

namespace {

// Keys are paths, and references between the entries drop the extension. Inside the template, "."
// refers to the object holding the component and "Bar" to the child of that name.
const std::map<std::string, std::string> FILES = {
    {"channels/swiped.json", R"({"type": "EventChannel<Vec2>"})"},
    {"lists/alive.json", R"({"type": "SharedList<GameObject>"})"},
    {"vars/current.json", R"({"type": "SharedVariable<GameObject>"})"},
    {"tuning/reach.json", R"({"type": "SharedConstant<float>", "value": 4})"},
    {"ui/debug.json", R"({"type": "Template", "root": {
      "name": "Debug",
      "components": [
        {"type": "Text"},
        {"type": "FrameRateCounter", "display": ".", "displayMode": "MS", "sampleDuration": 0.5},
        {"type": "SwipeDetector", "detectSwipeAfterRelease": true, "SWIPE_THRESHOLD": 40, "onSwipe": "channels/swiped"},
        {"type": "GCManualControl", "collectInterval": 30},
        {"type": "ObjectListAdapter", "objectList": "lists/alive"},
        {"type": "ObjectVariableSetter", "objectVariable": "vars/current"},
        {"type": "LifecycleCallbacks",
         "FirstFrameCallback": [{"object": ".", "component": "ObjectListAdapter", "operation": "Add", "argument": "Bar"}]},
        {"type": "ToggleHideUI", "images": ["Bar"], "state": true},
        {"type": "RangeGizmo", "range": {"constant": "tuning/reach"}, "gizmoColor": [1, 0, 0, 1]},
        {"type": "DestroyHelper"},
        {"type": "CollisionCallbacks"},
        {"type": "DevCameraRotator"},
        {"type": "DevCommentary", "commentaryText": "debug view"},
        {"type": "SelectParent", "targetSelection": "Bar"},
        {"type": "SimpleGizmo", "color": [0, 1, 0, 0.5], "size": [2, 1, 2]}
      ],
      "children": [{"name": "Bar", "components": [
        {"type": "Image"},
        {"type": "ImageFillSetter", "image": "Bar", "scaleFactor": 100},
        {"type": "ParticleEffect"},
        {"type": "ParticleSystemHelper", "particleSystemTarget": "Bar"},
        {"type": "ParticlesController"},
        {"type": "BoxCollider"},
        {"type": "BoxColliderGizmo", "boxCollider": "Bar", "OnSelectedOnly": true}
      ]},
      {"name": "Debug Button", "components": [{"type": "DestroyOnReleaseBuild"}]}]}})"},
};

TEST(UtilityDataTest, EveryBehaviourLoadsFromATemplateAndWorksOnceInstantiated) {
  engine::MemorySource source(FILES);
  engine::AssetDatabase db;
  db.Load(source);
  // Stops here on a load error, since the lookups below are dereferenced without a check.
  ASSERT_TRUE(db.Errors().empty()) << test::ErrorLines(db.Errors());
  engine::FrameDriver driver;
  // Makes a copy in the scene. The checks that follow compare against objects of this copy, not of
  // the template.
  engine::GameObject& debug = db.Find<engine::Template>("ui/debug")->Instantiate(driver.GetScene());
  // Half of the counter's sample of 0.5 s, so the text is not read until a second step has
  // completed it.
  driver.Step(0.25f);

  auto* counter = debug.GetComponent<Verdane::Utility::FrameRateCounter>();
  EXPECT_EQ(counter->display.Get(), debug.GetComponent<engine::Text>());
  driver.Step(0.25f);
  // Two frames in 0.5 s average 250 ms, and all three figures agree because both frames took
  // equally long.
  EXPECT_EQ(debug.GetComponent<engine::Text>()->text, "MS\n250.0\n250.0\n250.0");
  // The data overrides the built-in threshold of 20, so 40 proves that the field was read.
  EXPECT_EQ(debug.GetComponent<Verdane::Utility::SwipeDetector>()->SWIPE_THRESHOLD, 40.0f);
  EXPECT_EQ(debug.GetComponent<Verdane::Utility::GCManualControl>()->collectInterval, 30);
  // Bar comes first among the children, so its index holds whether or not the button after it is
  // destroyed.
  engine::GameObject& bar = debug.GetTransform().Child(0).GetGameObject();
  // The same name "Bar" resolves by the type of the field: to the Image component here, and to the
  // object itself in the list of ToggleHideUI.
  EXPECT_EQ(bar.GetComponent<Verdane::Utility::ImageFillSetter>()->image.Get(), bar.GetComponent<engine::Image>());
  EXPECT_EQ(debug.GetComponent<Verdane::Utility::ToggleHideUI>()->images.at(0).Get(), &bar);
  // The bindings point into the instance: the first frame added its own bar to the list.
  const auto& alive = db.Find<SharedList<engine::GameObject>>("lists/alive")->Items();
  // The first-frame callback has added one entry although two frames have run. The size is
  // asserted because the next line indexes the list.
  ASSERT_EQ(alive.size(), 1u);
  EXPECT_EQ(alive[0].Get(), &bar);
  // The setter publishes the object it sits on, which is the instance's root and not Bar.
  EXPECT_EQ(db.Find<SharedVariable<engine::GameObject>>("vars/current")->GetValue().Get(), &debug);
  // The debug-only button is there exactly in a debug build.
  EXPECT_EQ(debug.GetTransform().ChildCount(), engine::IsDebugBuild() ? 2 : 1);
  // Gone from the playing copy; kept in the template the editor saves.
  EXPECT_EQ(debug.GetComponent<Verdane::Utility::RangeGizmo>(), nullptr);
  // The template's own root, which instantiation and the two frames must have left whole.
  const engine::GameObject& prototype = *db.Find<engine::Template>("ui/debug")->Root();
  ASSERT_NE(prototype.GetComponent<Verdane::Utility::RangeGizmo>(), nullptr);
  // The range names a constant asset instead of holding a number, so the 4 comes from
  // tuning/reach.
  EXPECT_FLOAT_EQ(prototype.GetComponent<Verdane::Utility::RangeGizmo>()->range.GetValue(), 4.0f);
}

// Reads components straight after they are added, with no data and no frame in between. Templates
// that leave a field out depend on these values, so changing a default also changes such
// templates.
TEST(UtilityDataTest, NewComponentsStartWithTheirStatedValues) {
  engine::FrameDriver driver;
  engine::GameObject& object = driver.GetScene().CreateObject("Defaults");
  const auto& counter = object.AddComponent<Verdane::Utility::FrameRateCounter>();
  // The template in the test above chooses MS, which is therefore a real override.
  EXPECT_EQ(counter.displayMode, Verdane::Utility::FrameRateCounter::DisplayMode::FPS);
  EXPECT_EQ(counter.sampleDuration, 1.0f);
  // The largest float, so that any ordinary frame time is shorter and can take its place as the
  // best.
  EXPECT_EQ(counter.bestDuration, std::numeric_limits<float>::max());
  const auto& swipes = object.AddComponent<Verdane::Utility::SwipeDetector>();
  EXPECT_FALSE(swipes.detectSwipeAfterRelease);
  EXPECT_EQ(swipes.SWIPE_THRESHOLD, 20.0f);
  const auto& fill = object.AddComponent<Verdane::Utility::ImageFillSetter>();
  // A neutral factor; the template above sets 100 instead.
  EXPECT_EQ(fill.scaleFactor, 1.0f);
  EXPECT_EQ(fill.fillDuration, 0.25f);
  EXPECT_TRUE(object.AddComponent<Verdane::Utility::ToggleHideUI>().state);
  EXPECT_EQ(object.AddComponent<Verdane::Utility::GCManualControl>().collectInterval, 0);
  // Asks only whether the name is registered, as data refers to types by name.
  ASSERT_NE(engine::TypeRegistry::Find("SceneField"), nullptr);
}

}  // namespace
