/*
 * Checks how the interface finds the graphic under a screen point, passes the pointer to buttons
 * and orders graphics for drawing. The fixture supplies a screen canvas, and the tests add images
 * whose pixel rectangles are easy to work out. Hit tests and drawing follow the same order: the
 * canvas sorting order first, then the hierarchy, with later graphics on top. A press is held
 * between PointerDown and PointerUp or PointerCancel, and becomes a click only if it is released
 * over the same button.
 */
#include "engine/ui/interface_system.h"

#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "ui_fixture.h"

using engine::Vec2;

namespace {

class PointerTest : public ::testing::Test, protected test::InterfaceFixture {
 protected:
  // The canvas is 1080 × 1920; the centre is (540, 960).
  engine::Image& panel = AddImage("panel", {0, 0}, {200, 200});
};

TEST_F(PointerTest, APointInsideALiveRaycastTargetIsOverTheInterface) {
  EXPECT_TRUE(ui.IsPointerOverInterface({540, 960}));
  // The panel covers 440 to 640 across and 860 to 1060 down, so this point is one pixel inside a
  // corner, while 300 lies well to the left.
  EXPECT_TRUE(ui.IsPointerOverInterface({441, 861}));
  EXPECT_FALSE(ui.IsPointerOverInterface({300, 960}));
  panel.raycastTarget = false;
  EXPECT_FALSE(ui.IsPointerOverInterface({540, 960}));
  panel.raycastTarget = true;
  panel.GetGameObject().SetActive(false);
  EXPECT_FALSE(ui.IsPointerOverInterface({540, 960}));
  panel.GetGameObject().SetActive(true);
  canvas.renderMode = engine::RenderMode::WorldSpace;
  EXPECT_FALSE(ui.IsPointerOverInterface({540, 960}));
}

TEST_F(PointerTest, AGraphicMovedOutOfItsCanvasNoLongerTakesThePointer) {
  engine::Transform& canvasTransform = canvasObject.GetTransform();
  engine::GameObject& world = driver.GetScene().CreateObject("World");
  world.AddComponent<engine::Canvas>().renderMode = engine::RenderMode::WorldSpace;
  world.AddComponent<engine::RectTransform>();
  struct Case {
    const char* parent;
    engine::Transform* to;
    bool over;
  };
  // The rows build on each other, as the panel stays where the row before put it. Returning to the
  // screen canvas between the others shows that a lost canvas is picked up again.
  const Case cases[] = {
      {"the scene root", nullptr, false},
      {"the screen canvas", &canvasTransform, true},
      {"a world-space canvas", &world.GetTransform(), false},
      {"the screen canvas again", &canvasTransform, true},
  };
  for (const Case& c : cases) {
    panel.GetTransform().SetParent(c.to, false);
    EXPECT_EQ(ui.IsPointerOverInterface({540, 960}), c.over) << c.parent;
  }
}

TEST_F(PointerTest, TheCanvasScaleFactorScalesRectanglesOnScreen) {
  canvas.scaleFactor = 2.0f;  // 540 × 960 canvas units; the panel is 400 pixels wide now
  // Half of 400 pixels either side of 540 puts the left edge at 340, between the two points
  // tested.
  EXPECT_TRUE(ui.IsPointerOverInterface({345, 960}));
  EXPECT_FALSE(ui.IsPointerOverInterface({335, 960}));
}

TEST_F(PointerTest, TheTopMostGraphicTakesThePointer) {
  engine::Image& front = AddImage("front", {0, 0}, {50, 50});
  EXPECT_EQ(ui.GraphicAt({540, 960}), &front);
  // First among its siblings means drawn first, so front now lies beneath the panel.
  front.GetTransform().SetSiblingIndex(0);
  EXPECT_EQ(ui.GraphicAt({540, 960}), &panel);
  engine::Image& child = AddImage("child", {0, 0}, {20, 20}, &front.GetTransform());
  // A child goes with its parent's place in the order: created last, it is still under the panel
  // because front is.
  EXPECT_EQ(ui.GraphicAt({540, 960}), &panel);

  engine::GameObject& overlay = driver.GetScene().CreateObject("Overlay");
  overlay.AddComponent<engine::Canvas>().sortingOrder = 1;
  overlay.AddComponent<engine::RectTransform>();
  engine::Image& modal = AddImage("modal", {0, 0}, {10, 10}, &overlay.GetTransform());
  // Being the first root would put the overlay at the bottom, if its sorting order of 1 didn't
  // count before the hierarchy.
  overlay.GetTransform().SetSiblingIndex(0);
  EXPECT_EQ(ui.GraphicAt({540, 960}), &modal);
  (void)child;
}

TEST_F(PointerTest, PointerDownAndUpPressAndClickTheButtonUnderThem) {
  // Lies over the middle of the panel and has no button of its own, so the press has to climb to
  // the parent to find one.
  engine::Text& caption = AddRect("caption", {0, 0}, {100, 40}, &panel.GetTransform())
                              .GetGameObject()
                              .AddComponent<engine::Text>();
  engine::Button& button = panel.GetGameObject().AddComponent<engine::Button>();
  int clicks = 0;
  button.AddClickListener([&] { ++clicks; });
  ui.PointerDown({540, 960});  // on the caption, a child of the button
  EXPECT_EQ(button.State(), engine::SelectionState::Pressed);
  // Five pixels from where it went down: a small move that stays over the button still clicks.
  ui.PointerUp({545, 965});
  EXPECT_EQ(clicks, 1);
  ui.PointerDown({540, 960});
  ui.PointerUp({10, 10});  // released away from it
  EXPECT_EQ(clicks, 1);
  // Released elsewhere, the button must still be let go, or it would stay pressed.
  EXPECT_EQ(button.State(), engine::SelectionState::Normal);
  button.SetInteractable(false);
  ui.PointerDown({540, 960});
  ui.PointerUp({540, 960});
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(ui.IsPointerOverInterface({540, 960}));  // a disabled button still covers the screen
  (void)caption;
}

TEST_F(PointerTest, ACancelledPressLetsTheButtonGoWithoutAClick) {
  engine::Button& button = panel.GetGameObject().AddComponent<engine::Button>();
  int clicks = 0;
  button.AddClickListener([&] { ++clicks; });
  ui.PointerDown({540, 960});
  ui.PointerCancel();
  EXPECT_EQ(button.State(), engine::SelectionState::Normal);
  // The cancel has already ended the press, so this late release has nothing to click.
  ui.PointerUp({540, 960});  // the finger the platform took away comes back up over it
  EXPECT_EQ(clicks, 0);
  // Cancelling with no press held must change nothing; the full press that follows still gives its
  // one click.
  ui.PointerCancel();  // nothing pressed
  ui.PointerDown({540, 960});
  ui.PointerUp({540, 960});
  EXPECT_EQ(clicks, 1);
}

}  // namespace

