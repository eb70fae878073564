/*
 * Checks a component that changes how world-space UI is depth tested by giving graphics copies of
 * their materials with another comparison. The fixture hangs graphics below one root and gives
 * them a shared material, their own or none. The overlay is added after the graphics, and one step
 * then lets it do its work. Left without a list it covers the graphics below its object; a
 * designer's list replaces that search.
 */
#include "game/utility/world_space_overlay_ui.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/log.h"
#include "engine/frame/frame_driver.h"
#include "engine/scene/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "registered_field.h"

namespace {

using Verdane::Utility::WorldSpaceOverlayUI;

class WorldSpaceOverlayUITest : public ::testing::Test {
 protected:
  WorldSpaceOverlayUITest() {
    shared.SetName("Interface");
    own.SetName("Badge");
    root = &driver.GetScene().CreateObject("Sign");
  }
  template <class G>
  G& AddGraphic(const char* name, engine::Material* material, bool active = true) {
    engine::GameObject& o = driver.GetScene().CreateObject(name, &root->GetTransform());
    o.SetActive(active);
    G& graphic = o.AddComponent<G>();
    graphic.material = material;
    return graphic;
  }
  // Needs a graphic with a material, as the pointer is not checked.
  static int DepthTest(const engine::Graphic& g) { return g.material->GetInt(engine::INTERFACE_DEPTH_TEST); }

  engine::FrameDriver driver;
  engine::Material shared;
  engine::Material own;
  engine::GameObject* root = nullptr;
};

TEST_F(WorldSpaceOverlayUITest, GivesEveryGraphicBelowACopyThatAlwaysPassesOneCopyPerMaterial) {
  engine::Image& first = AddGraphic<engine::Image>("First", &shared);
  engine::Image& second = AddGraphic<engine::Image>("Second", &shared);
  engine::Image& hidden = AddGraphic<engine::Image>("Hidden", &shared, false);
  engine::Image& badge = AddGraphic<engine::Image>("Badge", &own);
  engine::Text& label = AddGraphic<engine::Text>("Label", &shared);
  engine::Image& bare = AddGraphic<engine::Image>("Bare", nullptr);
  root->AddComponent<WorldSpaceOverlayUI>();
  // Opened before the step so that it catches the message about the graphic without a material.
  engine::LogCapture log;
  driver.Step(0.02f);

  ASSERT_NE(first.material.Get(), &shared);
  // Graphics that shared a material go on sharing one copy, while the badge's different material
  // gets a copy of its own.
  EXPECT_EQ(second.material.Get(), first.material.Get());
  EXPECT_EQ(hidden.material.Get(), first.material.Get()) << "inactive graphics are found too";
  EXPECT_NE(badge.material.Get(), first.material.Get());
  EXPECT_NE(badge.material.Get(), &own);
  EXPECT_EQ(first.material->Name(), "Interface (Instance)");
  for (const engine::Graphic* g : {&first, &badge}) EXPECT_EQ(DepthTest(*g), static_cast<int>(engine::CompareFunction::Always));
  // Writing to the shared material would change every other graphic that uses it.
  EXPECT_FALSE(shared.HasProperty(engine::INTERFACE_DEPTH_TEST)) << "the shared material is left as it was";
  EXPECT_EQ(label.material.Get(), &shared) << "text labels keep their material";
  EXPECT_EQ(bare.material.Get(), nullptr);
  EXPECT_EQ(log.Count("WorldSpaceOverlayUI: skipping target without material Bare.Image"), 1);
  // The single entry belongs to Bare, so the text label was passed over silently.
  EXPECT_EQ(log.Entries().size(), 1u);
}

TEST_F(WorldSpaceOverlayUITest, ADesignersListIsTheOnlyOneChangedAndAGoneEntryIsSkipped) {
  engine::Image& listed = AddGraphic<engine::Image>("Listed", &shared);
  engine::Image& unlisted = AddGraphic<engine::Image>("Unlisted", &shared);
  engine::Image& gone = AddGraphic<engine::Image>("Gone", &own);
  auto& overlay = root->AddComponent<WorldSpaceOverlayUI>();
  overlay.desiredUIComparison = engine::CompareFunction::LessEqual;
  // The field is reached by its registered name. The entry to be destroyed stands first, so the
  // overlay has to get past it to reach the listed one.
  test::RegisteredField<std::vector<engine::Ref<engine::Graphic>>>(overlay, "uiElementsToApplyTo") = {&gone, &listed};
  driver.GetScene().DestroyImmediate(gone.GetGameObject());
  driver.Step(0.02f);
  EXPECT_EQ(DepthTest(listed), static_cast<int>(engine::CompareFunction::LessEqual));
  // It uses the same material as the listed graphic, so the choice goes by graphic and not by
  // material.
  EXPECT_EQ(unlisted.material.Get(), &shared);
}

}  // namespace
