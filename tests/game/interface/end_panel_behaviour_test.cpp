/*
 * Checks the delay between asking for an end panel and the raise of its channel. The delay runs on
 * game time, while the listeners note real time, so pausing or slowing the clock shows up as a
 * later raise. The win and lose panels wait independently of each other, and a wait is dropped
 * when the object is deactivated. A missing channel or delay has to be reported once and raise
 * nothing.
 */
#include "game/interface/end_panel_behaviour.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/log.h"
#include "engine/frame/frame_driver.h"
#include "engine/scene/scene.h"
#include "game/interface/pause_behaviour.h"

using ::testing::ElementsAre;
using Verdane::Managers::EndPanelBehaviour;

namespace {

// A quarter of a second is exact in binary, as are the delays and time scales used here, so the
// times can be compared without a tolerance.
constexpr float DT = 0.25f;

// The channels and lists are declared before the driver and so outlive it and the scene objects
// that refer to them. The object and its components need the driver first.
class EndPanelTest : public ::testing::Test {
 protected:
  EventChannel<> win;
  EventChannel<> lose;
  std::vector<double> winAt;  // real time of each raise
  std::vector<double> loseAt;
  engine::FrameDriver driver;
  engine::GameObject& object = driver.GetScene().CreateObject("Panels");
  EndPanelBehaviour& panels = object.AddComponent<EndPanelBehaviour>();
  PauseBehaviour& pause = object.AddComponent<PauseBehaviour>();

  void SetUp() override {
    panels.OnActivateWinScreen = win;
    panels.OnActivateLoseScreen = lose;
    panels.delayToShowWinPanel = 1.5f;
    panels.delayToShowLosePanel = 0.5f;
    win.AddListener([this] { winAt.push_back(driver.Clock().UnscaledTime()); });
    lose.AddListener([this] { loseAt.push_back(driver.Clock().UnscaledTime()); });
  }
};

TEST_F(EndPanelTest, TheDelayCountsGameTimeSoPauseAndSlowMotionStretchIt) {
  struct Phase {
    int frames;
    float timeScale;
  };
  // The delay of 1.5 s is used up in parts. Paused, 0.5 s pass, then 3 s add nothing, then the
  // last 1 s runs: 4.5. In slow motion the remaining 1 s takes 1 / 0.125 = 8 s, giving 8.5.
  struct Case {
    const char* name;
    std::vector<Phase> phases;
    double realTime;
  } cases[] = {
      {"running", {{20, 1.0f}}, 1.5},
      {"paused for 3 s", {{2, 1.0f}, {12, 0.0f}, {20, 1.0f}}, 4.5},
      {"slow motion after 0.5 s", {{2, 1.0f}, {40, 0.125f}}, 8.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EventChannel<> shown;
    double at = -1.0;
    engine::FrameDriver d;
    auto& p = d.GetScene().CreateObject("Panels").AddComponent<EndPanelBehaviour>();
    auto& clock = p.GetGameObject().AddComponent<PauseBehaviour>();
    p.OnActivateWinScreen = shown;
    p.delayToShowWinPanel = 1.5f;
    shown.AddListener([&] { at = d.Clock().UnscaledTime(); });
    p.ShowWinPanel();
    for (const Phase& phase : c.phases) {
      // Stopping and resuming go through the pause component, as in play; other scales are set on
      // the clock itself.
      if (phase.timeScale == 0.0f || phase.timeScale == 1.0f) {
        clock.SetPauseState(phase.timeScale == 0.0f);
      } else {
        d.Clock().SetTimeScale(phase.timeScale);
      }
      d.Run(phase.frames, DT);
    }
    EXPECT_DOUBLE_EQ(at, c.realTime);
  }
}

TEST_F(EndPanelTest, WinThenLoseRaisesBothEachAfterItsOwnDelayAndOnlyOnce) {
  panels.ShowWinPanel();
  driver.Step(DT);
  // Asked for one frame later but with the shorter delay, the lose panel comes first, at 0.25 +
  // 0.5 = 0.75, and must not disturb the win panel's wait.
  panels.ShowLosePanel();
  driver.Run(12, DT);
  EXPECT_THAT(winAt, ElementsAre(1.5));
  EXPECT_THAT(loseAt, ElementsAre(0.75));
}

TEST_F(EndPanelTest, TheDelayIsReadWhenThePanelIsAskedFor) {
  SharedVariable<float> delay;
  delay.SetValue(1.0f);
  panels.delayToShowWinPanel = ValueRef<float>::Of(delay);
  panels.ShowWinPanel();
  // If the wait read the variable again, nothing would be raised within the 2 s that follow.
  delay.SetValue(3.0f);
  driver.Run(8, DT);
  EXPECT_THAT(winAt, ElementsAre(1.0));
}

TEST_F(EndPanelTest, AMissingChannelOrDelayReferenceIsAnErrorAndShowsNothing) {
  struct Case {
    const char* name;
    bool win;
    bool channel;
    bool delay;
  } cases[] = {
      {"lose without its channel", false, false, true},
      {"win without its channel", true, false, true},
      {"win reading a missing variable", true, true, false},
      {"lose reading a missing constant", false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::FrameDriver d;
    auto& p = d.GetScene().CreateObject("Panels").AddComponent<EndPanelBehaviour>();
    EventChannel<> shown;
    int raised = 0;
    shown.AddListener([&] { ++raised; });
    // These references pick the side under test, so one body serves both panels; a channel that is
    // not assigned stays missing.
    engine::Ref<EventChannel<>>& channel = c.win ? p.OnActivateWinScreen : p.OnActivateLoseScreen;
    ValueRef<float>& delay = c.win ? p.delayToShowWinPanel : p.delayToShowLosePanel;
    if (c.channel) channel = shown;
    // A null variable and a null constant are the two ways in which a delay can refer to nothing.
    if (!c.delay) {
      if (c.win) {
        delay.SetVariable(nullptr);
      } else {
        delay.SetConstant(nullptr);
      }
    }
    engine::LogCapture log;
    c.win ? p.ShowWinPanel() : p.ShowLosePanel();
    d.Run(8, DT);
    EXPECT_EQ(log.Count("Missing references: EndPanelBehaviour"), 1);
    EXPECT_EQ(raised, 0);
  }
}

TEST_F(EndPanelTest, DeactivatingThePanelsObjectDropsAPendingPanel) {
  panels.ShowWinPanel();
  driver.Run(2, DT);
  // A third of the delay has passed. Switching the object on again must not resume the wait, and
  // the 2.5 s that follow would be ample for the rest of it.
  object.SetActive(false);
  object.SetActive(true);
  driver.Run(10, DT);
  EXPECT_TRUE(winAt.empty());
}

}  // namespace
