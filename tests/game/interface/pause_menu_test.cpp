// The pause button, its preferences, the toggles, the reload button and button wiring.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/frame/frame_driver.h"
#include "engine/platform/preferences.h"
#include "engine/render/sprite.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/interface/button_events.h"
#include "game/interface/pause_manger_behaviour.h"
#include "game/interface/toggle_button_behaviour.h"
#include "game/interface/ui_pause_menu_reload.h"
#include "support/temp_folder.h"

using ::testing::ElementsAre;

namespace {

// Drives the pause screen's components through a real scene and a real preference file. Start
// builds a manager over that file, which loads the two stored switches into shared variables as it
// activates. Presses then flip the open flag, swap the sprite and raise a channel, and Save
// carries the switches back to disk. The variables, sprites and channels belong to the fixture and
// outlive a run, so a test can start a second run over the same file. Later tests cover the
// toggle, the reload button and the button bindings on their own.
class PauseMangerTest : public ::testing::Test {
 protected:
  test::TempFolder dir;
  engine::Sprite up, down;
  EventChannel<> opened, closed;
  SharedVariable<bool> isOpen, audio, vibration;
  SharedConstant<bool> hide{true};
  std::vector<std::string> raised;

  struct Run {
    // The driver must stay the first member: the references below are initialised in declaration
    // order, and each comes from the driver or from the one before it.
    engine::FrameDriver driver;
    engine::Preferences& prefs;
    engine::GameObject& button;
    engine::Image& image;
    PauseMangerBehaviour* manager = nullptr;
    explicit Run(const std::filesystem::path& file)
        : prefs(driver.AddModule<engine::Preferences>(file)),
          button(driver.GetScene().CreateObject("PauseButton")),
          image(button.AddComponent<engine::Image>()) {}
  };

  void SetUp() override {
    opened.AddListener([this] { raised.push_back("open"); });
    closed.AddListener([this] { raised.push_back("close"); });
  }

