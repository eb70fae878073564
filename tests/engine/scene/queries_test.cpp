/*
 * Builds small object trees and checks what the lookups return: components by type on an object,
 * among its children, up its parents and across the scene, and objects by tag or path. The types
 * mix registered classes, unregistered ones and an interface, since a lookup must give the same
 * kind of answer for each. Expected results are exact pointers or ordered lists, so the order of
 * visiting is checked as well as the matches. Inactive objects are left out unless the call asks
 * for them, and most tests try both.
 */
#include <gtest/gtest.h>

#include "engine/frame/frame_driver.h"
#include "engine/scene/component_cast.h"
#include "engine/scene/type_builder.h"
#include "support/recorder.h"

using engine::GameObject;
using test::Recorder;

namespace {

class Marker : public engine::Component {};
// Lets the tests see that a lookup for Marker also returns derived types, while one for SubMarker
// leaves plain Markers out.
class SubMarker : public Marker {};

// Registered classes, an unregistered class below one of them, and an interface outside the
// registry: lookups go by the registry where they can and by the language elsewhere.
class Drawable {
 public:
  // Not a component, so a lookup that holds a Component has to cast across to it, which works just
  // for objects that derive from both.
  virtual ~Drawable() = default;
};
class Piece : public engine::Component {};
class Spike final : public Piece {};
// Drawable is a second base, so its address inside a Tile can differ from the Tile's own. The
// comparisons below convert the pointer first and would catch a lookup that returned the address
// unadjusted.
class Tile : public Piece, public Drawable {};
class PaintedTile final : public Tile {};  // not registered
class Sign final : public engine::Component, public Drawable {};

}  // namespace

// Each entry names the direct base, so the chain from Spike or Tile to Component runs through
// Piece. PaintedTile, Marker and SubMarker have no entry.
ENGINE_REGISTER_AS(Piece, engine::Component, "TestQueryPiece")
ENGINE_REGISTER_AS(Spike, Piece, "TestQuerySpike")
ENGINE_REGISTER_AS(Tile, Piece, "TestQueryTile")
ENGINE_REGISTER_AS(Sign, engine::Component, "TestQuerySign")

namespace {

class QueriesTest : public ::testing::Test {
 protected:
  engine::FrameDriver driver;
  engine::Scene& scene = driver.GetScene();
};

TEST_F(QueriesTest, FindObjectOfTypeSkipsInactiveUnlessAsked) {
  GameObject& hidden = scene.CreateObject("hidden");
  // The reference stays usable while the object is inactive: switching off hides the component
  // from searches but does not remove it.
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
  // The marker on a1 lies a level deeper than the one on b but comes first, because the whole
  // branch under a is searched before b.
  EXPECT_EQ(root.GetComponentInChildren<Marker>(), &m1);
  EXPECT_EQ(root.GetComponentsInChildren<Marker>(), (std::vector<Marker*>{&m1, &m2}));
  // The search upwards begins at the component's own object, so the marker finds itself.
  EXPECT_EQ(m1.GetComponentInParent<Marker>(), &m1);
  auto& top = root.AddComponent<Marker>();
  // Here a has no marker of its own, so the search goes on to the root.
  EXPECT_EQ(a.GetComponentInParent<Marker>(), &top);
  a.SetActive(false);
  EXPECT_EQ(root.GetComponentInChildren<Marker>(), &top);
  // Switching a off also hides a1 below it. With inactive objects included, the root's marker and
  // those on a1 and b make 3.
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
  // Its own active flag is still on; it counts as inactive because the object above it is switched
  // off.
  Marker& belowHidden = scene.CreateObject("below", &hidden.GetTransform()).AddComponent<Marker>();
  Marker& inB = b.AddComponent<SubMarker>();
  hidden.SetActive(false);

  struct Case {
    const GameObject* from;
    bool includeInactive;
    std::vector<Marker*> expected;
  };
  // The cases starting at the hidden object show that the starting object is filtered too: without
  // the flag, not even its own marker is returned.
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
    // The names in the message tell the cases apart, as all of them fail on the same line.
    EXPECT_EQ(visited, c.expected) << c.from->Name() << (c.includeInactive ? ", inactive included" : "");
    EXPECT_EQ(c.from->GetComponentsInChildren<Marker>(c.includeInactive), c.expected) << c.from->Name();
  }
  int subMarkers = 0;
  root.ForEachComponentInChildren<SubMarker>([&subMarkers](SubMarker&) { ++subMarkers; });
  // The ones on the root and on b. The plain Markers are skipped, though they are of the base
  // type.
  EXPECT_EQ(subMarkers, 2);
}

