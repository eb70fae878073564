// A small interface wired entirely from data files (pause button, sound and haptics toggles,
// win panel, image fader, shader transition, tutorial overlay, sound player, level label) and
// driven frame by frame: the pause stops the game clock for everything that counts game time
// at once, and the sound switch survives into the next run through the preference file.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/data/asset_database.h"
#include "engine/data/data_source.h"
#include "engine/data/template.h"
#include "engine/frame/frame_driver.h"
#include "engine/platform/haptics.h"
#include "engine/platform/preferences.h"
#include "engine/render/sprite.h"
#include "engine/scene/scene.h"
#include "engine/tween/tweens.h"
#include "engine/ui/image.h"
#include "engine/ui/interface_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/interface/fade_manager.h"
#include "game/interface/sound_set.h"
#include "game/interface/update_label_behaviour.h"
#include "game/interface/vibration_behaviour.h"
#include "support/data_errors.h"
#include "support/temp_folder.h"

namespace {

// All expected values below are counted in frames of this length: a fade of 1 s takes four, and
// the win panel's delay of 1.5 s takes six.
constexpr float DT = 0.25f;

// The keys are asset paths, used without ".json" wherever one asset names another. Object paths
// start at the template's root, so Pause refers to itself as "Pause" and the caption is
// "Tutorial/Line/Caption". Raising levelWin starts three things at once: the delayed win panel, a
// 1 s FadeOut on the image fader and a StartFadeIn on the shader transition. Both of those cover
// the screen despite their opposite names. The two full-screen images have raycastTarget off, so
// that taps still reach the buttons under them.
const std::map<std::string, std::string> FILES = {
    {"channels/levelWin.json", R"({"type": "EventChannel"})"},
    {"channels/showWin.json", R"({"type": "EventChannel"})"},
    {"channels/pauseOpened.json", R"({"type": "EventChannel"})"},
    {"channels/pauseClosed.json", R"({"type": "EventChannel"})"},
    {"channels/playSound.json", R"({"type": "EventChannel<SoundSet>"})"},
    {"channels/covered.json", R"({"type": "EventChannel"})"},
    {"vars/startFaded.json", R"({"type": "SharedVariable<bool>", "value": false})"},
    {"vars/tutorialSpeed.json", R"({"type": "SharedVariable<float>", "value": 1})"},
    {"vars/tutorialText.json", R"({"type": "SharedVariable<bool>", "value": true})"},
    {"tuning/transitionSpeed.json", R"({"type": "SharedConstant<float>", "value": 1})"},
    {"materials/transition.json", R"({"type": "Material", "shader": "Transition",
                                      "floats": [{"name": "_Progress", "value": 0}]})"},
    {"tutorials/tap.json", R"({"type": "TutorialType", "sprites": ["sprites/on", "sprites/off"], "times": [30, 15],
                               "text": "Tap!"})"},
    {"vars/pauseOpen.json", R"({"type": "SharedVariable<bool>"})"},
    {"vars/audioOn.json", R"({"type": "SharedVariable<bool>", "value": true})"},
    {"vars/vibrationOn.json", R"({"type": "SharedVariable<bool>", "value": true})"},
    {"vars/levelNumber.json", R"({"type": "SharedVariable<int>", "value": 12})"},
    {"tuning/hidePause.json", R"({"type": "SharedConstant<bool>", "value": true})"},
    {"sprites/pauseUp.json", R"({"type": "Sprite"})"},
    {"sprites/pauseDown.json", R"({"type": "Sprite"})"},
    {"sprites/on.json", R"({"type": "Sprite"})"},
    {"sprites/off.json", R"({"type": "Sprite"})"},
    {"clips/click.json", R"({"type": "AudioClip", "file": "clips/click.wav"})"},
    {"sounds/click.json", R"({"type": "SoundSet", "tag": "ui", "soundsElements": ["clips/click"],
                              "isOnePlayShoot": true})"},
    {"ui/hud.json", R"({"type": "Template", "root": {"name": "Hud",
      "components": [
        {"type": "Canvas"}, {"type": "RectTransform"}, {"type": "PauseBehaviour"},
        {"type": "EndPanelBehaviour", "delayToShowWinPanel": 1.5, "delayToShowLosePanel": 1,
         "OnActivateWinScreen": "channels/showWin", "OnActivateLoseScreen": "channels/showWin"},
        {"type": "EventChannelListener", "channel": "channels/levelWin", "response": [
          {"object": ".", "component": "EndPanelBehaviour", "operation": "ShowWinPanel"},
          {"object": "Fader", "component": "FadeManager", "operation": "FadeOut", "argumentType": "float",
           "argument": 1},
          {"object": "Transition", "component": "FadeManagerBehaviour", "operation": "StartFadeIn",
           "argument": "channels/covered"}]},
        {"type": "EventChannelListener", "channel": "channels/showWin", "response": [
          {"object": "WinPanel", "operation": "SetActive", "argument": true},
          {"object": "Pause", "component": "PauseMangerBehaviour", "operation": "HideOnEndScreen"}]},
        {"type": "EventChannelListener", "channel": "channels/pauseOpened", "response": [
          {"object": ".", "component": "PauseBehaviour", "operation": "SetPauseState", "argument": true}]},
        {"type": "EventChannelListener", "channel": "channels/pauseClosed", "response": [
          {"object": ".", "component": "PauseBehaviour", "operation": "SetPauseState", "argument": false},
          {"object": "Pause", "component": "PauseMangerBehaviour", "operation": "Save"}]},
        {"type": "EventChannelListener<SoundSet>", "channel": "channels/playSound", "response": [
          {"object": "Sound", "component": "AudioBehaviour", "operation": "PlaySound"}]}],
      "children": [
        {"name": "Pause", "position": [-400, 800, 0], "components": [
          {"type": "RectTransform", "sizeDelta": [120, 120]}, {"type": "Image", "sprite": "sprites/pauseUp"},
          {"type": "Button"},
          {"type": "PauseMangerBehaviour", "onOpenPanel": "channels/pauseOpened",
           "onClosePanel": "channels/pauseClosed", "isOpen": "vars/pauseOpen", "AudioStatus": "vars/audioOn",
           "VibrationStatus": "vars/vibrationOn", "isToHideOnEndScreen": "tuning/hidePause",
           "spritePauseUp": "sprites/pauseUp", "spritePauseDown": "sprites/pauseDown", "imageButtonPause": "Pause"},
          {"type": "ButtonEvents", "onClick": [
            {"object": "Pause", "component": "PauseMangerBehaviour", "operation": "ClickedPauseButton"}]}]},
        {"name": "SoundToggle", "position": [-200, 0, 0], "components": [
          {"type": "RectTransform"}, {"type": "Image"}, {"type": "Button"},
          {"type": "ToggleButtonBehaviour", "onSprite": "sprites/on", "offSprite": "sprites/off",
           "toggleVariable": "vars/audioOn"},
          {"type": "ButtonEvents", "onClick": [
            {"object": "SoundToggle", "component": "ToggleButtonBehaviour", "operation": "Toggle"},
            {"object": "SoundToggle", "component": "ToggleButtonBehaviour", "operation": "UpdateSprite"}]}]},
        {"name": "VibrationToggle", "position": [200, 0, 0], "components": [
          {"type": "RectTransform"}, {"type": "Image"}, {"type": "Button"},
          {"type": "ToggleButtonBehaviour", "onSprite": "sprites/on", "offSprite": "sprites/off",
           "pressedSprite": "sprites/pauseDown", "toggleVariable": "vars/vibrationOn"},
          {"type": "ButtonEvents", "onClick": [
            {"object": "VibrationToggle", "component": "ToggleButtonBehaviour", "operation": "Toggle"},
            {"object": "VibrationToggle", "component": "ToggleButtonBehaviour", "operation": "UpdateSprite"}]}]},
        {"name": "WinPanel", "active": false, "components": [{"type": "RectTransform"}, {"type": "Image"}]},
        {"name": "Fader", "components": [
          {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
          {"type": "Image", "color": [0, 0, 0, 0], "raycastTarget": false},
          {"type": "FadeManager", "fadeImage": "Fader", "fadeDuration": 0.5, "fadeEaseType": "Linear"}]},
        {"name": "Transition", "components": [
          {"type": "FadeManagerBehaviour", "enabled": false, "fadeMaterial": "materials/transition",
           "transition": {"keys": [{"time": 0, "value": 0, "inTangent": 1, "outTangent": 1},
                                   {"time": 1, "value": 1, "inTangent": 1, "outTangent": 1}]},
           "timeScale": "tuning/transitionSpeed", "fadeCompleted": "channels/covered",
           "startFaded": "vars/startFaded"}],
         "children": [{"name": "Cover", "components": [
           {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
           {"type": "Image", "raycastTarget": false}]}]},
        {"name": "Tutorial", "components": [
          {"type": "TutorialManager", "tutorialColor": [1, 1, 1, 1], "speedMultiplier": "vars/tutorialSpeed",
           "isToShowTutorialText": "vars/tutorialText", "tutorialType": "tutorials/tap", "image": "Tutorial/Picture",
           "tutorialTextUI": "Tutorial/Line/Caption", "showOnStart": true}],
         "children": [
           {"name": "Picture", "active": false, "components": [{"type": "RectTransform"},
                                                                {"type": "Image", "raycastTarget": false}]},
           {"name": "Line", "active": false, "children": [{"name": "Caption", "components": [
             {"type": "RectTransform"}, {"type": "Text", "raycastTarget": false}]}]}]},
        {"name": "Sound", "components": [
          {"type": "AudioSource"}, {"type": "AudioBehaviour", "audioStatus": "vars/audioOn", "audioSource": "Sound"}]},
        {"name": "Haptics", "components": [{"type": "VibrationBehaviour", "vibrationStatus": "vars/vibrationOn"}]},
        {"name": "LevelLabel", "components": [
          {"type": "RectTransform"}, {"type": "Text", "raycastTarget": false},
          {"type": "UpdateLabelBehaviour", "label": "LevelLabel", "levelPlaying": "vars/levelNumber"}]}]}})"},
};

