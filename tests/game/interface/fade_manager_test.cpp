/*
 * Checks a fader that moves the opacity of an image by tweens, frame by frame. Here a fade out
 * covers the screen by taking the opacity to 1 and a fade in uncovers it by taking it to 0; a
 * complete fade runs both in that order. The rig records the opacity after each frame and keeps a
 * journal of when channels and callbacks fire, and a table runs the overloads against both.
 * Further tests cover a stopped clock, changes in mid-chain, destruction, the shared Instance, a
 * driver without tweens and wiring from data files.
 */
#include "game/interface/fade_manager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "engine/data/asset_database.h"
#include "engine/data/data_source.h"
#include "engine/data/template.h"
#include "engine/frame/frame_driver.h"
#include "engine/scene/scene.h"
#include "engine/tween/tweens.h"
#include "engine/ui/image.h"

using ::testing::ElementsAreArray;
using ::testing::FloatNear;
using ::testing::Pointwise;

namespace {

// The default duration in the rig is 0.5 s, so a default move takes two frames of this length.
// Quarters and halves are exact in binary, which keeps the summed times exact too.
constexpr float DT = 0.25f;

// A fader on a full-screen image, a channel and callbacks that note what they saw.
struct FadeRig {
  engine::FrameDriver driver;
  engine::Tweens& tweens = driver.AddModule<engine::Tweens>();
  engine::GameObject& object = driver.GetScene().CreateObject("Fader");
  engine::Image& image = object.AddComponent<engine::Image>();
  FadeManager& fader = object.AddComponent<FadeManager>();
  EventChannel<> channel;
  SharedVariable<float> duration;
  std::vector<std::string> journal;

  FadeRig() {
    // The colour channels differ from each other and from 0 and 1, so a move that wrote to them as
    // well as to the opacity would show.
    image.color = {0.2f, 0.3f, 0.4f, 0.0f};
    fader.fadeImage = image;
    duration.SetValue(0.5f);
    // The fader holds a reference to the variable, not its present value, so a test can change the
    // duration between two moves of a chain.
    fader.fadeDuration = ValueRef<float>::Of(duration);
    channel.AddListener([this] { Note("channel"); });
  }

