#include <gtest/gtest.h>

#include "engine/frame/frame_driver.h"
#include "support/recorder.h"

using engine::GameObject;
using test::Recorder;

namespace {

class Marker : public engine::Component {};
class SubMarker : public Marker {};

class QueriesTest : public ::testing::Test {
 protected:
  engine::FrameDriver driver;
  engine::Scene& scene = driver.GetScene();
};

TEST_F(QueriesTest, FindObjectOfTypeSkipsInactiveUnlessAsked) {
  GameObject& hidden = scene.CreateObject("hidden");
  auto& hiddenMarker = hidden.AddComponent<Marker>();
  hidden.SetActive(false);
  EXPECT_EQ(scene.FindObjectOfType<Marker>(), nullptr);
  EXPECT_EQ(scene.FindObjectOfType<Marker>(true), &hiddenMarker);
  auto& visible = scene.CreateObject("visible").AddComponent<Marker>();
  EXPECT_EQ(scene.FindObjectOfType<Marker>(), &visible);
  EXPECT_EQ(scene.FindObjectsOfType<Marker>().size(), 1u);
  EXPECT_EQ(scene.FindObjectsOfType<Marker>(true).size(), 2u);
}

TEST_F(QueriesTest, ChildrenAndParentLookupsAreDepthFirst) {
  GameObject& root = scene.CreateObject("root");
  GameObject& a = scene.CreateObject("a", &root.GetTransform());
  GameObject& a1 = scene.CreateObject("a1", &a.GetTransform());
  GameObject& b = scene.CreateObject("b", &root.GetTransform());
  auto& m1 = a1.AddComponent<Marker>();
  auto& m2 = b.AddComponent<Marker>();
  EXPECT_EQ(root.GetComponentInChildren<Marker>(), &m1);
  EXPECT_EQ(root.GetComponentsInChildren<Marker>(), (std::vector<Marker*>{&m1, &m2}));
  EXPECT_EQ(m1.GetComponentInParent<Marker>(), &m1);
  auto& top = root.AddComponent<Marker>();
  EXPECT_EQ(a.GetComponentInParent<Marker>(), &top);
  a.SetActive(false);
  EXPECT_EQ(root.GetComponentInChildren<Marker>(), &top);
  EXPECT_EQ(root.GetComponentsInChildren<Marker>(true).size(), 3u);
}

// Depth first, an object's own components in their order before its children's, derived
// types included; the visitor and the list agree, with and without the inactive objects.
TEST_F(QueriesTest, ComponentsInChildrenAreVisitedInListOrderInactiveOnlyWhenAsked) {
  GameObject& root = scene.CreateObject("root");
  GameObject& a = scene.CreateObject("a", &root.GetTransform());
  GameObject& a1 = scene.CreateObject("a1", &a.GetTransform());
  GameObject& hidden = scene.CreateObject("hidden", &a.GetTransform());
  GameObject& b = scene.CreateObject("b", &root.GetTransform());
  Marker& rootFirst = root.AddComponent<Marker>();
  Marker& rootSecond = root.AddComponent<SubMarker>();
  Marker& inA1 = a1.AddComponent<Marker>();
  Marker& inHidden = hidden.AddComponent<Marker>();
  Marker& belowHidden = scene.CreateObject("below", &hidden.GetTransform()).AddComponent<Marker>();
  Marker& inB = b.AddComponent<SubMarker>();
  hidden.SetActive(false);

  struct Case {
    const GameObject* from;
    bool includeInactive;
    std::vector<Marker*> expected;
  };
  const Case cases[] = {
      {&root, false, {&rootFirst, &rootSecond, &inA1, &inB}},
      {&root, true, {&rootFirst, &rootSecond, &inA1, &inHidden, &belowHidden, &inB}},
      {&a, false, {&inA1}},
      {&hidden, false, {}},
      {&hidden, true, {&inHidden, &belowHidden}},
  };
  for (const Case& c : cases) {
    std::vector<Marker*> visited;
    c.from->ForEachComponentInChildren<Marker>([&visited](Marker& m) { visited.push_back(&m); }, c.includeInactive);
    EXPECT_EQ(visited, c.expected) << c.from->Name() << (c.includeInactive ? ", inactive included" : "");
    EXPECT_EQ(c.from->GetComponentsInChildren<Marker>(c.includeInactive), c.expected) << c.from->Name();
  }
  int subMarkers = 0;
  root.ForEachComponentInChildren<SubMarker>([&subMarkers](SubMarker&) { ++subMarkers; });
  EXPECT_EQ(subMarkers, 2);
}

TEST_F(QueriesTest, TagsNamesAndPaths) {
  GameObject& root = scene.CreateObject("Level");
  GameObject& light = scene.CreateObject("Sun", &root.GetTransform());
  light.SetTag("MainLight");
  scene.CreateObject("Piece", &root.GetTransform());
  GameObject& second = scene.CreateObject("Piece", &root.GetTransform());
  EXPECT_EQ(scene.FindWithTag("MainLight"), &light);
  EXPECT_EQ(scene.FindWithTag("Player"), nullptr);
  EXPECT_EQ(root.GetTransform().Find("Piece[1]"), &second.GetTransform());
  EXPECT_EQ(root.GetTransform().Find("Sun"), &light.GetTransform());
  EXPECT_EQ(root.GetTransform().Find("Moon"), nullptr);
  EXPECT_EQ(root.GetTransform().Find("."), &root.GetTransform());
  light.SetActive(false);
  EXPECT_EQ(scene.FindWithTag("MainLight"), nullptr);
  EXPECT_EQ(scene.Roots().size(), 1u);
}

}  // namespace