// One run of the game's interface: its own data, its own driver, the shared preference file.
struct InterfaceRun {
  // The driver comes after the database and is destroyed first, so the scene is gone before the
  // assets it refers to. The three pointers below it refer to things the driver owns and must not
  // be used after it.
  engine::MemorySource source{FILES};
  engine::AssetDatabase db;
  engine::FrameDriver driver;
  engine::InterfaceSystem* ui = nullptr;
  engine::AudioSystem* audio = nullptr;
  engine::GameObject* hud = nullptr;

  // The modules are added before the template is instantiated, so that components find them from
  // their first moment. Tweens matters most for the timings here, since without it the image fader
  // jumps straight to its end value.
  explicit InterfaceRun(const std::filesystem::path& prefs) {
    db.Load(source);
    driver.AddModule<engine::Tweens>();
    ui = &driver.AddModule<engine::InterfaceSystem>();
    audio = &driver.AddModule<engine::AudioSystem>();
    driver.AddModule<engine::Preferences>(prefs);
    driver.AddModule<engine::Haptics>();
    // FILES holds no wave file, so the clip is given its samples here, which leaves it something
    // to play.
    Asset<engine::AudioClip>("clips/click").SetSamples(std::vector<float>(4800, 0.5f), 1, engine::AudioData::RATE);
    // The hud stays null when the data has errors. A test has to check that before it calls
    // Object() or anything built on it.
    if (db.Errors().empty()) hud = &Asset<engine::Template>("ui/hud").Instantiate(driver.GetScene());
  }
  template <class T>
  T& Asset(const char* path) {
    T* asset = db.Find<T>(path);
    EXPECT_NE(asset, nullptr) << path;
    return *asset;
  }
  // The path is looked up below the hud, with slashes between levels, and finds inactive objects
  // such as WinPanel too.
  engine::GameObject& Object(const char* path) { return hud->GetTransform().Find(path)->GetGameObject(); }
  // A tap on the object's rectangle through the interface's pointer routing.
  void Tap(const char* path) {
    engine::Vec2 point = Object(path).GetComponent<engine::RectTransform>()->ScreenRect().Center();
    // Pressing and releasing at the same point makes a click. The button's responses run within
    // these calls, so a test can check their results without stepping a frame.
    ui->PointerDown(point);
    ui->PointerUp(point);
  }
  bool Flag(const char* path) { return Asset<SharedVariable<bool>>(path).GetValue(); }
  // Sprites are compared by address, which works because each path stands for one loaded asset.
  const engine::Sprite* Shown(const char* path) { return Object(path).GetComponent<engine::Image>()->sprite.Get(); }
  float Cover() { return Object("Fader").GetComponent<engine::Image>()->color.a; }
  float Progress() { return Asset<engine::Material>("materials/transition").GetFloat("_Progress"); }
  const engine::Sprite* Tutorial() { return Object("Tutorial/Picture").GetComponent<engine::Image>()->sprite.Get(); }
  // Counts the voices that one raise of the channel starts. Taking the difference matters because
  // an earlier click may still be sounding, and no frame runs between the two counts that could
  // end a voice.
  std::size_t PlayClick() {
    std::size_t before = audio->Mixer().VoiceCount();
    Asset<EventChannel<Verdane::Managers::SoundSet>>("channels/playSound").Raise(
        &Asset<Verdane::Managers::SoundSet>("sounds/click"));
    return audio->Mixer().VoiceCount() - before;
  }
};