TEST_F(QueriesTest, LookupsFindRegisteredUnregisteredAndInterfaceTypesAlike) {
  GameObject& root = scene.CreateObject("root");
  GameObject& a = scene.CreateObject("a", &root.GetTransform());
  GameObject& hidden = scene.CreateObject("hidden", &root.GetTransform());
  GameObject& below = scene.CreateObject("below", &hidden.GetTransform());
  Sign& sign = root.AddComponent<Sign>();
  Spike& spike = a.AddComponent<Spike>();
  PaintedTile& painted = a.AddComponent<PaintedTile>();
  Tile& tile = hidden.AddComponent<Tile>();
  Spike& belowSpike = below.AddComponent<Spike>();
  hidden.SetActive(false);

  // Both components on this object are Pieces; the one added first wins.
  EXPECT_EQ(a.GetComponent<Piece>(), &spike);
  // The spike is passed over, and the painted tile is found through its base although its own
  // class is unregistered.
  EXPECT_EQ(a.GetComponent<Tile>(), &painted);
  EXPECT_EQ(a.GetComponent<PaintedTile>(), &painted);
  EXPECT_EQ(a.GetComponent<Drawable>(), &painted);
  EXPECT_EQ(a.GetComponent<Sign>(), nullptr);
  // The transform is a component as well and comes before the added ones, so asking for the base
  // type returns it.
  EXPECT_EQ(a.GetComponent<engine::Component>(), &a.GetTransform());
  EXPECT_EQ(a.GetComponents<Piece>(), (std::vector<Piece*>{&spike, &painted}));
  EXPECT_EQ(root.GetComponentInChildren<Tile>(), &painted);
  EXPECT_EQ(root.GetComponentInChildren<Drawable>(), &sign);
  EXPECT_EQ(root.GetComponentsInChildren<Piece>(), (std::vector<Piece*>{&spike, &painted}));
  // Adds the tile on the hidden object and the spike below it, in the order of the tree.
  EXPECT_EQ(root.GetComponentsInChildren<Piece>(true), (std::vector<Piece*>{&spike, &painted, &tile, &belowSpike}));
  EXPECT_EQ(root.GetComponentsInChildren<Drawable>(true), (std::vector<Drawable*>{&sign, &painted, &tile}));
  // The object asked is itself inactive through its parent, so without the flag the tile right
  // above it is not found.
  EXPECT_EQ(below.GetComponentInParent<Tile>(), nullptr);
  EXPECT_EQ(below.GetComponentInParent<Tile>(true), &tile);
  // Climbs past the hidden object to the root, so the flag holds for the whole way up.
  EXPECT_EQ(below.GetComponentInParent<Sign>(true), &sign);
  EXPECT_EQ(scene.FindObjectOfType<Tile>(), &painted);
  EXPECT_EQ(scene.FindObjectsOfType<Spike>(true), (std::vector<Spike*>{&spike, &belowSpike}));
  EXPECT_EQ(scene.FindObjectsOfType<Drawable>(), (std::vector<Drawable*>{&sign, &painted}));

  // The same answers for one component at a time, as per-frame code asks.
  const engine::Component& constSpike = spike;
  EXPECT_EQ(engine::ComponentCast<Piece>(spike), &spike);
  EXPECT_EQ(engine::ComponentCast<Spike>(constSpike), &spike);
  EXPECT_EQ(engine::ComponentCast<Tile>(spike), nullptr);
  EXPECT_EQ(engine::ComponentCast<Tile>(painted), &painted);
  // Must fail although PaintedTile's nearest registered base is Tile: treating the two as the same
  // would return a plain tile as a painted one.
  EXPECT_EQ(engine::ComponentCast<PaintedTile>(tile), nullptr);
  EXPECT_EQ(engine::ComponentCast<Drawable>(sign), &sign);
  EXPECT_EQ(engine::ComponentCast<Drawable>(spike), nullptr);
}

