// The mini-game tests' common ground: a frame driver with scripted touches and a main camera,
// the mini-games' data (styles, tutorial types, the tutorial overlay and one template per
// mini-game, at their default tuning) loaded into an asset database, and a stand-in for the
// task that polls a mini-game from its routine once a frame.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/camera/camera.h"
#include "engine/camera/camera_system.h"
#include "engine/data/asset_database.h"
#include "engine/data/data_source.h"
#include "engine/data/template.h"
#include "engine/frame/frame_driver.h"
#include "engine/input/scripted_touch_source.h"
#include "engine/input/touch_input.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene.h"
#include "engine/scene/transform.h"
#include "game/challenges/task_interaction.h"
#include "game/interface/tutorial_manager.h"
#include "game/runner/fighting_style.h"
#include "support/data_errors.h"

namespace test {

using Result = TaskInteraction::InteractionResult;

inline std::map<std::string, std::string> InteractionFiles() {
  return {
      {"styles/karate.json",
       R"({"type": "FightingStyle", "taskData": {"hitTime": 0.5, "animationSpeedMultiplier": 2}})"},
      {"styles/boxing.json", R"({"type": "FightingStyle", "taskData": {"hitTime": 0.25}})"},
      // Named like the first style, yet another asset.
      {"variants/karate.json", R"({"type": "FightingStyle", "taskData": {"hitTime": 0.5}})"},
      {"sprites/tap-1.json", R"({"type": "Sprite"})"},
      {"sprites/tap-2.json", R"({"type": "Sprite"})"},
      {"sprites/swipe.json", R"({"type": "Sprite"})"},
      {"tutorials/tap.json", R"({"type": "TutorialType", "sprites": ["sprites/tap-1", "sprites/tap-2"],
                                 "times": [15, 15], "text": "Tap!"})"},
      {"tutorials/swipe.json", R"({"type": "TutorialType", "sprites": ["sprites/swipe"], "times": [30]})"},
      {"ui/tutorial.json", R"({"type": "Template", "root": {"name": "Tutorial",
        "components": [{"type": "TutorialManager", "tutorialColor": [1, 1, 1, 1], "tutorialType": "tutorials/swipe",
                        "image": "Picture", "tutorialTextUI": "Line/Caption"}],
        "children": [
          {"name": "Picture", "active": false, "components": [{"type": "RectTransform"}, {"type": "Image"}]},
          {"name": "Line", "active": false, "children": [{"name": "Caption", "components": [
            {"type": "RectTransform"}, {"type": "Text"}]}]}]}})"},
      {"minigames/plain.json", R"({"type": "Template", "root": {"name": "Plain",
        "components": [{"type": "TaskInteraction", "tutorialType": "tutorials/tap"}]}})"},
      {"minigames/silent.json", R"({"type": "Template", "root": {"name": "Silent",
        "components": [{"type": "TaskInteraction"}]}})"},
      // The sprites are red in the file: the game turns them to clear white as it is made.
      {"minigames/tap-tap.json", R"({"type": "Template", "root": {"name": "TapTap",
        "components": [{"type": "TapTapInteraction", "tutorialType": "tutorials/tap", "mask": "Mask",
                        "barBack": "Back", "barFront": "Mask/Front"}],
        "children": [
          {"name": "Back", "components": [{"type": "SpriteRenderer", "color": [1, 0, 0, 1]}]},
          {"name": "Mask", "scale": [2, 0.5, 3], "children": [
            {"name": "Front", "components": [{"type": "SpriteRenderer", "color": [1, 0, 0, 1]}]}]}]}})"},
      {"minigames/control-bar.json", R"({"type": "Template", "root": {"name": "ControlBar",
        "components": [{"type": "TaskControlBarInteraction", "tutorialType": "tutorials/tap", "bar": "Bar",
                        "pointer": "Pointer", "leftPoint": [-1, 0.5, 0], "rightPoint": [1, 0.5, 0]}],
        "children": [
          {"name": "Bar", "components": [{"type": "SpriteRenderer", "color": [1, 0, 0, 1]}]},
          {"name": "Pointer", "components": [{"type": "SpriteRenderer", "color": [1, 0, 0, 1]}]}]}})"},
  };
}