// One win is followed through a pause. Two frames run after it, then twelve with the clock
// stopped, then four more, so the six running frames make up the 1.5 s the panel waits for. A
// second run then starts from the same data and the preference file the first one left.
TEST(InterfaceScene, PauseHoldsEverythingOnGameTimeAndTheSoundSwitchSurvivesTheRun) {
  test::TempFolder dir;
  const auto prefs = dir / "prefs.json";
  {
    InterfaceRun run(prefs);
    ASSERT_TRUE(run.db.Errors().empty()) << test::ErrorLines(run.db.Errors());
    ASSERT_NE(run.hud, nullptr);
    int covered = 0;
    run.Asset<EventChannel<>>("channels/covered").AddListener([&] { ++covered; });
    // One frame lets the components start before anything is checked. The tutorial picture is
    // inactive in the data, so finding it active shows that showOnStart has worked.
    run.driver.Step(DT);
    EXPECT_TRUE(run.Flag("vars/audioOn")) << "a new install has sound on";
    EXPECT_TRUE(run.Object("Tutorial/Picture").ActiveSelf());
    EXPECT_EQ(run.Object("Tutorial/Line/Caption").GetComponent<engine::Text>()->text, "Tap!");
    EXPECT_EQ(run.Shown("SoundToggle"), &run.Asset<engine::Sprite>("sprites/on"));
    EXPECT_EQ(run.PlayClick(), 1u);
    // The label is called directly, as no channel in the data leads to it.
    run.Object("LevelLabel").GetComponent<UpdateLabelBehaviour>()->ShowLabel();
    EXPECT_EQ(run.Object("LevelLabel").GetComponent<engine::Text>()->text, "level 12");

    // The level is won: the win panel is due 1.5 s later, both faders cover over 1 s, and the
    // tutorial's first sprite has 0.25 s left.
    run.Asset<EventChannel<>>("channels/levelWin").Raise();
    // Two frames are 0.5 s, half of the 1 s both fades take. The image fader's own fadeDuration is
    // 0.5, so a value of 1 here would mean that the argument in the data was ignored.
    run.driver.Run(2, DT);
    EXPECT_FLOAT_EQ(run.Cover(), 0.5f);
    EXPECT_NEAR(run.Progress(), 0.5f, 1e-5f);
    EXPECT_EQ(run.Tutorial(), &run.Asset<engine::Sprite>("sprites/on"));

    // The tap runs through the button to the pause component, which raises pauseOpened, and the
    // listener on the hud then stops the clock. The flag and the sprite have changed before the
    // next frame.
    run.Tap("Pause");
    EXPECT_TRUE(run.Flag("vars/pauseOpen"));
    EXPECT_EQ(run.Shown("Pause"), &run.Asset<engine::Sprite>("sprites/pauseDown"));
    // Taken right after the tap, so even one frame of game time slipping through before the clock
    // stops would show.
    const double gameTime = run.driver.Clock().TimeSinceStart();
    // Twelve frames are 3 s of real time, well beyond the 0.5 s the fades still need and the 1 s
    // left before the panel. Anything that counted real time would have finished by the end of
    // them.
    run.driver.Run(12, DT);
    EXPECT_EQ(run.driver.Clock().TimeScale(), 0.0f);
    EXPECT_DOUBLE_EQ(run.driver.Clock().TimeSinceStart(), gameTime);
    EXPECT_FLOAT_EQ(run.Cover(), 0.5f) << "the fade holds";
    EXPECT_NEAR(run.Progress(), 0.5f, 1e-5f) << "the transition holds";
    EXPECT_EQ(covered, 0);
    EXPECT_FALSE(run.Object("WinPanel").ActiveSelf()) << "the panel waits";
    EXPECT_EQ(run.Tutorial(), &run.Asset<engine::Sprite>("sprites/on")) << "the tutorial timer holds";

    // Buttons have to work while the game clock is stopped, or the pause could never be closed.
    // The data lists Toggle before UpdateSprite, so the sprite is picked from the new value.
    run.Tap("SoundToggle");
    EXPECT_FALSE(run.Flag("vars/audioOn"));
    EXPECT_EQ(run.Shown("SoundToggle"), &run.Asset<engine::Sprite>("sprites/off"));
    EXPECT_EQ(run.PlayClick(), 0u);

    run.Tap("Pause");  // closes, restarts the clock and saves the switches
    EXPECT_FALSE(run.Flag("vars/pauseOpen"));
    // A new Preferences object reads the file itself, which shows that closing the pause has
    // written it and that nothing waits for the run to end. The default of -1 tells a missing key
    // from a stored 0.
    EXPECT_EQ(engine::Preferences(prefs).GetInt("audioON", -1), 0);
    EXPECT_EQ(engine::Preferences(prefs).GetInt("vibrationON", -1), 1);

    // The fades stood at 0.5 and need two more frames. Starting again from 0 would leave them at
    // 0.5 here, and running on through the pause would have completed them earlier.
    run.driver.Run(2, DT);
    EXPECT_FLOAT_EQ(run.Cover(), 1.0f) << "the fade went on where it stood";
    EXPECT_NEAR(run.Progress(), 1.0f, 1e-5f);
    // Only the shader transition is given this channel. The image fader is called with a duration
    // alone and announces nothing.
    EXPECT_EQ(covered, 1);
    EXPECT_EQ(run.Tutorial(), &run.Asset<engine::Sprite>("sprites/off"));
    // Four running frames have passed since the win, which is 1 s. The checks after the fifth and
    // sixth frames pin the panel to 1.5 s exactly.
    EXPECT_FALSE(run.Object("WinPanel").ActiveSelf());
    run.driver.Run(1, DT);
    EXPECT_FALSE(run.Object("WinPanel").ActiveSelf());
    run.driver.Run(1, DT);
    EXPECT_TRUE(run.Object("WinPanel").ActiveSelf()) << "1.5 s of game time after the win";
    // The same showWin channel that activates the panel also calls HideOnEndScreen, and the
    // tuning/hidePause constant is true in the data.
    EXPECT_FALSE(run.Object("Pause").ActiveSelf()) << "the pause button hides on the end screen";
    // The frames add up as 1 + 2 + 12 + 2 + 1 + 1 = 19. Unscaled time includes the paused ones,
    // unlike the game time that held the panel back.
    EXPECT_DOUBLE_EQ(run.driver.Clock().UnscaledTime(), 19 * DT);

    // The capture begins just before the call, so the count covers this one vibration. It is
    // expected to go through because the vibration switch was left on.
    engine::LogCapture log;
    run.driver.GetScene().FindObjectOfType<Verdane::Managers::VibrationBehaviour>()->Soft();
    EXPECT_EQ(log.Count("Vibration SoftImpact"), 1);
  }

  // FILES still gives vars/audioOn the value true, so the false read below can only come from the
  // preference file. Vibration was saved as on and has to come back as on, which shows that the
  // two switches are stored apart.
  InterfaceRun next(prefs);
  ASSERT_NE(next.hud, nullptr);
  next.driver.Step(DT);
  EXPECT_FALSE(next.Flag("vars/audioOn")) << "the next run starts with sound off";
  EXPECT_TRUE(next.Flag("vars/vibrationOn"));
  // The button has to show the restored value from the start, with no tap to refresh it, and the
  // sound player has to obey the same value.
  EXPECT_EQ(next.Shown("SoundToggle"), &next.Asset<engine::Sprite>("sprites/off"));
  EXPECT_EQ(next.PlayClick(), 0u);
}

}  // namespace
