/*
 * Builds small trees of rectangles under the fixture's screen canvas and checks the exact areas
 * they report, in canvas units through CanvasRect and in pixels through ScreenRect, which differ
 * by the canvas's scaleFactor. Anchors, pivot, position and size are changed directly on the
 * components, and the next read must already show the change, with no frame stepped in between.
 * The later tests move, add and destroy parents, canvases and rectangles to check that a
 * rectangle's links upward are found again.
 */
#include "engine/ui/rect_transform.h"

#include <gtest/gtest.h>

#include "ui_fixture.h"

using engine::Rect;
using engine::Vec2;

namespace {

class RectTransformTest : public ::testing::Test, protected test::InterfaceFixture {};

TEST_F(RectTransformTest, AScreenCanvasCoversTheScreenInItsOwnUnits) {
  canvas.scaleFactor = 2.0f;
  // The fixture's screen is 1080 by 1920 pixels, so a scale of 2 leaves 540 by 960 canvas units;
  // 800 by 600 later gives 400 by 300.
  EXPECT_EQ(canvasRect.CanvasRect(), (Rect{0, 0, 540, 960}));
  EXPECT_EQ(canvasRect.ScreenRect(), (Rect{0, 0, 1080, 1920}));
  ui.SetScreenSize({800, 600});
  EXPECT_EQ(canvasRect.CanvasRect(), (Rect{0, 0, 400, 300}));
}

TEST_F(RectTransformTest, ACentreAnchoredRectSitsItsPivotAtTheAnchoredPosition) {
  canvas.scaleFactor = 2.0f;
  auto& rect = AddRect("label", {10, 20}, {100, 50});
  // The anchor is the canvas centre, (270, 480). Adding the position (10, 20) and taking off half
  // the size gives (230, 475), which doubles to (460, 950) on screen.
  EXPECT_EQ(rect.CanvasRect(), (Rect{270 + 10 - 50, 480 + 20 - 25, 100, 50}));
  EXPECT_EQ(rect.ScreenRect(), (Rect{460, 950, 200, 100}));
  rect.pivot = {0, 0};
  EXPECT_EQ(rect.CanvasRect(), (Rect{280, 500, 100, 50}));
}

TEST_F(RectTransformTest, StretchedAnchorsTakeTheParentsAreaPlusTheSizeDelta) {
  auto& panel = AddRect("panel", {0, 0}, {200, 100});
  auto& inset = AddRect("inset", {0, 0}, {-20, -20}, &panel.GetTransform());
  // Anchors at opposite corners span the parent, so sizeDelta is added to its 200 by 100: -20
  // leaves 180 by 80, centred, hence 10 in from each side.
  inset.anchorMin = {0, 0};
  inset.anchorMax = {1, 1};
  Rect p = panel.CanvasRect();
  EXPECT_EQ(inset.CanvasRect(), (Rect{p.x + 10, p.y + 10, 180, 80}));
  auto& corner = AddRect("corner", {5, 5}, {10, 10}, &panel.GetTransform());
  // Both anchors on one corner make sizeDelta the plain size again. The pivot (1, 0) sits at XMax
  // + 5, so the left edge is 10 before that, at XMax - 5.
  corner.anchorMin = corner.anchorMax = {1, 0};
  corner.pivot = {1, 0};
  EXPECT_EQ(corner.CanvasRect(), (Rect{p.XMax() - 5, p.y + 5, 10, 10}));
}

// What a rectangle keeps of its place follows it, and every rectangle below it, when it moves
// to another parent.
TEST_F(RectTransformTest, TheCanvasAndParentRectangleFollowAMoveToAnotherParent) {
  engine::GameObject& overlayObject = driver.GetScene().CreateObject("Overlay");
  auto& overlay = overlayObject.AddComponent<engine::Canvas>();
  auto& overlayRect = overlayObject.AddComponent<engine::RectTransform>();
  overlay.scaleFactor = 2.0f;
  engine::GameObject& plain = driver.GetScene().CreateObject("plain", &canvasObject.GetTransform());
  auto& panel = AddRect("panel", {0, 0}, {100, 100});
  auto& label = AddRect("label", {0, 0}, {10, 10}, &panel.GetTransform());
  // Reading the label before any move means a value kept from this first place would show up as a
  // wrong answer in the loop.
  EXPECT_EQ(label.ScreenRect(), (Rect{535, 955, 10, 10}));

  struct Case {
    const char* parent;
    engine::Transform* to;
    const engine::Canvas* canvas;
    const engine::RectTransform* parentRect;
    Rect labelOnScreen;
  };
  // On the overlay the label is centred at (270, 480) in canvas units, so its corner (265, 475)
  // doubles to (530, 950). With no parent rectangle it is centred on the origin, hence (-5, -5).
  const Case cases[] = {
      {"another canvas", &overlayObject.GetTransform(), &overlay, &overlayRect, Rect{530, 950, 20, 20}},
      {"an object without a rectangle", &plain.GetTransform(), &canvas, nullptr, Rect{-5, -5, 10, 10}},
      {"the scene root", nullptr, nullptr, nullptr, Rect{-5, -5, 10, 10}},
      {"the first canvas again", &canvasObject.GetTransform(), &canvas, &canvasRect, Rect{535, 955, 10, 10}},
  };
  for (const Case& c : cases) {
    // The panel keeps its local position through the move, so it is centred in whichever rectangle
    // it lands under. Only the panel is moved; the label must notice through its parent.
    panel.GetTransform().SetParent(c.to, false);
    EXPECT_EQ(panel.GetCanvas(), c.canvas) << c.parent;
    EXPECT_EQ(panel.ParentRect(), c.parentRect) << c.parent;
    EXPECT_EQ(label.GetCanvas(), c.canvas) << c.parent;
    EXPECT_EQ(label.ParentRect(), &panel) << c.parent;
    EXPECT_EQ(label.ScreenRect(), c.labelOnScreen) << c.parent;
  }
}

TEST_F(RectTransformTest, ACanvasOrRectangleAddedOrDestroyedAboveIsSeen) {
  engine::Scene& scene = driver.GetScene();
  engine::GameObject& group = scene.CreateObject("group", &canvasObject.GetTransform());
  auto& item = AddRect("item", {0, 0}, {10, 10}, &group.GetTransform());
  EXPECT_EQ(item.ParentRect(), nullptr);
  EXPECT_EQ(item.GetCanvas(), &canvas);

  auto& groupRect = group.AddComponent<engine::RectTransform>();
  EXPECT_EQ(item.ParentRect(), &groupRect);
  auto& inner = group.AddComponent<engine::Canvas>();
  EXPECT_EQ(item.GetCanvas(), &inner);
  // Destroying the nearest canvas must uncover the next one further up, not leave the item without
  // any.
  scene.DestroyImmediate(inner);
  EXPECT_EQ(item.GetCanvas(), &canvas);
  scene.DestroyImmediate(groupRect);
  EXPECT_EQ(item.ParentRect(), nullptr);
  scene.DestroyImmediate(canvas);
  EXPECT_EQ(item.GetCanvas(), nullptr);
}

TEST_F(RectTransformTest, TheAnchoredPositionIsTheLocalPosition) {
  auto& rect = AddRect("caption", {3, 4}, {10, 10});
  // The depth of 7 is no part of the anchored position, and setting that position afterwards must
  // leave it alone.
  rect.GetTransform().SetLocalPosition({3, 0, 7});
  EXPECT_EQ(rect.AnchoredPosition(), (Vec2{3, 0}));
  rect.SetAnchoredPosition({1, 2});
  EXPECT_EQ(rect.GetTransform().LocalPosition(), (engine::Vec3{1, 2, 7}));
}

TEST_F(RectTransformTest, ImagesKeepTheirFillInRangeAndTakeTheirSpritesSize) {
  auto& image = AddImage("bar", {0, 0}, {10, 10});
  image.SetFillAmount(1.5f);
  EXPECT_FLOAT_EQ(image.FillAmount(), 1.0f);
  image.SetFillAmount(-0.5f);
  EXPECT_FLOAT_EQ(image.FillAmount(), 0.0f);
  image.SetFillAmount(0.52f);
  EXPECT_FLOAT_EQ(image.FillAmount(), 0.52f);
  engine::Sprite sprite;
  sprite.size = {64, 32};
  image.SetNativeSize();  // no sprite: unchanged
  EXPECT_EQ(image.Rect()->sizeDelta, (Vec2{10, 10}));
  image.sprite = sprite;
  image.SetNativeSize();
  EXPECT_EQ(image.Rect()->sizeDelta, (Vec2{64, 32}));
}

}  // namespace