TEST_F(QueriesTest, TagsNamesAndPaths) {
  GameObject& root = scene.CreateObject("Level");
  GameObject& light = scene.CreateObject("Sun", &root.GetTransform());
  light.SetTag("MainLight");
  scene.CreateObject("Piece", &root.GetTransform());
  GameObject& second = scene.CreateObject("Piece", &root.GetTransform());
  EXPECT_EQ(scene.FindWithTag("MainLight"), &light);
  EXPECT_EQ(scene.FindWithTag("Player"), nullptr);
  // The index counts from 0 among children of that name. The children are Sun, Piece, Piece, so
  // Piece[1] is the third child; counting all children would give the first Piece.
  EXPECT_EQ(root.GetTransform().Find("Piece[1]"), &second.GetTransform());
  EXPECT_EQ(root.GetTransform().Find("Sun"), &light.GetTransform());
  EXPECT_EQ(root.GetTransform().Find("Moon"), nullptr);
  EXPECT_EQ(root.GetTransform().Find("."), &root.GetTransform());
  light.SetActive(false);
  // The tag is still set, but the search skips inactive objects.
  EXPECT_EQ(scene.FindWithTag("MainLight"), nullptr);
  // Only Level has no parent; the objects created under it are not roots.
  EXPECT_EQ(scene.Roots().size(), 1u);
}

// Tags are ids made from their names: a renamed tag compares as its new name, by name or by
// id, in the object, its components, its copies and the scene's search.
TEST_F(QueriesTest, TagsCompareByTheirCurrentNameAfterARename) {
  GameObject& root = scene.CreateObject("root");
  GameObject& drink = scene.CreateObject("drink", &root.GetTransform());
  engine::Component& marker = drink.AddComponent<Marker>();
  // Made from the name before the object is tagged; the id must still match the one that SetTag
  // arrives at by itself.
  const engine::TagId drinkTag("Drink");
  drink.SetTag("Drink");
  EXPECT_TRUE(drink.CompareTag("Drink"));
  EXPECT_TRUE(drink.CompareTag(drinkTag));
  EXPECT_TRUE(marker.CompareTag("Drink"));

  // Joined at run time, so the text has its own storage, and a comparison by the address of a
  // literal would fail.
  drink.SetTag(std::string("Obst") + "acle");
  const engine::TagId obstacleTag("Obstacle");
  struct Case {
    const char* name;
    bool matches;
  };
  // "Obstacl" is one letter short, which rules out matching by prefix, and "Drink" is the name the
  // object has just given up.
  for (const Case& c : {Case{"Obstacle", true}, Case{"Drink", false}, Case{"Obstacl", false}, Case{"", false}}) {
    EXPECT_EQ(drink.CompareTag(c.name), c.matches) << c.name;
    EXPECT_EQ(marker.CompareTag(c.name), c.matches) << c.name;
    // Compared with the object inside the expectation, so the wrong names pass whether the search
    // returns null or another object.
    EXPECT_EQ(scene.FindWithTag(c.name) == &drink, c.matches) << c.name;
  }
  EXPECT_TRUE(drink.CompareTag(obstacleTag));
  EXPECT_FALSE(drink.CompareTag(drinkTag));
  EXPECT_EQ(drink.Tag(), "Obstacle");
  EXPECT_EQ(drink.GetTagId(), obstacleTag);

  GameObject& copy = scene.Instantiate(drink);
  EXPECT_TRUE(copy.CompareTag(obstacleTag));
  // Changes the copy alone. Were the tag shared between the two, the check on the original below
  // would fail.
  copy.SetTag("Drink");
  EXPECT_TRUE(copy.CompareTag(drinkTag));
  EXPECT_TRUE(drink.CompareTag(obstacleTag)) << "the original keeps its own tag";
  EXPECT_TRUE(scene.CreateObject("fresh").CompareTag(GameObject::UNTAGGED));
  EXPECT_EQ(scene.FindWithTag("NoObjectEverHadThisTag"), nullptr);
  // Has to come after the search above, as it checks that looking for an unknown name did not
  // register it.
  EXPECT_FALSE(engine::TagId::Find("NoObjectEverHadThisTag")) << "a search adds no name";
}

}  // namespace
