/*
 * Loads small sets of JSON files from memory and checks what the database makes of them. Good
 * files must give assets whose references lead to the right objects, both in the template and in
 * instances made from it. Broken ones must give an error with the file, the JSON path and a
 * helpful message, and leave the other files usable. The tests share a few file texts, and a
 * Loaded object keeps the source and the database together.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/data/asset_database.h"
#include "engine/data/data_source.h"
#include "engine/data/template.h"
#include "engine/frame/frame_driver.h"
#include "support/data_errors.h"
#include "support/data_types.h"

using engine::AssetDatabase;
using engine::DataError;
using engine::GameObject;
using engine::MemorySource;
using engine::Template;
using test::DataMover;
using test::DataStyle;

namespace {

// Refers to models/enemy, so a test that loads this text and expects no errors must supply that
// file too. The timing leaves out its multiplier to show the default.
const char* STYLE = R"({"type": "TestStyle", "color": [1, 0, 0, 1], "timing": {"hitTime": 0.5},
                        "models": ["models/enemy"]})";
const char* ENEMY = R"({"type": "Template", "root": {"name": "Enemy", "children": [{"name": "Body"}]}})";
// The object paths start below the root, so Frame/Model is a grandchild of Door. target and peer
// hold the same path but are fields of different kinds: one resolves to the Transform of Frame,
// the other to its TestMover.
const char* DOOR = R"({"type": "Template", "root": {
  "name": "Door", "tag": "Door",
  "components": [{"type": "TestMover", "speed": 2, "target": "Frame", "model": "Frame/Model",
                  "style": "styles/karate", "peer": "Frame"}],
  "children": [{"name": "Frame", "components": [{"type": "TestMover", "label": "frame"}],
                "children": [{"name": "Model"}]}]}})";

// Loads the given files on construction. source comes before db so that it exists when Load runs
// and outlives the database.
struct Loaded {
  MemorySource source;
  AssetDatabase db;
  explicit Loaded(std::map<std::string, std::string> files) : source(std::move(files)) { db.Load(source); }
};

TEST(AssetDatabaseTest, LoadsAssetsAndTemplatesWithTheirReferences) {
  Loaded data({{"styles/karate.json", STYLE}, {"models/enemy.json", ENEMY}, {"props/door.json", DOOR}});
  ASSERT_TRUE(data.db.Errors().empty()) << test::ErrorLines(data.db.Errors());
  auto* style = data.db.Find<DataStyle>("styles/karate");
  ASSERT_NE(style, nullptr);
  // The name is the last part of the asset's path, without the folder.
  EXPECT_EQ(style->Name(), "karate");
  EXPECT_EQ(style->color, engine::Rgba(1, 0, 0, 1));
  EXPECT_EQ(style->timing.hitTime, 0.5f);
  EXPECT_EQ(style->timing.multiplier, 1.0f) << "a record field left out keeps its default";
  // Stops the test on a wrong size, before the first element is read.
  ASSERT_EQ(style->models.size(), 1u);
  // The style refers to a template, so references between assets of different types are resolved
  // too.
  EXPECT_EQ(style->models[0].Get(), data.db.Find<Template>("models/enemy"));

  auto* door = data.db.Find<Template>("props/door");
  ASSERT_TRUE(door && door->IsValid());
  GameObject& root = *door->Root();
  EXPECT_EQ(root.Tag(), "Door");
  auto* mover = root.GetComponent<DataMover>();
  ASSERT_NE(mover, nullptr);
  EXPECT_EQ(mover->speed, 2.0f);
  EXPECT_EQ(mover->target.Get(), root.GetTransform().Find("Frame"));
  // peer names an object in the file, but what it holds is the component on that object.
  EXPECT_EQ(mover->peer.Get(), root.GetTransform().Find("Frame")->GetComponent<DataMover>());
  EXPECT_EQ(mover->model.Get(), &root.GetTransform().Find("Frame/Model")->GetGameObject());
  EXPECT_EQ(mover->style.Get(), style);
}

// Two instances of one door are made inside a level. References to objects within the door must
// lead into each instance's own copy, while references to assets stay shared. The changes listed
// for Right must not reach Left.
TEST(AssetDatabaseTest, InstancesPointIntoThemselvesAndAtTheSharedAssets) {
  Loaded data({{"styles/karate.json", STYLE}, {"models/enemy.json", ENEMY}, {"props/door.json", DOOR},
               {"levels/one.json", R"({"type": "Template", "root": {"name": "Level", "children": [
                  {"template": "props/door", "name": "Left", "position": [-1, 0, 5]},
                  {"template": "props/door", "name": "Right", "position": [1, 0, 5],
                   "changes": [{"object": ".", "component": "TestMover", "fields": {"speed": 7}}]}]}})"}});
  ASSERT_TRUE(data.db.Errors().empty()) << test::ErrorLines(data.db.Errors());
  engine::FrameDriver driver;
  GameObject& level = data.db.Find<Template>("levels/one")->Instantiate(driver.GetScene());
  engine::Transform* left = level.GetTransform().Find("Left");
  engine::Transform* right = level.GetTransform().Find("Right");
  ASSERT_TRUE(left && right);
  auto* leftMover = left->GetComponent<DataMover>();
  auto* rightMover = right->GetComponent<DataMover>();
  // Left's own Frame, neither the one in the template nor Right's.
  EXPECT_EQ(leftMover->target.Get(), left->Find("Frame"));
  EXPECT_EQ(rightMover->target.Get(), right->Find("Frame"));
  EXPECT_EQ(leftMover->style.Get(), rightMover->style.Get());
  // The speed from the door's file: the change to 7 was made for the other instance.
  EXPECT_EQ(leftMover->speed, 2.0f);
  EXPECT_EQ(rightMover->speed, 7.0f);
  EXPECT_EQ(right->LocalPosition(), engine::Vec3(1, 0, 5));
  EXPECT_EQ(&level.GetScene(), &driver.GetScene());
}

// Each broken file gives one error, at the place that is wrong, saying what was expected.
struct BrokenCase {
  const char* name;
  std::map<std::string, std::string> files;
  // file and jsonPath have to match exactly; message is a part of the error's text that must occur
  // in it.
  const char* file;
  const char* jsonPath;
  const char* message;
};

class BrokenFileTest : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenFileTest, GivesOneClearErrorAtTheRightPath) {
  const BrokenCase& c = GetParam();
  std::map<std::string, std::string> files = {{"styles/karate.json", STYLE}, {"models/enemy.json", ENEMY}};
  // Adds the case's files to a valid style and enemy, which serve as targets for references and as
  // near matches for the suggestions. A case may replace one of them by using its name.
  for (const auto& [name, text] : c.files) files[name] = text;
  Loaded data(files);
  // Exactly one error: a mistake must not set off further ones from whatever depends on it.
  ASSERT_EQ(data.db.Errors().size(), 1u) << test::ErrorLines(data.db.Errors());
  const DataError& e = data.db.Errors()[0];
  EXPECT_EQ(e.file, c.file);
  EXPECT_EQ(e.jsonPath, c.jsonPath);
  EXPECT_NE(e.message.find(c.message), std::string::npos) << e.Format();
}

// Positions point at the offending part itself. In the malformed case the second line has its
// stray second comma at column 18. For an unknown key the path ends in that key, and for a list
// entry it includes the index, counted from 0. Misspelled names differ from a real one by a letter
// or so, to draw out the suggestion.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenFileTest,
    ::testing::Values(
        BrokenCase{"MalformedJson", {{"a.json", "{\"type\": \"TestStyle\",\n  \"color\": [1, 2,, 3]}"}}, "a.json", "/",
                   "malformed JSON at line 2, column 18"},
        BrokenCase{"UnknownAssetType", {{"a.json", R"({"type": "TestStyl"})"}}, "a.json", "/type",
                   "unknown asset type \"TestStyl\", did you mean \"TestStyle\"?"},
        BrokenCase{"UnknownField", {{"a.json", R"({"type": "TestStyle", "colour": [1, 1, 1, 1]})"}}, "a.json",
                   "/colour", "unknown field \"colour\" of TestStyle, did you mean \"color\"?"},
        BrokenCase{"UnknownRecordField", {{"a.json", R"({"type": "TestStyle", "timing": {"hitTme": 1}})"}},
                   "a.json", "/timing/hitTme", "did you mean \"hitTime\"?"},
        BrokenCase{"WrongValueType",
                   {{"t.json", R"({"type": "Template", "root": {"components": [{"type": "TestMover", "speed": "fast"}]}})"}},
                   "t.json", "/root/components/0/speed", "expected a number, found string"},
        BrokenCase{"MissingAsset",
                   {{"t.json", R"({"type": "Template", "root": {"components": [{"type": "TestMover", "style": "styles/karat"}]}})"}},
                   "t.json", "/root/components/0/style", "no asset \"styles/karat\", did you mean \"styles/karate\"?"},
        BrokenCase{"AssetOfTheWrongType",
                   {{"t.json", R"({"type": "Template", "root": {"components": [{"type": "TestMover", "style": "models/enemy"}]}})"}},
                   "t.json", "/root/components/0/style", "\"models/enemy\" is a Template, expected a TestStyle"},
        BrokenCase{"MissingObjectPath",
                   {{"t.json", R"({"type": "Template", "root": {"children": [{"name": "Body"}],
                                  "components": [{"type": "TestMover", "target": "Bdy"}]}})"}},
                   "t.json", "/root/components/0/target", "no object \"Bdy\" in this template, did you mean \"Body\"?"},
        BrokenCase{"ComponentNotOnObject",
                   {{"t.json", R"({"type": "Template", "root": {"children": [{"name": "Body"}],
                                  "components": [{"type": "TestMover", "peer": "Body"}]}})"}},
                   "t.json", "/root/components/0/peer", "object \"Body\" has no TestMover component"},
        BrokenCase{"UnknownComponentType",
                   {{"t.json", R"({"type": "Template", "root": {"components": [{"type": "TestMovr"}]}})"}}, "t.json",
                   "/root/components/0/type", "did you mean \"TestMover\"?"},
        BrokenCase{"UnknownNodeKey", {{"t.json", R"({"type": "Template", "root": {"chidren": []}})"}}, "t.json",
                   "/root/chidren", "did you mean \"children\"?"},
        BrokenCase{"TemplateIncludesItself",
                   {{"t.json", R"({"type": "Template", "root": {"children": [{"template": "t"}]}})"}}, "t.json",
                   "/root/children/0/template", "template \"t\" includes itself (t -> t)"},
        BrokenCase{"InstanceChangeOnAMissingObject",
                   {{"t.json", R"({"type": "Template", "root": {"children": [
                       {"template": "models/enemy", "changes": [{"object": "Bod", "active": false}]}]}})"}},
                   "t.json", "/root/children/0/changes/0/object", "did you mean \"Body\"?"}),
    [](const ::testing::TestParamInfo<BrokenCase>& p) { return std::string(p.param.name); });

// Neither file is wrong by itself; the loop shows only when the includes are followed. The message
// spells out the chain and ends at the template it began with.
TEST(AssetDatabaseTest, TemplatesIncludingEachOtherAreBothRefused) {
  Loaded data({{"a.json", R"({"type": "Template", "root": {"children": [{"template": "b"}]}})"},
               {"b.json", R"({"type": "Template", "root": {"children": [{"template": "a"}]}})"}});
  EXPECT_FALSE(data.db.Find<Template>("a")->IsValid());
  EXPECT_FALSE(data.db.Find<Template>("b")->IsValid());
  EXPECT_NE(test::ErrorLines(data.db.Errors()).find("includes itself (a -> b -> a)"), std::string::npos)
      << test::ErrorLines(data.db.Errors());
}

TEST(AssetDatabaseTest, ABrokenFileLeavesTheOthersLoadedAndItsTemplateUnusable) {
  Loaded data({{"good.json", ENEMY}, {"bad.json", R"({"type": "Template", "root": {"name": 3}})"}, {"styles/karate.json", STYLE}});
  EXPECT_TRUE(data.db.Find<Template>("good")->IsValid());
  auto* bad = data.db.Find<Template>("bad");
  // A broken template can still be found, but has no root, so callers must ask IsValid before they
  // use it.
  ASSERT_NE(bad, nullptr);
  EXPECT_FALSE(bad->IsValid());
  EXPECT_EQ(bad->Root(), nullptr);
  ASSERT_EQ(bad->Errors().size(), 1u);
  // Format puts the file, the path and the message in one line, separated by colons.
  EXPECT_EQ(bad->Errors()[0].Format(), "bad.json: /root/name: expected the object's name as a string, found number");
}

// Builds 400 objects, each inside the children of the one before, around an empty innermost one.
// All brackets are closed, so the text is well formed and the depth is what gets it refused.
TEST(AssetDatabaseTest, HostileDepthIsRefusedNotRecursedInto) {
  std::string deep = R"({"type": "Template", "root": )";
  for (int i = 0; i < 400; ++i) deep += R"({"children": [)";
  deep += "{}";
  for (int i = 0; i < 400; ++i) deep += "]}";
  deep += "}";
  Loaded data({{"deep.json", deep}});
  EXPECT_FALSE(data.db.Find<Template>("deep")->IsValid());
  // Looks for the start of the message only, so the limit itself can change without breaking the
  // test as long as it stays below this depth.
  EXPECT_NE(test::ErrorLines(data.db.Errors()).find("nested deeper than"), std::string::npos);
}

}  // namespace