namespace {

class DrawOrderTest : public ::testing::Test, protected test::InterfaceFixture {
 protected:
  // Gathers into a new list on each call, so a second call shows the order after a change and
  // nothing from before it.
  std::vector<engine::Graphic*> Order() {
    std::vector<engine::Graphic*> out;
    ui.CollectDrawOrder(out);
    return out;
  }
};

TEST_F(DrawOrderTest, GraphicsDrawByCanvasOrderThenHierarchyBottomFirst) {
  engine::Image& back = AddImage("back", {0, 0}, {10, 10});
  engine::Image& front = AddImage("front", {0, 0}, {10, 10});
  // Created after front but placed under back, so it must draw right after back: parents come
  // before their children, and a whole branch before the next sibling.
  engine::Image& child = AddImage("child", {0, 0}, {10, 10}, &back.GetTransform());
  engine::GameObject& overlay = driver.GetScene().CreateObject("Overlay");
  overlay.AddComponent<engine::Canvas>().sortingOrder = 1;
  overlay.AddComponent<engine::RectTransform>();
  engine::Image& modal = AddImage("modal", {0, 0}, {10, 10}, &overlay.GetTransform());
  overlay.GetTransform().SetSiblingIndex(0);  // first root, but its canvas sorts on top

  EXPECT_EQ(Order(), (std::vector<engine::Graphic*>{&back, &child, &front, &modal}));
  front.GetTransform().SetSiblingIndex(0);
  // Moving front to the first place changes the order within its canvas only; modal stays last
  // through its canvas's sorting order.
  EXPECT_EQ(Order(), (std::vector<engine::Graphic*>{&front, &back, &child, &modal}));
}

TEST_F(DrawOrderTest, HiddenCanvasesAndWorldSpaceCanvasesAreLeftOut) {
  engine::Image& image = AddImage("image", {0, 0}, {10, 10});
  EXPECT_EQ(Order(), std::vector<engine::Graphic*>{&image});
  canvas.SetEnabled(false);
  EXPECT_TRUE(Order().empty());
  // The image still covers the centre, so a disabled canvas has to stop taking the pointer as well
  // as drawing.
  EXPECT_FALSE(ui.IsPointerOverInterface({540, 960}));
  canvas.SetEnabled(true);
  canvas.renderMode = engine::RenderMode::WorldSpace;
  EXPECT_TRUE(Order().empty());
  // Back to a canvas that draws, so the empty list below can only come from the disabled image.
  canvas.renderMode = engine::RenderMode::ScreenSpaceOverlay;
  image.SetEnabled(false);
  EXPECT_TRUE(Order().empty());
}

}  // namespace
