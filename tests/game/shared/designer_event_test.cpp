#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/data/type_builder.h"
#include "engine/frame/frame_driver.h"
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

}  // namespace

ENGINE_REGISTER_AS(Target, engine::Component, "TestTarget")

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
  EXPECT_TRUE(event.Empty());
  EXPECT_TRUE(log.Contains("Pong"));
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
