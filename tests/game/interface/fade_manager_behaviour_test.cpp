/*
 * Steps a shader-driven screen transition through fixed frames and checks the _Progress value it
 * writes to a material, the visibility of its cover object and the frame in which its channel is
 * raised. For this component a fade in covers the screen, taking _Progress to 1, and a fade out
 * uncovers it. The fixture joins a fader, a child image and two recorded channels to one frame
 * driver; a test builds the fader, starts a fade, steps the driver and compares. The fader's
 * fields have to be set while its object is inactive, because waking already acts on them.
 */
#include "game/interface/fade_manager_behaviour.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "engine/frame/frame_driver.h"
#include "engine/render/material.h"
#include "engine/scene/scene.h"
#include "engine/tween/animation_curve.h"
#include "engine/ui/image.h"

using ::testing::ElementsAre;
using ::testing::FloatNear;
using ::testing::Pointwise;
using Verdane::Managers::FadeManagerBehaviour;

namespace {

class FadeManagerBehaviourTest : public ::testing::Test {
 protected:
  // Members above the driver are destroyed after it, since C++ tears members down in reverse
  // order. The fader writes to its material when it is destroyed, so the material must outlive the
  // scene.
  engine::Material material;
  SharedConstant<float> speed{1.0f};
  SharedVariable<bool> startFaded;
  EventChannel<> completed;
  EventChannel<> other;
  std::vector<long> raisedAt;  // frame numbers
  std::vector<long> otherAt;
  engine::FrameDriver driver;
  engine::GameObject& root = driver.GetScene().CreateObject("Transition");
  engine::GameObject& cover = driver.GetScene().CreateObject("Cover", &root.GetTransform());
  engine::Image& image = cover.AddComponent<engine::Image>();
  FadeManagerBehaviour* fader = nullptr;