  // A pause manager created over the preference file, its fields set as data would set them.
  std::unique_ptr<Run> Start() {
    auto run = std::make_unique<Run>(dir / "prefs.json");
    engine::GameObject& o = run->driver.GetScene().CreateObject("Pause");
    // The object stays inactive while its fields are filled, because the manager reads the
    // preferences and writes the shared variables when it activates. Activating it earlier would
    // run that step with no variables assigned.
    o.SetActive(false);
    auto& m = o.AddComponent<PauseMangerBehaviour>();
    m.onOpenPanel = opened;
    m.onClosePanel = closed;
    m.isOpen = isOpen;
    m.AudioStatus = audio;
    m.VibrationStatus = vibration;
    m.isToHideOnEndScreen = hide;
    m.spritePauseUp = up;
    m.spritePauseDown = down;
    m.imageButtonPause = run->image;
    o.SetActive(true);
    // The component belongs to the scene inside the run, so this pointer is good only for as long
    // as the run is kept.
    run->manager = &m;
    return run;
  }
  // Prepares the file through a separate Preferences object before a run opens it. An empty
  // optional leaves its key out altogether, which is a different case from storing 0.
  void Store(std::optional<int> audioValue, std::optional<int> vibrationValue) {
    engine::Preferences prefs(dir / "prefs.json");
    if (audioValue) prefs.SetInt("audioON", *audioValue);
    if (vibrationValue) prefs.SetInt("vibrationON", *vibrationValue);
    ASSERT_TRUE(prefs.Save());
  }
};

TEST_F(PauseMangerTest, TwoPressesOpenThenCloseWithTheirSpritesAndChannels) {
  auto run = Start();
  run->manager->ClickedPauseButton();
  EXPECT_TRUE(isOpen.GetValue());
  EXPECT_EQ(run->image.sprite.Get(), &down);
  EXPECT_EQ(run->manager->GetPauseButtonSprite().Get(), &down);
  EXPECT_THAT(raised, ElementsAre("open"));
  run->manager->ClickedPauseButton();
  EXPECT_FALSE(isOpen.GetValue());
  EXPECT_EQ(run->image.sprite.Get(), &up);
  EXPECT_THAT(raised, ElementsAre("open", "close"));
}

// The reset takes the sprite from the flag as it stands and raises neither channel, so listeners
// do not mistake a redraw for the panel opening or closing.
TEST_F(PauseMangerTest, ResetPauseButtonShowsTheSpriteOfTheFlag) {
  auto run = Start();
  isOpen.SetValue(true);
  run->manager->ResetPauseButton();
  EXPECT_EQ(run->image.sprite.Get(), &down);
  isOpen.SetValue(false);
  run->manager->ResetPauseButton();
  EXPECT_EQ(run->image.sprite.Get(), &up);
  EXPECT_TRUE(raised.empty());
}

// A missing key reads as on, and a stored value is on only if it equals 1. Both 2 and -1 therefore
// read as off, unlike the usual rule that any non-zero number is true.
TEST_F(PauseMangerTest, StoredSwitchesReadOnExactlyWhenTheyAreOne) {
  struct Case {
    std::optional<int> audio, vibration;
    bool audioOn, vibrationOn;
  } cases[] = {
      {std::nullopt, std::nullopt, true, true},  // a new install
      {1, 1, true, true},
      {0, 1, false, true},
      {1, 0, true, false},
      {2, -1, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.audio.value_or(-99) << "/" << c.vibration.value_or(-99));
    // Without this, a key written by an earlier case would survive into a case that means it to be
    // missing.
    std::filesystem::remove(dir / "prefs.json");
    Store(c.audio, c.vibration);
    // Both variables start at the opposite of the expected value, so a match shows that the
    // manager wrote them at start.
    audio.SetValue(!c.audioOn);
    vibration.SetValue(!c.vibrationOn);
    auto run = Start();
    EXPECT_EQ(audio.GetValue(), c.audioOn);
    EXPECT_EQ(vibration.GetValue(), c.vibrationOn);
  }
}

TEST_F(PauseMangerTest, SaveWritesBothSwitchesAndTheNextRunStartsWithThem) {
  {
    auto run = Start();
    audio.SetValue(false);
    run->manager->Save();
    EXPECT_EQ(run->prefs.GetInt("audioON", -1), 0);
    // The vibration switch was not touched: with no stored key it began as on, and Save writes it
    // as 1 along with the changed audio switch.
    EXPECT_EQ(run->prefs.GetInt("vibrationON", -1), 1);
    // A second Preferences object reads the file itself, so this passes only if Save reached the
    // disk and did not stop at the values in memory.
    EXPECT_EQ(engine::Preferences(dir / "prefs.json").GetInt("audioON", -1), 0) << "saved to the file at once";
  }
  // The shared variable outlives the first run, so it is turned back on here. Otherwise the false
  // expected below could be left over from before and say nothing about loading.
  audio.SetValue(true);
  auto next = Start();
  EXPECT_FALSE(audio.GetValue());
  EXPECT_TRUE(vibration.GetValue());
}

TEST_F(PauseMangerTest, TheSwitchesReachThePreferencesOnlyThroughSave) {
  auto run = Start();
  audio.SetValue(false);
  EXPECT_FALSE(run->prefs.HasKey("audioON"));
}

TEST_F(PauseMangerTest, HideOnEndScreenHidesThePauseButtonOnlyWhenTheConstantSaysSo) {
  for (bool value : {false, true}) {
    SCOPED_TRACE(value);
    SharedConstant<bool> constant(value);
    auto run = Start();
    // The constant is swapped after the start, which shows that HideOnEndScreen reads it at the
    // call. It is declared ahead of the run, so it also outlives the manager that refers to it.
    run->manager->isToHideOnEndScreen = constant;
    run->manager->HideOnEndScreen();
    EXPECT_EQ(run->button.ActiveSelf(), !value);
  }
}

// Leaves the toggle's image and button references unset on purpose, since finding them on its own
// object is part of what is tested. No frame has run when SetUp ends, so a test can still set more
// fields before the first step.
class ToggleTest : public ::testing::Test {
 protected:
  engine::Sprite on, off, pressed, highlighted;
  SharedVariable<bool> variable;
  engine::FrameDriver driver;
  engine::GameObject& object = driver.GetScene().CreateObject("SoundToggle");
  engine::Image& image = object.AddComponent<engine::Image>();
  engine::Button& button = object.AddComponent<engine::Button>();
  ToggleButtonBehaviour& toggle = object.AddComponent<ToggleButtonBehaviour>();

