#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bench/support/alloc_counter.h"
#include "engine/core/log.h"
#include "engine/frame/frame_driver.h"
#include "engine/scene/type_builder.h"
#include "game/shared/designer_event.h"
#include "game/shared/event_channel_listener.h"
#include "game/shared/shared_variable.h"

namespace {

class Target : public engine::Component {
 public:
  int pings = 0;
  float last = 0.0f;
  void Ping() { ++pings; }
  void Take(float v) { last = v; }
  static void Reflect(engine::TypeBuilder<Target>& type) {
    type.Operation("Ping", &Target::Ping).Operation("Take", &Target::Take);
  }
};

// Calls are written down in order. Its derived class adds a bindable "Ping" of its own and a
// private "Take", so resolution has a chain of types to walk.
class Recorder : public engine::Component {
 public:
  std::vector<std::string> calls;
  void Ping() { calls.push_back("Ping"); }
  void Take(float v) { calls.push_back("Take " + std::to_string(static_cast<int>(v))); }
  void Mark() { calls.push_back("Mark"); }
  void Mark(float v) { calls.push_back("Mark " + std::to_string(static_cast<int>(v))); }
  static void Reflect(engine::TypeBuilder<Recorder>& type) {
    type.Operation("Ping", &Recorder::Ping)
        .Operation("Take", &Recorder::Take)
        .Operation("Mark", engine::Overload<>(&Recorder::Mark))
        .Operation("Mark", engine::Overload<float>(&Recorder::Mark));
  }
};

class LoudRecorder : public Recorder {
 public:
  void Shout() { calls.push_back("Shout"); }
  void Hide(float) { calls.push_back("Hide"); }
  static void Reflect(engine::TypeBuilder<LoudRecorder>& type) {
    type.Operation("Ping", &LoudRecorder::Shout).PrivateOperation("Take", &LoudRecorder::Hide);
  }
};

}  // namespace

ENGINE_REGISTER_AS(Target, engine::Component, "TestTarget")
ENGINE_REGISTER_AS(Recorder, engine::Component, "TestRecorder")
ENGINE_REGISTER_AS(LoudRecorder, Recorder, "TestLoudRecorder")