// Polls as the task does: once in the call that starts it, then once a frame in the
// routine step, after every Update.
class TaskPoller : public engine::Component {
 public:
  std::vector<Result> results;
  // Polls `game` from now on, and no other.
  void Begin(TaskInteraction& game) {
    StopAllRoutines();
    results.clear();
    StartRoutine(Poll(game));
  }

 private:
  engine::Routine Poll(engine::Ref<TaskInteraction> game) {
    while (TaskInteraction* polled = game.Get()) {
      results.push_back(polled->Interact());
      co_await engine::NextFrame();
    }
  }
};

class InteractionTest : public ::testing::Test {
 protected:
  static constexpr float FRAME = 0.0625f;  // exact in binary: frame times add up without rounding
  static constexpr engine::Vec2 TAP_POINT{540, 960};

  void SetUp() override {
    db.Load(source);
    ASSERT_TRUE(db.Errors().empty()) << ErrorLines(db.Errors());
    driver.AddModule<engine::CameraSystem>();
    camera.SetTag(engine::Camera::MAIN_CAMERA_TAG);
    camera.AddComponent<engine::Camera>();
    overlay = db.Find<engine::Template>("ui/tutorial")->Instantiate(scene).GetComponent<TutorialManager>();
  }

  FightingStyle* Style(const std::string& path) const { return db.Find<FightingStyle>(path); }
  TutorialType* Tutorial(const std::string& path) const { return db.Find<TutorialType>(path); }
  // An instance of the mini-game template `file` at `at`; its Start runs in the next frame.
  template <class T = TaskInteraction>
  T& Place(const std::string& file, engine::Vec3 at = {}, engine::Transform* parent = nullptr) {
    engine::GameObject& placed = db.Find<engine::Template>(file)->Instantiate(scene, parent);
    placed.GetTransform().SetPosition(at);
    return *placed.GetComponent<T>();
  }
  // Placed and through its first frame, as a task object is long before its task starts.
  template <class T = TaskInteraction>
  T& Ready(const std::string& file, engine::Vec3 at = {}) {
    T& game = Place<T>(file, at);
    driver.Step(FRAME);
    return game;
  }
  static engine::SpriteRenderer& Sprite(const engine::Component& game, const char* path) {
    return *game.GetTransform().Find(path)->GetGameObject().GetComponent<engine::SpriteRenderer>();
  }
  // Enables the game as the task does and starts polling it in the same frame.
  void Begin(TaskInteraction& game, FightingStyle* taskStyle, FightingStyle* characterStyle) {
    game.Enable(taskStyle, characterStyle);
    poller.Begin(game);
  }
  // A finger goes down and up in the next frame.
  void Tap() { touches.Down(0, TAP_POINT).Up(0, TAP_POINT); }
  // Runs a frame and hands back the task's poll of it.
  Result Step() {
    driver.Step(FRAME);
    return poller.results.back();
  }
  std::vector<Result> Steps(int frames) {
    std::vector<Result> polls;
    for (int i = 0; i < frames; ++i) polls.push_back(Step());
    return polls;
  }

  engine::MemorySource source{InteractionFiles()};
  engine::AssetDatabase db;
  engine::FrameDriver driver;
  engine::TouchInput& input = driver.AddModule<engine::TouchInput>();
  engine::ScriptedTouchSource& touches = input.AddSource<engine::ScriptedTouchSource>();
  engine::Scene& scene = driver.GetScene();
  engine::GameObject& camera = scene.CreateObject("Camera");
  TaskPoller& poller = scene.CreateObject("Task").AddComponent<TaskPoller>();
  TutorialManager* overlay = nullptr;
};

}  // namespace test
