/*
 * Tests a picture-book overlay and the data object that feeds it. The type hands out a sprite, its
 * duration and the text in turn, and the overlay puts them on an image and a label, then counts
 * the duration down with the game clock. The tests step a driver by a fixed time and note which
 * sprite is visible after each frame. Scripted touches check when a tap may close the overlay.
 */
#include "game/interface/tutorial_manager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/frame/frame_driver.h"
#include "engine/input/scripted_touch_source.h"
#include "engine/input/touch_input.h"
#include "engine/render/sprite.h"
#include "engine/scene/scene.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/interface/tutorial_type.h"

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace {

// A quarter of a second is exact in binary, so countdowns reach zero on a known frame with no
// rounding drift. Durations are given at 30 to the second: 30 lasts 1 s or four steps, 15 lasts
// 0.5 s or two.
constexpr float DT = 0.25f;

// Calls Show from its own Update, which runs before the overlay's in the same frame.
class ShowFromUpdate : public engine::Component {
 public:
  TutorialManager* overlay = nullptr;
  bool armed = false;
  void Update() override {
    if (!armed) return;
    // Disarmed before the call, so one arming leads to one Show and later frames do not restart
    // the overlay.
    armed = false;
    overlay->Show();
  }
};

class TutorialTest : public ::testing::Test {
 protected:
  engine::Sprite a, b, c;
  TutorialType type;
  SharedVariable<float> speed;
  SharedVariable<bool> showText;
  engine::FrameDriver driver;
  engine::TouchInput& input = driver.AddModule<engine::TouchInput>();
  engine::ScriptedTouchSource& touches = input.AddSource<engine::ScriptedTouchSource>();
  // Created ahead of the overlay, because the test that arms it needs its Update to come first.
  ShowFromUpdate& shower = driver.GetScene().CreateObject("Shower").AddComponent<ShowFromUpdate>();
  engine::GameObject& root = driver.GetScene().CreateObject("Tutorial");
  engine::GameObject& picture = driver.GetScene().CreateObject("Picture", &root.GetTransform());
  engine::Image& image = picture.AddComponent<engine::Image>();
  engine::GameObject& line = driver.GetScene().CreateObject("Line", &root.GetTransform());
  // The text sits one level below the line object. It is the parent, line, that the overlay
  // switches on and off, so the tests look at its active flag and not the caption's.
  engine::GameObject& caption = driver.GetScene().CreateObject("Caption", &line.GetTransform());
  engine::Text& text = caption.AddComponent<engine::Text>();
  TutorialManager& overlay = root.AddComponent<TutorialManager>();

  void SetUp() override {
    picture.AddComponent<engine::RectTransform>();
    a.SetName("A");
    b.SetName("B");
    c.SetName("C");
    a.size = {200, 100};
    b.size = {50, 60};
    type.sprites = {a, b, c};
    type.times = {30, 15, 15};
    type.text = "Tap!";
    speed.SetValue(1.0f);
    showText.SetValue(true);
    overlay.tutorialColor = {1, 0.5f, 0.25f, 1};
    overlay.speedMultiplier = speed;
    overlay.isToShowTutorialText = showText;
    overlay.tutorialType = type;
    overlay.image = image;
    overlay.tutorialTextUI = text;
    shower.overlay = &overlay;
    // Both objects begin hidden, so finding them active later is the work of Show.
    picture.SetActive(false);
    line.SetActive(false);
  }
  std::string Shown() const { return image.sprite ? image.sprite->Name() : "-"; }
  // The sprite on show after each frame.
  std::vector<std::string> Frames(int count) {
    std::vector<std::string> seen;
    for (int i = 0; i < count; ++i) {
      driver.Step(DT);
      seen.push_back(picture.ActiveSelf() ? Shown() : "hidden");
    }
    return seen;
  }
};

// At speed 1, A has 1 s: three steps leave it on show and the fourth brings B, which gives way to
// C two steps later. At speed 2 the same times take half as many steps, so A gives way on the
// second and B lasts one. At speed 0 the countdown never moves and A stays.
TEST_F(TutorialTest, EachSpriteShowsForItsTimeAndTheBookLoops) {
  struct Case {
    float speed;
    std::vector<std::string> frames;
  } cases[] = {
      {1.0f, {"A", "A", "A", "B", "B", "C", "C", "A", "A"}},
      {2.0f, {"A", "B", "C", "A", "A", "B"}},
      {0.0f, {"A", "A", "A", "A"}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.speed);
    speed.SetValue(k.speed);
    overlay.Show();
    EXPECT_EQ(Shown(), "A");
    EXPECT_THAT(Frames(static_cast<int>(k.frames.size())), ElementsAreArray(k.frames));
  }
}

TEST_F(TutorialTest, ShowPutsTheFirstFrameOnTheImageAndTheLabelWithTheColour) {
  overlay.Show();
  EXPECT_TRUE(picture.ActiveSelf());
  EXPECT_TRUE(line.ActiveSelf());
  EXPECT_EQ(Shown(), "A");
  EXPECT_EQ(text.text, "Tap!");
  EXPECT_EQ(image.color, overlay.tutorialColor);
  EXPECT_EQ(text.color, overlay.tutorialColor);
  EXPECT_EQ(picture.GetComponent<engine::RectTransform>()->sizeDelta, engine::Vec2(200, 100));
  // The fourth step ends A's second and brings B, whose own size of 50 by 60 replaces the 200 by
  // 100 of A.
  Frames(4);
  EXPECT_EQ(Shown(), "B");
  EXPECT_EQ(picture.GetComponent<engine::RectTransform>()->sizeDelta, engine::Vec2(50, 60)) << "native size per frame";
}

TEST_F(TutorialTest, ASecondShowStartsOverWithTheFullTime) {
  overlay.Show();
  EXPECT_THAT(Frames(5), ElementsAre("A", "A", "A", "B", "B"));
  // B is halfway through its time here. Show goes back to A with its full second, so neither the
  // position in the book nor the time left is carried over.
  overlay.Show();
  EXPECT_THAT(Frames(4), ElementsAre("A", "A", "A", "B"));
}

TEST_F(TutorialTest, ASingleSpriteIsAppliedAgainEachTimeItsTimeRunsOut) {
  type.sprites = {b};
  type.times = {15};
  overlay.Show();
  // Wiping the colour makes a repeat of the same sprite visible to the test. The 15 lasts two
  // steps: after one the wipe remains, after the second the frame is applied again and the colour
  // returns.
  image.color = {0, 0, 0, 0};
  Frames(1);
  EXPECT_EQ(image.color.a, 0.0f);
  Frames(1);
  EXPECT_EQ(Shown(), "B");
  EXPECT_EQ(image.color, overlay.tutorialColor) << "the frame was shown again";
}

TEST_F(TutorialTest, WithoutTheTextSwitchTheSpritesCycleAndTheTextStaysHidden) {
  showText.SetValue(false);
  overlay.Show();
  EXPECT_THAT(Frames(6), ElementsAre("A", "A", "A", "B", "B", "C"));
  EXPECT_FALSE(line.ActiveSelf());
}

TEST_F(TutorialTest, TheTimerHoldsWhileTheGameClockIsStopped) {
  overlay.Show();
  // Uses up half of A's second. The 20 frames at time scale 0 take nothing from the rest, so two
  // more steps are needed to reach B.
  Frames(2);
  driver.Clock().SetTimeScale(0.0f);
  EXPECT_THAT(Frames(20), ::testing::Each("A"));
  driver.Clock().SetTimeScale(1.0f);
  EXPECT_THAT(Frames(2), ElementsAre("A", "B"));
}

TEST_F(TutorialTest, ATouchThatBeginsHidesTheOverlayInThatFrame) {
  overlay.hideOnClick = true;
  overlay.Show();
  Frames(1);
  // The touch begins in the next frame, and the overlay must be gone by the end of that same
  // frame, without waiting for the finger to lift.
  touches.Down(0, {500, 500}).Wait(2).Up(0, {500, 500});
  EXPECT_THAT(Frames(1), ElementsAre("hidden"));
  EXPECT_FALSE(line.ActiveSelf());
}

TEST_F(TutorialTest, ATouchAlreadyDownWhenTheOverlayAppearsDoesNotHideIt) {
  overlay.hideOnClick = true;
  touches.Down(0, {500, 500}).Wait(6).Up(0, {500, 500});
  // The touch begins in this frame, before Show. Later frames only see it held, and a held touch
  // does not count as a tap.
  Frames(1);
  overlay.Show();
  EXPECT_THAT(Frames(3), ElementsAre("A", "A", "A"));
}

// Here the touch begins in the very frame in which the overlay opens, so looking for a new touch
// is not enough. The overlay must ignore touches from its opening frame, or the tap that opened it
// would close it at once.
TEST_F(TutorialTest, ATouchThatBeginsInTheFrameTheOverlayAppearsWasAlreadyDown) {
  overlay.hideOnClick = true;
  touches.Down(0, {500, 500});
  shower.armed = true;  // shows in the touch's first frame, before the overlay's own update
  EXPECT_THAT(Frames(2), ElementsAre("A", "A"));
}

TEST_F(TutorialTest, WithoutHideOnClickTouchesLeaveTheOverlayAlone) {
  overlay.Show();
  touches.Down(0, {500, 500});
  EXPECT_THAT(Frames(1), ElementsAre("A"));
}

TEST_F(TutorialTest, ShowOnStartShowsBeforeTheFirstFrame) {
  engine::GameObject& other = driver.GetScene().CreateObject("Other");
  engine::GameObject& pic = driver.GetScene().CreateObject("Pic", &other.GetTransform());
  auto& img = pic.AddComponent<engine::Image>();
  pic.SetActive(false);
  // This overlay has no speed, text switch or label assigned, so it also shows that a picture
  // alone is enough to start.
  auto& second = other.AddComponent<TutorialManager>();
  second.tutorialType = type;
  second.image = img;
  second.showOnStart = true;
  driver.Step(DT);
  EXPECT_TRUE(pic.ActiveSelf());
  EXPECT_EQ(img.sprite.Get(), &a);
}

TEST(TutorialTypeTest, GetSpriteHandsOutTheFramesInOrderAndLoops) {
  engine::Sprite a, b;
  TutorialType type;
  type.sprites = {a, b};
  type.times = {30, 15};
  type.text = "Swipe";
  // The index is moved on before it is used, so -1 makes the first call return frame 0.
  EXPECT_EQ(type.index, -1);
  std::vector<std::pair<const engine::Sprite*, float>> seen;
  for (int i = 0; i < 3; ++i) {
    engine::Ref<engine::Sprite> sprite;
    float time = -1;
    std::string line;
    type.GetSprite(sprite, time, line);
    EXPECT_EQ(line, "Swipe");
    seen.emplace_back(sprite.Get(), time);
  }
  EXPECT_THAT(seen, ElementsAre(std::pair<const engine::Sprite*, float>{&a, 1.0f},
                                std::pair<const engine::Sprite*, float>{&b, 0.5f},
                                std::pair<const engine::Sprite*, float>{&a, 1.0f}));
  // The third call returned a, so without the reset b would be next. Getting a again shows that
  // the position was rewound.
  type.Reset();
  engine::Ref<engine::Sprite> sprite;
  float time = 0;
  std::string line;
  type.GetSprite(sprite, time, line);
  EXPECT_EQ(sprite.Get(), &a);
}

TEST(TutorialTypeTest, AFrameWithoutATimeLastsNoTime) {
  engine::Sprite a, b;
  TutorialType type;
  type.sprites = {a, b};
  // One time for two sprites: the second frame has no entry, and its duration comes back as 0
  // instead of being read past the end of the list.
  type.times = {30};
  engine::Ref<engine::Sprite> sprite;
  float time = -1;
  std::string line;
  type.GetSprite(sprite, time, line);
  type.GetSprite(sprite, time, line);
  EXPECT_EQ(sprite.Get(), &b);
  EXPECT_EQ(time, 0.0f);
}

}  // namespace