namespace {

engine::OwnedValue FloatArg(float v) {
  engine::OwnedValue value(engine::ValueTypeOf<float>());
  *static_cast<float*>(value.Data()) = v;
  return value;
}

class DesignerEventTest : public ::testing::Test {
 protected:
  engine::FrameDriver driver;
  engine::Scene& scene = driver.GetScene();
  Target& target = scene.CreateObject("target").AddComponent<Target>();
};

TEST_F(DesignerEventTest, CallsItsBindingsInOrderWithFixedOrEventArguments) {
  DesignerEvent<float> event;
  ASSERT_TRUE(event.AddBinding(target, "Ping"));
  ASSERT_TRUE(event.AddBinding(target, "Take"));
  event.Invoke(2.5f);
  EXPECT_EQ(target.pings, 1);
  EXPECT_EQ(target.last, 2.5f);
  DesignerEvent<> fixed;
  ASSERT_TRUE(fixed.AddBinding(target, "Take", FloatArg(7.0f)));
  fixed.Invoke();
  EXPECT_EQ(target.last, 7.0f);
}

TEST_F(DesignerEventTest, WithoutBindingsOrWithAGoneTargetItDoesNothing) {
  DesignerEvent<> empty;
  empty.Invoke();
  DesignerEvent<> event;
  ASSERT_TRUE(event.AddBinding(target, "Ping"));
  scene.DestroyImmediate(target.GetGameObject());
  event.Invoke();
  SUCCEED();
}

TEST_F(DesignerEventTest, RefusesAnOperationTheTargetDoesNotHave) {
  engine::LogCapture log;
  DesignerEvent<> event;
  EXPECT_FALSE(event.AddBinding(target, "Pong"));
  EXPECT_FALSE(event.AddBinding(target, "Take", engine::OwnedValue(engine::ValueTypeOf<std::string>())));
  EXPECT_TRUE(event.Empty());
  EXPECT_EQ(log.Count("DesignerEvent: TestTarget has no bindable operation \"Pong\" for this argument"), 1);
  EXPECT_EQ(log.Count("DesignerEvent: TestTarget has no bindable operation \"Take\" for this argument"), 1);
}

// Each raise resolves every binding against its target's type as it is then: the most
// derived bindable overload that fits, one without an argument before one taking the event's
// value, private operations never.
TEST_F(DesignerEventTest, EveryRaiseCallsTheOperationsThatFitInTheirOrder) {
  Recorder& plain = scene.CreateObject("plain").AddComponent<Recorder>();
  LoudRecorder& loud = scene.CreateObject("loud").AddComponent<LoudRecorder>();
  Recorder& gone = scene.CreateObject("gone").AddComponent<Recorder>();
  DesignerEvent<float> event;
  ASSERT_TRUE(event.AddBinding(plain, "Take"));
  ASSERT_TRUE(event.AddBinding(loud, "Ping"));
  ASSERT_TRUE(event.AddBinding(gone, "Ping"));
  ASSERT_TRUE(event.AddBinding(plain, "Mark"));
  ASSERT_TRUE(event.AddBinding(loud, "Mark", FloatArg(7.0f)));
  ASSERT_TRUE(event.AddBinding(loud, "Take"));
  ASSERT_TRUE(event.AddBinding(plain, "Ping"));

  for (float value : {1.0f, 2.0f, 3.0f}) {
    if (value == 2.0f) scene.DestroyImmediate(gone.GetGameObject());
    plain.calls.clear();
    loud.calls.clear();
    event.Invoke(value);
    std::string v = std::to_string(static_cast<int>(value));
    EXPECT_EQ(plain.calls, (std::vector<std::string>{"Take " + v, "Mark", "Ping"})) << "raise " << v;
    EXPECT_EQ(loud.calls, (std::vector<std::string>{"Shout", "Mark 7", "Take " + v})) << "raise " << v;
  }
}

TEST_F(DesignerEventTest, ABindingFollowsItsTargetToAnotherType) {
  Recorder& plain = scene.CreateObject("plain").AddComponent<Recorder>();
  LoudRecorder& loud = scene.CreateObject("loud").AddComponent<LoudRecorder>();
  DesignerEvent<> event;
  ASSERT_TRUE(event.AddBinding(plain, "Ping"));
  event.Invoke();
  event.MutableBindings()[0].target = engine::Ref<engine::Object>(loud);
  event.Invoke();
  event.Invoke();
  EXPECT_EQ(plain.calls, (std::vector<std::string>{"Ping"}));
  EXPECT_EQ(loud.calls, (std::vector<std::string>{"Shout", "Shout"}));
}

// Channels raise designer events in frames of play, which must not allocate: a binding keeps
// the operation it resolved to and looks it up again only when its target changes.
TEST_F(DesignerEventTest, RaisesAllocateNothingAndFollowANewTarget) {
  Target& other = scene.CreateObject("other").AddComponent<Target>();
  EventChannel<float> channel;
  engine::GameObject& wiring = scene.CreateObject("wiring");
  wiring.SetActive(false);
  auto& listener = wiring.AddComponent<EventChannelListener<float>>();
  listener.channel = channel;
  ASSERT_TRUE(listener.response.AddBinding(target, "Ping"));
  ASSERT_TRUE(listener.response.AddBinding(target, "Take"));
  ASSERT_TRUE(listener.response.AddBinding(other, "Take", FloatArg(7.0f)));
  wiring.SetActive(true);
  driver.Step(0.02f);
  channel.Raise(1.0f);

  std::size_t allocations = 0;
  {
    bench::AllocationScope scope;
    for (int i = 0; i < 100; ++i) channel.Raise(2.0f);
    allocations = scope.Count();
  }
  EXPECT_EQ(allocations, 0u);
  EXPECT_EQ(target.pings, 101);
  EXPECT_EQ(target.last, 2.0f);
  EXPECT_EQ(other.last, 7.0f);

  listener.response.MutableBindings()[0].target = engine::Ref<engine::Object>(other);
  scene.DestroyImmediate(target.GetGameObject());
  channel.Raise(3.0f);
  EXPECT_EQ(other.pings, 1);
  EXPECT_EQ(other.last, 7.0f);
}

TEST_F(DesignerEventTest, ListenersWireChannelsAndVariableChangesWhileEnabled) {
  EventChannel<float> channel;
  SharedVariable<float> variable;
  engine::GameObject& wiring = scene.CreateObject("wiring");
  wiring.SetActive(false);
  auto& onChannel = wiring.AddComponent<EventChannelListener<float>>();
  onChannel.channel = channel;
  onChannel.response.AddBinding(target, "Take");
  auto& onChange = wiring.AddComponent<VariableChangeListener<float>>();
  onChange.variable = variable;
  onChange.response.AddBinding(target, "Ping");
  wiring.SetActive(true);

  channel.Raise(4.0f);
  variable.SetValue(1.0f);
  EXPECT_EQ(target.last, 4.0f);
  EXPECT_EQ(target.pings, 1);
  wiring.SetActive(false);
  channel.Raise(9.0f);
  variable.SetValue(2.0f);
  EXPECT_EQ(target.last, 4.0f);
  EXPECT_EQ(target.pings, 1);
  EXPECT_EQ(channel.ListenerCount(), 0u);
}

}  // namespace