  void SetUp() override {
    material.SetFloat("_Progress", 0.0f);
    completed.AddListener([this] { raisedAt.push_back(static_cast<long>(driver.Clock().FrameCount())); });
    other.AddListener([this] { otherAt.push_back(static_cast<long>(driver.Clock().FrameCount())); });
  }
  // Builds the fader the way a template does: fields first, then the object wakes.
  FadeManagerBehaviour& Make(engine::AnimationCurve curve = engine::AnimationCurve::Linear(0, 0, 0.5f, 1)) {
    root.SetActive(false);
    fader = &root.AddComponent<FadeManagerBehaviour>();
    fader->fadeMaterial = material;
    fader->transition = std::move(curve);
    fader->timeScale = speed;
    fader->fadeCompleted = completed;
    fader->startFaded = startFaded;
    // The fader begins disabled and no test enables it, so starting a fade has to switch it on.
    fader->SetEnabled(false);
    // Waking applies startFaded, shows or hides the cover and gives the image its material, all
    // before a frame has run.
    root.SetActive(true);
    return *fader;
  }
  float Progress() const { return material.GetFloat("_Progress"); }
  std::vector<float> Frames(int count, float dt) {
    std::vector<float> seen;
    for (int i = 0; i < count; ++i) {
      driver.Step(dt);
      seen.push_back(Progress());
    }
    return seen;
  }
};

// The curve spans 0.5 s and a frame lasts 0.125 s, so at speed 1 each frame adds 0.25 and the
// fourth reaches 1. At speed 2 the same curve takes two frames. The extra frames at the end of
// each list show that progress stays at 1 and the channel is not raised again.
TEST_F(FadeManagerBehaviourTest, AFadeInFollowsTheCurveAndAnnouncesInTheFrameItReachesTheEnd) {
  struct Case {
    float speed;
    std::vector<float> progress;
    long raisedInFrame;
  } cases[] = {
      {1.0f, {0.25f, 0.5f, 0.75f, 1.0f, 1.0f}, 4},
      {2.0f, {0.5f, 1.0f, 1.0f}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.speed);
    engine::Material m;
    SharedConstant<float> s(c.speed);
    EventChannel<> done;
    std::vector<long> at;
    done.AddListener([&] { at.push_back(static_cast<long>(driver.Clock().FrameCount())); });
    engine::GameObject& o = driver.GetScene().CreateObject("T");
    driver.GetScene().CreateObject("C", &o.GetTransform()).AddComponent<engine::Image>();
    o.SetActive(false);
    auto& f = o.AddComponent<FadeManagerBehaviour>();
    f.fadeMaterial = m;
    f.transition = engine::AnimationCurve::Linear(0, 0, 0.5f, 1);
    f.timeScale = s;
    f.SetEnabled(false);
    o.SetActive(true);
    // The driver is shared by both cases and its frame count keeps growing, so the expected frame
    // is counted from here.
    long start = static_cast<long>(driver.Clock().FrameCount());
    f.StartFadeIn(done);
    std::vector<float> seen;
    for (std::size_t i = 0; i < c.progress.size(); ++i) {
      driver.Step(0.125f);
      seen.push_back(m.GetFloat("_Progress"));
    }
    EXPECT_THAT(seen, Pointwise(FloatNear(1e-5f), c.progress));
    EXPECT_THAT(at, ElementsAre(start + c.raisedInFrame));
    EXPECT_FALSE(f.Enabled()) << "the fader rests between fades";
    // The material, speed and channel are locals of this pass, so the fader that refers to them
    // has to go before they do.
    driver.GetScene().DestroyImmediate(o);
  }
}

TEST_F(FadeManagerBehaviourTest, AFadeOutTakesTheCoverAwayHidesItAndRaisesNothingByItself) {
  Make();
  EXPECT_FALSE(cover.ActiveSelf()) << "a fader that does not start faded hides its cover";
  // The material stands at 0 here, yet the first frame reads 0.75: a fade out starts from full
  // cover whatever the material held, then loses 0.25 a frame.
  fader->StartFade(false);
  EXPECT_TRUE(cover.ActiveSelf());
  EXPECT_THAT(Frames(4, 0.125f), Pointwise(FloatNear(1e-5f), std::vector<float>{0.75f, 0.5f, 0.25f, 0.0f}));
  EXPECT_FALSE(cover.ActiveSelf());
  EXPECT_TRUE(raisedAt.empty());
}

TEST_F(FadeManagerBehaviourTest, StartFadeOutRaisesItsChannelWhenTheCoverIsGone) {
  Make();
  // The channel passed here replaces the one Make() set, which is why raisedAt is still empty at
  // the end.
  fader->StartFadeOut(other);
  Frames(3, 0.125f);
  EXPECT_TRUE(otherAt.empty());
  Frames(1, 0.125f);
  EXPECT_EQ(otherAt.size(), 1u);
  EXPECT_FALSE(cover.ActiveSelf());
  // It stays the completion channel: a later fade in started directly raises it.
  fader->StartFade(true);
  Frames(4, 0.125f);
  EXPECT_EQ(otherAt.size(), 2u);
  EXPECT_TRUE(raisedAt.empty());
  // A fade out started directly announces nothing, whatever a fade out before it did.
  fader->StartFade(false);
  Frames(4, 0.125f);
  EXPECT_EQ(otherAt.size(), 2u);
}

TEST_F(FadeManagerBehaviourTest, StartingFadedCoversAtOnceAndTheFirstFadeInOnlyAnnouncesANextFrame) {
  startFaded.SetValue(true);
  // Progress is put at 0 so that the 1 read after Make() can only come from the fader waking.
  material.SetFloat("_Progress", 0.0f);
  Make();
  EXPECT_FLOAT_EQ(Progress(), 1.0f);
  EXPECT_TRUE(cover.ActiveSelf());
  driver.Step(0.125f);
  long frame = static_cast<long>(driver.Clock().FrameCount());
  // The screen is already covered, so this call uses up the startFaded flag instead of running the
  // curve. The announcement waits for the next frame, which lets a caller finish its own work
  // first.
  fader->StartFadeIn(completed);
  EXPECT_FALSE(startFaded.GetValue());
  EXPECT_FALSE(fader->Enabled()) << "nothing is animated";
  EXPECT_TRUE(raisedAt.empty());
  driver.Step(0.125f);
  EXPECT_THAT(raisedAt, ElementsAre(frame + 1));
  EXPECT_FLOAT_EQ(Progress(), 1.0f);

  // With the flag used up, the second fade in is an ordinary one and runs the curve from its
  // beginning.
  fader->StartFadeIn(completed);
  EXPECT_THAT(Frames(2, 0.125f), Pointwise(FloatNear(1e-5f), std::vector<float>{0.25f, 0.5f}));
}

// Twelve of the sixteen frames pass with the clock stopped. The four that count add 0.25 each, so
// progress is 0.5 after two of them and 1 after the other two.
TEST_F(FadeManagerBehaviourTest, AStoppedClockHoldsAFadeAlsoOneStartedWhileStopped) {
  Make();
  driver.Clock().SetTimeScale(0.0f);
  fader->StartFadeIn(completed);
  EXPECT_THAT(Frames(6, 0.125f), ::testing::Each(FloatNear(0.0f, 1e-6f)));
  EXPECT_TRUE(raisedAt.empty()) << "a fade started while paused waits for the clock";
  driver.Clock().SetTimeScale(1.0f);
  Frames(2, 0.125f);
  EXPECT_FLOAT_EQ(Progress(), 0.5f);
  driver.Clock().SetTimeScale(0.0f);
  EXPECT_THAT(Frames(6, 0.125f), ::testing::Each(FloatNear(0.5f, 1e-6f)));
  driver.Clock().SetTimeScale(1.0f);
  Frames(2, 0.125f);
  EXPECT_EQ(raisedAt.size(), 1u);
  EXPECT_FLOAT_EQ(Progress(), 1.0f);
}

// Neither case can move along its curve: one key has no length, and a speed of 0 adds no time. A
// fade must still finish within one frame, or whoever waits for its channel would wait forever.
TEST_F(FadeManagerBehaviourTest, AFaderThatCannotAdvanceEndsAtOnce) {
  struct Case {
    const char* name;
    engine::AnimationCurve curve;
    float speed;
  } cases[] = {
      {"a curve of one key", engine::AnimationCurve(std::vector<engine::Keyframe>{{0.0f, 1.0f, 0.0f, 0.0f}}), 1.0f},
      {"a speed factor of 0", engine::AnimationCurve::Linear(0, 0, 0.5f, 1), 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    raisedAt.clear();
    SharedConstant<float> s(c.speed);
    Make(c.curve);
    fader->timeScale = s;
    fader->StartFadeIn(completed);
    Frames(1, 0.125f);
    EXPECT_EQ(raisedAt.size(), 1u);
    EXPECT_FLOAT_EQ(Progress(), 1.0f) << "the cover is drawn when its completion is announced";
    fader->StartFade(false);
    Frames(1, 0.125f);
    EXPECT_FALSE(cover.ActiveSelf());
    // Only the component is removed. The root and cover stay for the next pass, where Make() adds
    // a new fader to them.
    driver.GetScene().DestroyImmediate(*fader);
  }
}

TEST_F(FadeManagerBehaviourTest, DestructionLeavesTheSharedMaterialClear) {
  Make();
  fader->StartFadeIn(completed);
  Frames(2, 0.125f);
  ASSERT_GT(Progress(), 0.0f);
  // The material outlives the fader, so a value left at 0.5 would still be there for the next user
  // of it. The frame after this call lets the removal take effect before the check.
  driver.GetScene().Destroy(root);
  driver.Step(0.125f);
  EXPECT_FLOAT_EQ(Progress(), 0.0f);
}

TEST_F(FadeManagerBehaviourTest, TheCoverImageTakesTheTransitionMaterial) {
  Make();
  EXPECT_EQ(image.material.Get(), &material);
}

}  // namespace
