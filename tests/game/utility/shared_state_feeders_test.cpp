// Feeding shared state from the scene: the object list adapter and the object variable setter.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/frame/frame_driver.h"
#include "engine/scene/scene.h"
#include "game/utility/object_list_adapter.h"
#include "game/utility/object_variable_setter.h"

using ::testing::ElementsAre;

namespace {

class SharedStateFeedersTest : public ::testing::Test {
 protected:
  engine::FrameDriver driver;
  engine::Scene& scene = driver.GetScene();
  engine::GameObject& a = scene.CreateObject("A");
  engine::GameObject& b = scene.CreateObject("B");
};

TEST_F(SharedStateFeedersTest, TheListAdapterAddsAndRemovesObjects) {
  SharedList<engine::GameObject> list;
  auto& adapter = a.AddComponent<Verdane::Utility::ObjectListAdapter>();
  adapter.objectList = list;
  adapter.Add(a);
  adapter.Add(b);
  adapter.Add(a);
  // The list now holds a, b, a. Duplicates are accepted, and Remove takes out only the first
  // match, which leaves b, a.
  adapter.Remove(a);
  EXPECT_THAT(list.Items(), ElementsAre(engine::Ref<engine::GameObject>(b), engine::Ref<engine::GameObject>(a)));
}

TEST_F(SharedStateFeedersTest, TheListAdapterWithoutAListDoesNothing) {
  auto& adapter = a.AddComponent<Verdane::Utility::ObjectListAdapter>();
  // With objectList unset, both calls must return without touching a list.
  adapter.Add(b);
  adapter.Remove(b);
  EXPECT_FALSE(adapter.objectList);
}

TEST_F(SharedStateFeedersTest, TheVariableSetterPublishesItsObjectEachTimeItIsEnabled) {
  SharedVariable<engine::GameObject> current;
  int changes = 0;
  current.AddChangeListener([&changes](const engine::Ref<engine::GameObject>&) { ++changes; });
  // The object is inactive while the component is added, so the variable is assigned before the
  // setter is first enabled. Otherwise that first publication would have no target.
  b.SetActive(false);
  b.AddComponent<Verdane::Utility::ObjectVariableSetter>().objectVariable = current;
  b.SetActive(true);
  EXPECT_EQ(current.GetValue().Get(), &b);
  current.SetValue(a);
  b.SetActive(false);
  b.SetActive(true);
  EXPECT_EQ(current.GetValue().Get(), &b);
  // The three changes are b on the first enabling, a from the direct SetValue, and b again on the
  // second enabling.
  EXPECT_EQ(changes, 3);
}

}  // namespace