  void SetUp() override {
    variable.SetValue(true);
    toggle.onSprite = on;
    toggle.offSprite = off;
    toggle.toggleVariable = variable;
  }
};

TEST_F(ToggleTest, BeforeItsFirstFrameItFindsItsImageAndButtonAndShowsTheState) {
  // Assigning a pressed sprite is what makes the first frame switch the button to sprite swapping.
  // Only the pressed entry of its sprite state is replaced.
  toggle.pressedSprite = pressed;
  button.spriteState.highlightedSprite = highlighted;
  driver.Step(0.1f);
  EXPECT_EQ(toggle.image.Get(), &image);
  EXPECT_EQ(toggle.button.Get(), &button);
  EXPECT_EQ(image.sprite.Get(), &on);
  EXPECT_EQ(button.transition, engine::ButtonTransition::SpriteSwap);
  EXPECT_EQ(button.spriteState.pressedSprite.Get(), &pressed);
  EXPECT_EQ(button.spriteState.highlightedSprite.Get(), &highlighted) << "the other state sprites stay";
  button.Press();
  EXPECT_EQ(image.ActiveSprite(), &pressed);
}

TEST_F(ToggleTest, WithoutAPressedSpriteTheButtonKeepsItsOwnTransition) {
  driver.Step(0.1f);
  EXPECT_EQ(button.transition, engine::ButtonTransition::ColorTint);
  EXPECT_EQ(button.spriteState.pressedSprite.Get(), nullptr);
}

TEST_F(ToggleTest, ToggleChangesTheVariableAndTheImageFollowsAtUpdateSprite) {
  driver.Step(0.1f);
  // Toggle writes only the variable. The image keeps the old sprite until UpdateSprite is called,
  // so whoever toggles must also see to the redraw.
  toggle.Toggle();
  EXPECT_FALSE(variable.GetValue());
  EXPECT_EQ(image.sprite.Get(), &on);
  toggle.UpdateSprite();
  EXPECT_EQ(image.sprite.Get(), &off);
  toggle.Toggle();
  toggle.UpdateSprite();
  EXPECT_EQ(image.sprite.Get(), &on);
}

TEST_F(ToggleTest, AMissingVariableOrImageMakesBothOperationsDoNothing) {
  driver.Step(0.1f);
  toggle.toggleVariable = nullptr;
  toggle.Toggle();
  toggle.UpdateSprite();
  EXPECT_TRUE(variable.GetValue());
  EXPECT_EQ(image.sprite.Get(), &on);
  toggle.toggleVariable = variable;
  variable.SetValue(false);
  // A missing image stops only the redraw. Toggle needs just the variable, so the last call still
  // flips it from false to true.
  driver.GetScene().DestroyImmediate(image);
  toggle.UpdateSprite();  // no image left to write: nothing happens
  toggle.Toggle();
  EXPECT_TRUE(variable.GetValue());
}

TEST_F(ToggleTest, AnEditFindsTheComponentsAgainLikeTheFirstFrame) {
  // No frame has run, so the references can only have been filled by this call.
  toggle.OnValidate();
  EXPECT_EQ(toggle.image.Get(), &image);
  EXPECT_EQ(toggle.button.Get(), &button);
}

TEST(PauseMenuReload, ReloadRaisesItsChannel) {
  engine::FrameDriver driver;
  auto& reload = driver.GetScene().CreateObject("Reload").AddComponent<UIPauseMenuReload>();
  reload.Reload();  // without a channel: nothing
  EventChannel<> channel;
  int raised = 0;
  channel.AddListener([&] { ++raised; });
  reload.reload = channel;
  reload.Reload();
  EXPECT_EQ(raised, 1);
}

TEST(ButtonEventsTest, ClickPressAndReleaseReachTheirBindingsWhileEnabled) {
  engine::FrameDriver driver;
  engine::GameObject& object = driver.GetScene().CreateObject("Button");
  object.AddComponent<engine::Image>();
  auto& button = object.AddComponent<engine::Button>();
  EventChannel<> click, press, release;
  std::vector<std::string> seen;
  click.AddListener([&] { seen.push_back("click"); });
  press.AddListener([&] { seen.push_back("press"); });
  release.AddListener([&] { seen.push_back("release"); });
  // Inactive while the bindings are added, so the component starts listening with all three in
  // place.
  object.SetActive(false);
  auto& events = object.AddComponent<ButtonEvents>();
  ASSERT_TRUE(events.onClick.AddBinding(click, "Raise"));
  ASSERT_TRUE(events.onPress.AddBinding(press, "Raise"));
  ASSERT_TRUE(events.onRelease.AddBinding(release, "Raise"));
  object.SetActive(true);

  button.Press();
  button.Release();
  EXPECT_THAT(seen, ElementsAre("press", "release", "click"));
  seen.clear();
  button.Press();
  // Cancel ends the press without a click: the release binding still runs, the click binding does
  // not.
  button.Cancel();
  EXPECT_THAT(seen, ElementsAre("press", "release")) << "a release elsewhere is no click";
  seen.clear();
  events.SetEnabled(false);
  // Click goes through the whole sequence of press, release and click, so an empty list shows that
  // disabling silences all three bindings.
  button.Click();
  EXPECT_TRUE(seen.empty());
  events.SetEnabled(true);
  button.Click();
  EXPECT_THAT(seen, ElementsAre("press", "release", "click"));
}

TEST(ButtonEventsTest, AnAssignedButtonElsewhereIsTheOneListenedTo) {
  engine::FrameDriver driver;
  engine::GameObject& target = driver.GetScene().CreateObject("Target");
  target.AddComponent<engine::Image>();
  auto& button = target.AddComponent<engine::Button>();
  engine::GameObject& wiring = driver.GetScene().CreateObject("Wiring");
  wiring.SetActive(false);
  auto& events = wiring.AddComponent<ButtonEvents>();
  // The wiring object has no button of its own, so the assigned reference is the only way to the
  // target.
  events.button = button;
  EventChannel<> click;
  int clicks = 0;
  click.AddListener([&] { ++clicks; });
  events.onClick.AddBinding(click, "Raise");
  wiring.SetActive(true);
  button.Click();
  EXPECT_EQ(clicks, 1);
  // The button outlives its listener here. The second click must find nothing left to call, so the
  // count stays at 1.
  driver.GetScene().DestroyImmediate(wiring);
  button.Click();
  EXPECT_EQ(clicks, 1);
}

}  // namespace
