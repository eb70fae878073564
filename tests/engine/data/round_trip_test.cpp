/*
 * Loads a small set of files that refer to each other, saves them and loads the result, to show
 * that saving loses nothing and adds nothing. Files go from a memory source into a database, and
 * the saved text goes into a second source for a second database, so nothing is carried over
 * except through the text. Some tests compare that text, others walk the loaded object tree to see
 * how the changes of a template's instance and its references were resolved. One edits a copy in a
 * separate scene and saves that instead.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/data/asset_database.h"
#include "engine/data/data_source.h"
#include "engine/data/template.h"
#include "engine/scene/scene.h"
#include "support/data_errors.h"
#include "support/data_types.h"

using engine::AssetDatabase;
using engine::GameObject;
using engine::MemorySource;
using engine::Template;
using test::DataMover;

namespace {

// The style and the door refer to each other, so neither can be loaded with its references
// complete before the other. The level also points forward: Track names Doors/Left/Frame, which
// stands later in the file. Left carries each kind of difference an instance has here (removed,
// added, changed fields, active state, added component), while Right has just a name and a
// position.
const std::map<std::string, std::string> FILES = {
    {"styles/karate.json", R"({"type": "TestStyle", "color": [0.2, 0.3, 1, 1], "timing": {"hitTime": 0.6, "multiplier": 1.5},
                             "models": ["props/door"]})"},
    {"props/door.json", R"({"type": "Template", "root": {"name": "Door", "components": [
        {"type": "TestMover", "speed": 2.5, "target": "Frame", "model": "Frame/Model", "style": "styles/karate", "mode": "Run"}],
        "children": [{"name": "Frame", "children": [{"name": "Model"}, {"name": "Glass", "active": false}]},
                     {"name": "Spare"}]}})"},
    {"levels/one.json", R"({"type": "Template", "root": {"name": "Level", "children": [
        {"name": "Track", "position": [0, 0, 10], "rotation": [0, 90, 0], "scale": [1, 2, 1],
         "components": [{"type": "TestMover", "enabled": false, "items": ["Track", "Doors/Left/Frame"], "offset": [0.1, 0, -3]}]},
        {"name": "Doors", "children": [
          {"template": "props/door", "name": "Left", "position": [-1, 0, 5],
           "removed": ["Spare"],
           "added": [{"parent": "Frame", "node": {"template": "props/door", "name": "Inner"}}],
           "changes": [{"object": ".", "component": "TestMover", "fields": {"speed": 9, "peer": "Track"}},
                       {"object": "Frame/Glass", "active": true},
                       {"object": "Frame", "addComponent": {"type": "TestMover", "label": "added"}}]},
          {"template": "props/door", "name": "Right", "position": [1, 0, 5]}]}]}})"}};

TEST(RoundTripTest, LoadSaveLoadGivesTheSameFilesByteForByte) {
  MemorySource first(FILES);
  AssetDatabase db;
  db.Load(first);
  ASSERT_TRUE(db.Errors().empty()) << test::ErrorLines(db.Errors());

  MemorySource second;
  // An asset's path has no extension, while the source's files do, so it is put back here.
  for (engine::Asset* asset : db.All()) second.Set(asset->Path() + ".json", db.Save(*asset));
  AssetDatabase again;
  again.Load(second);
  ASSERT_TRUE(again.Errors().empty()) << test::ErrorLines(again.Errors());
  for (engine::Asset* asset : again.All()) {
    // The second save is held against the first, not against FILES, whose hand-written layout
    // differs from what Save writes.
    EXPECT_EQ(again.Save(*asset), *second.Read(asset->Path() + ".json")) << asset->Path();
  }
}

// Fields left at the value a new object starts with stay out of the file; a record that
// differs is one value, written whole.
TEST(RoundTripTest, AnAssetWithFieldsLeftAtTheirDefaultsSavesOnlyWhatWasSet) {
  MemorySource source({{"styles/plain.json", R"({"type": "TestStyle", "timing": {"multiplier": 2}})"},
                       {"styles/bare.json", R"({"type": "TestStyle"})"}});
  AssetDatabase db;
  db.Load(source);
  ASSERT_TRUE(db.Errors().empty()) << test::ErrorLines(db.Errors());
  EXPECT_EQ(db.Save(*db.Find("styles/plain")),
            "{\n  \"type\": \"TestStyle\",\n  \"timing\": {\n    \"hitTime\": 0,\n    \"multiplier\": 2\n  }\n}\n");
  EXPECT_EQ(db.Save(*db.Find("styles/bare")), "{\n  \"type\": \"TestStyle\"\n}\n");
}

TEST(RoundTripTest, SavedFilesAreStableReadableAndCarryOnlyWhatWasSet) {
  MemorySource source(FILES);
  AssetDatabase db;
  db.Load(source);
  // 0.2 must come out as 0.2, although the nearest float widened to a double is 0.200000003:
  // numbers are written with the digits a float needs. A color stays on one line, while a list of
  // references gets a line for each entry.
  EXPECT_EQ(db.Save(*db.Find("styles/karate")),
            "{\n"
            "  \"type\": \"TestStyle\",\n"
            "  \"color\": [0.2, 0.3, 1, 1],\n"
            "  \"timing\": {\n    \"hitTime\": 0.6,\n    \"multiplier\": 1.5\n  },\n"
            "  \"models\": [\n    \"props/door\"\n  ]\n"
            "}\n");
  std::string level = db.Save(*db.Find("levels/one"));
  // The right door was placed and not changed: it is saved as a reference and a position.
  EXPECT_NE(level.find("\"template\": \"props/door\",\n            \"name\": \"Right\",\n"
                       "            \"position\": [1, 0, 5]\n          }"),
            std::string::npos)
      << level;
  // 2.5 is the door's own speed. Left overrides it with 9 and Right leaves it alone, so it has no
  // place in the level's text.
  EXPECT_EQ(level.find("\"speed\": 2.5"), std::string::npos) << "the template's own values stay in the template";
}

TEST(RoundTripTest, TheReloadedInstanceHasTheChangesAppliedToTheTemplate) {
  MemorySource source(FILES);
  AssetDatabase db;
  db.Load(source);
  GameObject& level = *db.Find<Template>("levels/one")->Root();
  engine::Transform* left = level.GetTransform().Find("Doors/Left");
  ASSERT_NE(left, nullptr);
  EXPECT_EQ(left->Find("Spare"), nullptr);
  ASSERT_NE(left->Find("Frame/Inner"), nullptr);
  // Glass is inactive in the door template; the instance's change switches it on.
  EXPECT_TRUE(left->Find("Frame/Glass")->GetGameObject().ActiveSelf());
  auto* mover = left->GetComponent<DataMover>();
  EXPECT_EQ(mover->speed, 9.0f);
  // A path written in the level is resolved from the level's root, so "Track" is found outside the
  // door.
  EXPECT_EQ(mover->peer.Get(), level.GetTransform().Find("Track")->GetComponent<DataMover>());
  // A path written in the door template is resolved inside the instance, so "Frame" is this door's
  // own.
  EXPECT_EQ(mover->target.Get(), left->Find("Frame"));
  EXPECT_EQ(left->Find("Frame")->GetComponent<DataMover>()->label, "added");
  auto* inner = left->Find("Frame/Inner")->GetComponent<DataMover>();
  // With one door inside another, the inner one's "Frame" must be its own and not the Frame it
  // hangs under.
  EXPECT_EQ(inner->target.Get(), left->Find("Frame/Inner/Frame"));
  auto* track = level.GetTransform().Find("Track")->GetComponent<DataMover>();
  EXPECT_FALSE(track->Enabled());
  // Track's reference into Left holds the object in the finished instance, the same one the added
  // component sits on.
  EXPECT_EQ(track->items[1].Get(), &left->Find("Frame")->GetGameObject());
}

TEST(RoundTripTest, AnEditedCopySavesTheEditsAsChangesOfItsInstances) {
  MemorySource source(FILES);
  AssetDatabase db;
  db.Load(source);
  auto* levelTemplate = db.Find<Template>("levels/one");
  auto* door = db.Find<Template>("props/door");
  engine::Scene edit(engine::SceneMode::Edit);
  GameObject& copy = levelTemplate->Instantiate(edit);
  engine::Transform* right = copy.GetTransform().Find("Doors/Right");
  // Three kinds of edit follow: a field set on an instance, a child removed from inside it, and a
  // new instance placed beside it.
  right->GetComponent<DataMover>()->laps = 3;
  edit.DestroyImmediate(right->Find("Frame/Model")->GetGameObject());
  door->Instantiate(edit, copy.GetTransform().Find("Doors")).SetName("Third");

  MemorySource saved;
  // The level refers to the door and the door to the style, so both must be in the new source for
  // the level to load without errors.
  saved.Set("props/door.json", db.Save(*door));
  saved.Set("styles/karate.json", db.Save(*db.Find("styles/karate")));
  // Writes the tree of the edited copy under the level's path, rather than the tree the database
  // loaded.
  saved.Set("levels/one.json", db.SaveTemplateTree(*levelTemplate, copy));
  AssetDatabase reloaded;
  reloaded.Load(saved);
  ASSERT_TRUE(reloaded.Errors().empty()) << test::ErrorLines(reloaded.Errors()) << *saved.Read("levels/one.json");
  GameObject& level = *reloaded.Find<Template>("levels/one")->Root();
  engine::Transform* reloadedRight = level.GetTransform().Find("Doors/Right");
  EXPECT_EQ(reloadedRight->GetComponent<DataMover>()->laps, 3);
  EXPECT_EQ(reloadedRight->Find("Frame/Model"), nullptr);
  // The door's model reference led to Frame/Model, which this instance no longer has, so it reads
  // as null without a load error.
  EXPECT_EQ(reloadedRight->GetComponent<DataMover>()->model.Get(), nullptr);
  ASSERT_NE(level.GetTransform().Find("Doors/Third"), nullptr);
  // Saving what was just reloaded gives the same text, so the recorded edits don't grow or shift
  // from one save to the next.
  EXPECT_EQ(reloaded.Save(*reloaded.Find("levels/one")), *saved.Read("levels/one.json"));
}

}  // namespace
