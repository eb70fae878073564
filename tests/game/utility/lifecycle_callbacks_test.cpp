// The lifecycle forwarder: each moment of the component's life invokes its designer event.
#include "game/utility/lifecycle_callbacks.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/frame/frame_driver.h"
#include "engine/scene/scene.h"
#include "engine/scene/type_builder.h"

using Verdane::Utility::LifecycleCallbacks;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// A binding target that writes down which of its operations ran.
class MomentLog : public engine::Component {
 public:
  // Must point at a list before an operation runs, since the operations use it unchecked.
  std::vector<std::string>* lines = nullptr;
  void Created() { lines->push_back("created"); }
  void Enabled() { lines->push_back("enabled"); }
  void FirstFrame() { lines->push_back("first frame"); }
  void Disabled() { lines->push_back("disabled"); }
  void Destroyed() { lines->push_back("destroyed"); }
  // Makes the operations available by name; the strings here are the ones the bindings below ask
  // for.
  static void Reflect(engine::TypeBuilder<MomentLog>& type) {
    type.Operation("Created", &MomentLog::Created)
        .Operation("Enabled", &MomentLog::Enabled)
        .Operation("FirstFrame", &MomentLog::FirstFrame)
        .Operation("Disabled", &MomentLog::Disabled)
        .Operation("Destroyed", &MomentLog::Destroyed);
  }
};

}  // namespace

// The unnamed namespace closes before this line and reopens after it, so the registration stands
// at file scope. MomentLog is still visible here because its namespace belongs to this same source
// file.
ENGINE_REGISTER(MomentLog, engine::Component)

namespace {

constexpr float DT = 0.02f;

class LifecycleCallbacksTest : public ::testing::Test {
 protected:
  void SetUp() override { log.lines = &lines; }

  // A deactivated object with the forwarder bound to the log; activating it creates it.
  LifecycleCallbacks& Forwarder(MomentLog& target) {
    engine::GameObject& object = scene.CreateObject("Forwarder");
    // Activation fires the created and enabled events at once, so the bindings have to be made
    // while the object is inactive.
    object.SetActive(false);
    auto& callbacks = object.AddComponent<LifecycleCallbacks>();
    callbacks.CreatedCallback.AddBinding(target, "Created");
    callbacks.EnabledCallback.AddBinding(target, "Enabled");
    callbacks.FirstFrameCallback.AddBinding(target, "FirstFrame");
    callbacks.DisabledCallback.AddBinding(target, "Disabled");
    callbacks.DestroyedCallback.AddBinding(target, "Destroyed");
    return callbacks;
  }

  engine::FrameDriver driver;
  engine::Scene& scene = driver.GetScene();
  MomentLog& log = scene.CreateObject("Log").AddComponent<MomentLog>();
  std::vector<std::string> lines;
};

TEST_F(LifecycleCallbacksTest, EachMomentInvokesItsEventInTheOrderOfTheLifecycle) {
  LifecycleCallbacks& callbacks = Forwarder(log);
  engine::GameObject& object = callbacks.GetGameObject();
  object.SetActive(true);
  // No frame has run yet: both events belong to the activation itself, while the first-frame event
  // waits for a step.
  EXPECT_THAT(lines, ElementsAre("created", "enabled"));
  driver.Step(DT);
  // Switching off and on again repeats disabled and enabled but neither created nor first frame,
  // even with another step after it.
  object.SetActive(false);
  object.SetActive(true);
  driver.Step(DT);
  // Destroying an active object disables it first, which accounts for the last two lines of the
  // list.
  scene.Destroy(object);
  driver.Step(DT);
  EXPECT_THAT(lines, ElementsAre("created", "enabled", "first frame", "disabled", "enabled", "disabled", "destroyed"));
}

TEST_F(LifecycleCallbacksTest, ABindingWhoseTargetWasDestroyedIsSkipped) {
  engine::GameObject& other = scene.CreateObject("Other Log");
  MomentLog& gone = other.AddComponent<MomentLog>();
  // The doomed log gets the same list, so a call that still reached it would show up as a line
  // instead of passing unnoticed.
  gone.lines = &lines;
  LifecycleCallbacks& callbacks = Forwarder(gone);
  // The target goes before the forwarder is activated, so each of its events fires with a dead
  // binding.
  scene.DestroyImmediate(other);
  callbacks.GetGameObject().SetActive(true);
  driver.Step(DT);
  scene.Destroy(callbacks.GetGameObject());
  driver.Step(DT);
  EXPECT_THAT(lines, IsEmpty());
}

}  // namespace