  // What happened, with the opacity and the game time at that moment.
  void Note(const char* what) {
    char line[64];
    // Two decimals absorb small float errors, so the journal can be compared as plain text, for
    // example "channel a=1.00 t=0.50".
    std::snprintf(line, sizeof line, "%s a=%.2f t=%.2f", what, image.color.a, driver.Clock().TimeSinceStart());
    journal.push_back(line);
  }
  FadeManager::Callback Callback() {
    return [this] { Note("callback"); };
  }
  std::vector<float> Frames(int count) {
    std::vector<float> seen;
    for (int i = 0; i < count; ++i) {
      driver.Step(DT);
      seen.push_back(image.color.a);
    }
    return seen;
  }
};

// Inheriting from the rig lets the tests use its members by their bare names, and each test gets a
// new rig because GoogleTest builds a new fixture for it.
class FadeManagerTest : public ::testing::Test, protected FadeRig {};

struct FadeCase {
  const char* name;
  float startOpacity;
  std::function<void(FadeRig&, FadeManager&)> start;
  std::vector<float> opacities;  // after each frame of 0.25 s
  std::vector<std::string> journal;
};

// Every case runs on its own rig: the table lists what the operation does, frame by frame.
TEST(FadeManagerOperations, EachMoveAndChainRunsInItsOrderWithItsChannelAndCallback) {
  using T = FadeRig;
  using F = FadeManager;
  // A move with no time given lasts 0.5 s, so FadeOut() reads 0.5 and then 1. In a chain each half
  // gets the whole duration: FadeCompleteWithEventAfter(0.75f, ...) takes three frames up and
  // three down and reports at t=1.50, while the EventBetween forms report at full cover, before
  // the way down. A channel is raised ahead of a callback given with it, and an empty callback is
  // accepted and skipped. Repeated values at the end of a row check that the image rests there.
  const FadeCase cases[] = {
      {"FadeOut()", 0, [](T&, F& f) { f.FadeOut(); }, {0.5f, 1, 1}, {}},
      {"FadeOut(time)", 0, [](T&, F& f) { f.FadeOut(1.0f); }, {0.25f, 0.5f, 0.75f, 1, 1}, {}},
      {"FadeOut(channel)", 0, [](T& t, F& f) { f.FadeOut(t.channel); }, {0.5f, 1, 1}, {"channel a=1.00 t=0.50"}},
      {"FadeOut(callback)", 0, [](T& t, F& f) { f.FadeOut(t.Callback()); }, {0.5f, 1}, {"callback a=1.00 t=0.50"}},
      {"FadeOut(empty callback)", 0, [](T&, F& f) { f.FadeOut(F::Callback()); }, {0.5f, 1}, {}},
      {"FadeOut(time, callback)", 0, [](T& t, F& f) { f.FadeOut(0.25f, t.Callback()); }, {1, 1},
       {"callback a=1.00 t=0.25"}},
      {"FadeIn()", 1, [](T&, F& f) { f.FadeIn(); }, {0.5f, 0, 0}, {}},
      {"FadeIn(time)", 1, [](T&, F& f) { f.FadeIn(0.75f); }, {2.0f / 3, 1.0f / 3, 0}, {}},
      {"FadeIn(channel)", 1, [](T& t, F& f) { f.FadeIn(t.channel); }, {0.5f, 0}, {"channel a=0.00 t=0.50"}},
      {"FadeIn(callback)", 1, [](T& t, F& f) { f.FadeIn(t.Callback()); }, {0.5f, 0}, {"callback a=0.00 t=0.50"}},
      {"FadeIn(time, callback)", 1, [](T& t, F& f) { f.FadeIn(0.25f, t.Callback()); }, {0},
       {"callback a=0.00 t=0.25"}},
      {"FadeIn(time, channel, callback)", 1, [](T& t, F& f) { f.FadeIn(0.25f, t.channel, t.Callback()); }, {0},
       {"channel a=0.00 t=0.25", "callback a=0.00 t=0.25"}},
      {"FadeIn(time, channel, empty callback)", 1, [](T& t, F& f) { f.FadeIn(0.5f, t.channel, nullptr); }, {0.5f, 0},
       {"channel a=0.00 t=0.50"}},
      {"FadeComplete()", 0, [](T&, F& f) { f.FadeComplete(); }, {0.5f, 1, 0.5f, 0, 0}, {}},
      {"FadeComplete(time)", 0, [](T&, F& f) { f.FadeComplete(0.25f); }, {1, 0, 0}, {}},
      {"FadeCompleteWithEventBetween(channel)", 0, [](T& t, F& f) { f.FadeCompleteWithEventBetween(t.channel); },
       {0.5f, 1, 0.5f, 0, 0}, {"channel a=1.00 t=0.50"}},
      {"FadeCompleteWithEventBetween(callback)", 0,
       [](T& t, F& f) { f.FadeCompleteWithEventBetween(t.Callback()); }, {0.5f, 1, 0.5f, 0},
       {"callback a=1.00 t=0.50"}},
      {"FadeCompleteWithEventBetween(empty callback)", 0,
       [](T&, F& f) { f.FadeCompleteWithEventBetween(F::Callback()); }, {0.5f, 1, 0.5f, 0}, {}},
      {"FadeCompleteWithEventBetween(time, channel)", 0,
       [](T& t, F& f) { f.FadeCompleteWithEventBetween(0.25f, t.channel); }, {1, 0, 0}, {"channel a=1.00 t=0.25"}},
      {"FadeCompleteWithEventBetween(time, callback)", 0,
       [](T& t, F& f) { f.FadeCompleteWithEventBetween(0.25f, t.Callback()); }, {1, 0},
       {"callback a=1.00 t=0.25"}},
      {"FadeCompleteWithEventAfter(channel)", 0, [](T& t, F& f) { f.FadeCompleteWithEventAfter(t.channel); },
       {0.5f, 1, 0.5f, 0, 0}, {"channel a=0.00 t=1.00"}},
      {"FadeCompleteWithEventAfter(callback)", 0, [](T& t, F& f) { f.FadeCompleteWithEventAfter(t.Callback()); },
       {0.5f, 1, 0.5f, 0}, {"callback a=0.00 t=1.00"}},
      {"FadeCompleteWithEventAfter(time, channel)", 0,
       [](T& t, F& f) { f.FadeCompleteWithEventAfter(0.75f, t.channel); },
       {1.0f / 3, 2.0f / 3, 1, 2.0f / 3, 1.0f / 3, 0, 0}, {"channel a=0.00 t=1.50"}},
      {"FadeCompleteWithEventAfter(time, callback)", 0,
       [](T& t, F& f) { f.FadeCompleteWithEventAfter(0.25f, t.Callback()); }, {1, 0, 0},
       {"callback a=0.00 t=0.50"}},
  };
  for (const FadeCase& c : cases) {
    SCOPED_TRACE(c.name);
    FadeRig t;
    t.image.color.a = c.startOpacity;
    c.start(t, t.fader);
    // The length of the opacity list sets how many frames run, so adding a value to a row also
    // lengthens its run.
    std::vector<float> seen = t.Frames(static_cast<int>(c.opacities.size()));
    EXPECT_THAT(seen, Pointwise(FloatNear(1e-5f), c.opacities));
    EXPECT_THAT(t.journal, ElementsAreArray(c.journal));
    // A finished move or chain must leave no tween behind, as one would go on writing to the
    // image.
    EXPECT_EQ(t.tweens.ActiveCount(), 0u);
    EXPECT_FLOAT_EQ(t.image.color.r, 0.2f) << "a move only touches the opacity";
    EXPECT_FLOAT_EQ(t.image.color.b, 0.4f);
  }
}

TEST_F(FadeManagerTest, StartFadedCoversTheFirstFrameWithoutATweenAndFadeInUncoversOverTheDefault) {
  // The flag is set after the component was added and still takes effect, so it is read no earlier
  // than the first frame.
  fader.startFaded = true;
  driver.Step(DT);
  EXPECT_FLOAT_EQ(image.color.a, 1.0f);
  EXPECT_EQ(tweens.ActiveCount(), 0u);
  fader.FadeIn();
  EXPECT_THAT(Frames(2), Pointwise(FloatNear(1e-5f), std::vector<float>{0.5f, 0.0f}));
}

TEST_F(FadeManagerTest, WithoutStartFadedTheImageKeepsTheDesignersOpacity) {
  image.color.a = 0.3f;
  driver.Step(DT);
  EXPECT_FLOAT_EQ(image.color.a, 0.3f);
}

TEST_F(FadeManagerTest, EachMoveOfAChainReadsTheDurationWhenItStarts) {
  // The first move keeps its 0.5 s and takes two frames. The callback then sets 1 s, so the way
  // back takes four frames of 0.25 each. Reading the duration once for the whole chain would give
  // 0.5 and 0 there.
  fader.FadeCompleteWithEventBetween([this] { duration.SetValue(1.0f); });
  EXPECT_THAT(Frames(6), Pointwise(FloatNear(1e-5f), std::vector<float>{0.5f, 1, 0.75f, 0.5f, 0.25f, 0}));
}

// The journal shows t=0.50 although ten frames have run, because eight of them added no game time.
// The second half starts a move while the clock is stopped: it must hold at 1 and then take its
// full two frames.
TEST_F(FadeManagerTest, AStoppedClockHoldsARunningMoveAndOneStartedWhileStopped) {
  fader.FadeOut(channel);
  Frames(1);
  driver.Clock().SetTimeScale(0.0f);
  EXPECT_THAT(Frames(8), ::testing::Each(FloatNear(0.5f, 1e-5f)));
  EXPECT_TRUE(journal.empty());
  driver.Clock().SetTimeScale(1.0f);
  Frames(1);
  EXPECT_THAT(journal, ElementsAreArray({"channel a=1.00 t=0.50"}));

  journal.clear();
  driver.Clock().SetTimeScale(0.0f);
  fader.FadeIn(channel);
  EXPECT_THAT(Frames(4), ::testing::Each(FloatNear(1.0f, 1e-5f)));
  driver.Clock().SetTimeScale(1.0f);
  EXPECT_THAT(Frames(2), Pointwise(FloatNear(1e-5f), std::vector<float>{0.5f, 0}));
  EXPECT_EQ(journal.size(), 1u);
}

// Callers rely on the completion for timing, so a move that changes nothing must not report early.
// After one frame the journal is empty, and the channel is raised at 0.5 s.
TEST_F(FadeManagerTest, AMoveToWhereTheImageAlreadyIsStillTakesItsDuration) {
  image.color.a = 1.0f;
  fader.FadeOut(channel);
  Frames(1);
  EXPECT_TRUE(journal.empty());
  Frames(1);
  EXPECT_THAT(journal, ElementsAreArray({"channel a=1.00 t=0.50"}));
}

TEST_F(FadeManagerTest, AFaderDestroyedMidChainEndsItWithoutACall) {
  fader.FadeCompleteWithEventAfter(channel);
  Frames(1);
  // Only the fader goes; its image stays in the scene at 0.5. The chain had three frames left, so
  // the six that follow would show any move or call that still ran.
  driver.GetScene().DestroyImmediate(fader);
  Frames(6);
  EXPECT_TRUE(journal.empty());
  EXPECT_FLOAT_EQ(image.color.a, 0.5f);
}

TEST_F(FadeManagerTest, InstanceIsTheFaderCreatedLastAndReadsEmptyOnceItIsGone) {
  EXPECT_EQ(FadeManager::Instance.Get(), &fader);
  FadeManager& second = driver.GetScene().CreateObject("Second").AddComponent<FadeManager>();
  EXPECT_EQ(FadeManager::Instance.Get(), &second);
  driver.GetScene().DestroyImmediate(second.GetGameObject());
  // Instance does not fall back to the first fader, although that one is still alive.
  EXPECT_EQ(FadeManager::Instance.Get(), nullptr);
}

TEST(FadeManagerWithoutTweens, AMoveLandsAtOnceAndItsChainStillRuns) {
  // This driver has no Tweens module and is never stepped, so both moves and the callback between
  // them have to happen inside the one call below.
  engine::FrameDriver bare;
  engine::GameObject& o = bare.GetScene().CreateObject("Fader");
  auto& i = o.AddComponent<engine::Image>();
  auto& f = o.AddComponent<FadeManager>();
  f.fadeImage = i;
  i.color.a = 0.0f;
  int between = 0;
  f.FadeCompleteWithEventBetween([&] {
    EXPECT_FLOAT_EQ(i.color.a, 1.0f);
    ++between;
  });
  EXPECT_EQ(between, 1);
  EXPECT_FLOAT_EQ(i.color.a, 0.0f);
}

// FadeOut has several overloads, and the argumentType in the data selects the one that takes a
// channel. Raising channels/go therefore starts the fade and hands it channels/covered to raise at
// the end.
TEST(FadeManagerData, DataPicksAnOverloadByItsArgumentTypeAndSetsTheEasing) {
  engine::MemorySource source({
      {"channels/go.json", R"({"type": "EventChannel"})"},
      {"channels/covered.json", R"({"type": "EventChannel"})"},
      {"ui/fader.json", R"({"type": "Template", "root": {"name": "Fader", "components": [
        {"type": "Image", "color": [0, 0, 0, 0]},
        {"type": "FadeManager", "fadeImage": ".", "startFaded": false, "fadeDuration": 0.5, "fadeEaseType": "InQuad"},
        {"type": "EventChannelListener", "channel": "channels/go", "response": [
          {"object": ".", "component": "FadeManager", "operation": "FadeOut", "argumentType": "Ref<EventChannel>",
           "argument": "channels/covered"}]}]}})"},
  });
  engine::AssetDatabase db;
  db.Load(source);
  // GoogleTest evaluates the message only when the assertion fails, so the first error is read
  // only if there is one.
  ASSERT_TRUE(db.Errors().empty()) << db.Errors()[0].Format();
  // The driver is declared after the database and so destroyed before it, which takes the scene
  // away while the assets it uses still exist.
  engine::FrameDriver driver;
  driver.AddModule<engine::Tweens>();
  engine::GameObject& fader = db.Find<engine::Template>("ui/fader")->Instantiate(driver.GetScene());
  int covered = 0;
  db.Find<EventChannel<>>("channels/covered")->AddListener([&] { ++covered; });
  db.Find<EventChannel<>>("channels/go")->Raise();
  driver.Step(0.25f);
  // The square of 0.5 is 0.25, where a linear fade would read 0.5, so this also proves that the
  // easing came from the data.
  EXPECT_FLOAT_EQ(fader.GetComponent<engine::Image>()->color.a, 0.25f) << "InQuad at half time";
  driver.Step(0.25f);
  EXPECT_EQ(covered, 1);
}

}  // namespace
