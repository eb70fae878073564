// Re-reading changed files into the assets already loaded: Refs stay valid, templates that
// copy a changed one are rebuilt with it, and a change with any problem leaves everything
// as it was.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/data/asset_database.h"
#include "engine/data/data_source.h"
#include "engine/data/template.h"
#include "engine/frame/frame_driver.h"
#include "support/data_errors.h"
#include "support/data_types.h"

using engine::AssetDatabase;
using engine::GameObject;
using engine::MemorySource;
using engine::Ref;
using engine::Template;
using test::DataMover;
using test::DataStyle;

namespace {

// The multiplier of 2 differs from the default of 1, so a test can tell a kept value from a reset
// one.
const char* STYLE = R"({"type": "TestStyle", "color": [1, 0, 0, 1], "timing": {"hitTime": 0.5, "multiplier": 2}})";
const char* DOOR = R"({"type": "Template", "root": {"name": "Door",
  "components": [{"type": "TestMover", "speed": 2, "style": "styles/karate"}]}})";
// Holds two copies of the door, so a rebuild that reached just one of them would show.
const char* LEVEL = R"({"type": "Template", "root": {"name": "Level",
  "children": [{"template": "props/door", "name": "Door A"}, {"template": "props/door", "name": "Door B"}]}})";
// Copies nothing, so it must come through a change to the door untouched.
const char* OTHER = R"({"type": "Template", "root": {"name": "Other"}})";

// Four loaded files with a chain of dependence: the level copies the door, and the door refers to
// the style. Reread gets file names alone and still sees later edits to source, so the database
// goes on reading from this very object. It is declared before db, and is therefore built first
// and destroyed last.
struct Loaded {
  MemorySource source;
  AssetDatabase db;
  Loaded()
      : source({{"styles/karate.json", STYLE},
                {"props/door.json", DOOR},
                {"levels/level.json", LEVEL},
                {"props/other.json", OTHER}}) {
    db.Load(source);
  }
  // The accessors look the asset up again on each call, so comparing one with a Ref taken earlier
  // shows whether the asset is still the same object.
  DataStyle& Style() const { return *db.Find<DataStyle>("styles/karate"); }
  Template& Door() const { return *db.Find<Template>("props/door"); }
  Template& Level() const { return *db.Find<Template>("levels/level"); }
  Template& Other() const { return *db.Find<Template>("props/other"); }
  // Starts from the level's present root, so after a rebuild it reads the new copies. The steps
  // are not checked: door must name an object in the level that has a DataMover.
  float DoorSpeedInLevel(const char* door) const {
    return Level().Root()->GetTransform().Find(door)->GetGameObject().GetComponent<DataMover>()->speed;
  }
};

// Compares addresses, so an asset counts as changed only if the result lists that same object.
bool Changed(const engine::RereadResult& result, const engine::Asset& asset) {
  for (const engine::Asset* a : result.changed) {
    if (a == &asset) return true;
  }
  return false;
}

TEST(AssetDatabaseReread, APlainAssetTakesTheFilesFieldsInPlace) {
  Loaded data;
  ASSERT_TRUE(data.db.Errors().empty()) << test::ErrorLines(data.db.Errors());
  Ref<DataStyle> style = &data.Style();
  // Leaves out the multiplier, which the loaded style has at 2.
  data.source.Set("styles/karate.json", R"({"type": "TestStyle", "color": [0, 1, 0, 1], "timing": {"hitTime": 0.25}})");

  engine::RereadResult result = data.db.Reread({"styles/karate.json"});

  EXPECT_TRUE(result.errors.empty()) << test::ErrorLines(result.errors);
  // An assertion that ends the test, since the checks below read through the old Ref and would say
  // little about a replaced asset.
  ASSERT_EQ(style.Get(), &data.Style()) << "the asset was replaced, not updated";
  EXPECT_EQ(style->color, engine::Rgba(0, 1, 0, 1));
  EXPECT_EQ(style->timing.hitTime, 0.25f);
  EXPECT_EQ(style->timing.multiplier, 1.0f) << "a field the file leaves out goes back to a new object's value";
  EXPECT_TRUE(Changed(result, data.Style()));
  EXPECT_FALSE(Changed(result, data.Door())) << "templates refer to a plain asset and need no rebuild";
  // The level was not rebuilt, so its door must still point at the style that was updated in
  // place.
  EXPECT_EQ(data.Level().Root()->GetTransform().Find("Door A")->GetGameObject().GetComponent<DataMover>()->style.Get(),
            &data.Style());
}

TEST(AssetDatabaseReread, AChangedTemplateIsRebuiltInPlaceAndSoIsEveryTemplateThatCopiesIt) {
  Loaded data;
  Ref<Template> door = &data.Door();
  // Refs to the objects inside the templates, unlike the one to the asset above, are expected to
  // go empty: a rebuild keeps the Template and replaces its object tree.
  Ref<GameObject> oldDoorRoot = data.Door().Root();
  Ref<GameObject> oldLevelRoot = data.Level().Root();
  Ref<GameObject> otherRoot = data.Other().Root();
  data.source.Set("props/door.json", R"({"type": "Template", "root": {"name": "Door",
    "components": [{"type": "TestMover", "speed": 5}]}})");

  engine::RereadResult result = data.db.Reread({"props/door.json"});

  ASSERT_TRUE(result.errors.empty()) << test::ErrorLines(result.errors);
  EXPECT_EQ(door.Get(), &data.Door());
  EXPECT_TRUE(data.Door().IsValid());
  EXPECT_FALSE(oldDoorRoot) << "the old prototype is left behind in the database";
  EXPECT_FALSE(oldLevelRoot) << "the level still holds copies of the old door";
  EXPECT_EQ(data.Door().Root()->GetComponent<DataMover>()->speed, 5.0f);
  // The level's own file did not change and was not named in the call; its doors are new because
  // it copies the door.
  EXPECT_EQ(data.DoorSpeedInLevel("Door A"), 5.0f);
  EXPECT_EQ(data.DoorSpeedInLevel("Door B"), 5.0f);
  EXPECT_TRUE(Changed(result, data.Door()));
  EXPECT_TRUE(Changed(result, data.Level()));
  EXPECT_FALSE(Changed(result, data.Other()));
  EXPECT_EQ(otherRoot.Get(), data.Other().Root()) << "a template that does not copy the door was rebuilt";

  // The rebuilt level still knows it copies the door.
  data.source.Set("props/door.json", DOOR);
  // A second round, as the rebuild could have lost the record of who copies whom; the level must
  // follow the door back from 5 to 2.
  ASSERT_TRUE(data.db.Reread({"props/door.json"}).errors.empty());
  EXPECT_EQ(data.DoorSpeedInLevel("Door B"), 2.0f);
}

// Instantiates after each re-read, the refused one included: speed 5 is accepted, the text "x" is
// refused and leaves 5, then the first file brings back 2. Copies made from anything kept from an
// earlier prototype would show the wrong speed.
TEST(AssetDatabaseReread, CopiesMadeAfterARereadAreOfThePrototypesAsTheyAreThen) {
  struct Step {
    const char* door;
    bool accepted;
    float speed;
  };
  const Step steps[] = {
      {R"({"type": "Template", "root": {"name": "Door", "components": [{"type": "TestMover", "speed": 5}]}})", true, 5},
      {R"({"type": "Template", "root": {"name": "Door", "components": [{"type": "TestMover", "speed": "x"}]}})", false,
       5},
      {DOOR, true, 2},
  };
  Loaded data;
  // Declared after the data, so the scene with its copies goes before the assets they refer to.
  engine::FrameDriver driver;
  for (const Step& step : steps) {
    data.source.Set("props/door.json", step.door);
    EXPECT_EQ(data.db.Reread({"props/door.json"}).errors.empty(), step.accepted) << step.door;
    GameObject& door = data.Door().Instantiate(driver.GetScene());
    // Copies from earlier steps stay in the scene, so the doors are looked up under this new level
    // and not by name in the whole scene.
    GameObject& level = data.Level().Instantiate(driver.GetScene());
    ASSERT_NE(door.GetComponent<DataMover>(), nullptr);
    EXPECT_EQ(door.GetComponent<DataMover>()->speed, step.speed) << step.door;
    for (const char* name : {"Door A", "Door B"}) {
      engine::Transform* copied = level.GetTransform().Find(name);
      ASSERT_NE(copied, nullptr);
      EXPECT_EQ(copied->GetComponent<DataMover>()->speed, step.speed) << name << " after " << step.door;
    }
  }
}

using Files = std::map<std::string, std::string>;

// A set of file edits of which at least one is wrong, with the full text of the first error
// expected.
struct RefusedEdit {
  const char* name;
  Files files;  // an empty text removes the file
  const char* firstError;
};

class AssetDatabaseRefusedReread : public testing::TestWithParam<RefusedEdit> {};

TEST_P(AssetDatabaseRefusedReread, LeavesEveryAssetAsItWas) {
  Loaded data;
  Ref<GameObject> doorRoot = data.Door().Root();
  Ref<GameObject> levelRoot = data.Level().Root();
  std::map<std::string, std::string> now;
  // Copies the loaded files, so that an edit replaces its own file and the rest stay readable.
  for (const std::string& file : data.source.List()) now[file] = *data.source.Read(file);
  std::vector<std::string> files;
  for (const auto& [file, text] : GetParam().files) {
    // A removed file is named to Reread as well, which is how the database comes to find it gone.
    files.push_back(file);
    if (text.empty()) {
      now.erase(file);
    } else {
      now[file] = text;
    }
  }
  // Assigns into the same source object, because the database reads from that one.
  data.source = MemorySource(now);

  engine::RereadResult result = data.db.Reread(files);

  ASSERT_FALSE(result.errors.empty());
  EXPECT_EQ(result.errors.front().Format(), GetParam().firstError);
  EXPECT_TRUE(result.changed.empty());
  EXPECT_EQ(data.Style().color, engine::Rgba(1, 0, 0, 1));
  EXPECT_EQ(data.Style().timing.multiplier, 2.0f);
  // The same address means the old tree was kept, not rebuilt with equal contents.
  EXPECT_EQ(doorRoot.Get(), data.Door().Root());
  EXPECT_EQ(levelRoot.Get(), data.Level().Root());
  EXPECT_TRUE(data.Door().IsValid() && data.Level().IsValid());
  EXPECT_EQ(data.DoorSpeedInLevel("Door A"), 2.0f);
  EXPECT_EQ(data.db.Find("props/new"), nullptr) << "a new file of a refused change stays out";
  EXPECT_TRUE(data.db.Errors().empty()) << "the load's problems took in the re-read's";
}

// A valid edit that goes along with a broken one. Its blue must not reach the loaded style, which
// shows that the change is refused as a whole and not file by file.
const char* GOOD_STYLE = R"({"type": "TestStyle", "color": [0, 0, 1, 1]})";

// The errors name the file at fault, not those that depend on it: a broken door is reported for
// the door, though the level copies it. In the malformed case the text is 36 characters long, so
// column 37 is just past its end.
INSTANTIATE_TEST_SUITE_P(
    Edits, AssetDatabaseRefusedReread,
    testing::Values(
        RefusedEdit{"MalformedJson",
                    Files{{"styles/karate.json", R"({"type": "TestStyle", "color": [0, 1)"},
                     {"props/door.json", R"({"type": "Template", "root": {"name": "Door"}})"}},
                    "styles/karate.json: /: malformed JSON at line 1, column 37: syntax error while parsing array - unexpected "
                    "end of input; expected ']'"},
        RefusedEdit{"UnknownFieldInAPlainAsset",
                    Files{{"styles/karate.json", R"({"type": "TestStyle", "colour": [0, 1, 0, 1]})"}},
                    "styles/karate.json: /colour: unknown field \"colour\" of TestStyle, did you mean \"color\"?"},
        RefusedEdit{"AnotherType",
                    Files{{"styles/karate.json", R"({"type": "Template", "root": {"name": "Karate"}})"}},
                    "styles/karate.json: /type: the asset was a \"TestStyle\" and is now a \"Template\"; another "
                    "type is read at the next start"},
        RefusedEdit{"ABrokenIncludedTemplate",
                    Files{{"props/door.json", R"({"type": "Template", "root": {"name": "Door",
                        "components": [{"type": "TestMover", "speed": "fast"}]}})"},
                     {"styles/karate.json", GOOD_STYLE}},
                    "props/door.json: /root/components/0/speed: expected a number, found string"},
        RefusedEdit{"ARemovedFile", Files{{"props/door.json", ""}}, "props/door.json: /: cannot read the file"},
        RefusedEdit{"ABrokenNewFile",
                    Files{{"props/new.json", R"({"type": "Template", "root": {"name": "New", "children": [{"template": "props/nope"}]}})"},
                     {"styles/karate.json", GOOD_STYLE}},
                    "props/new.json: /root/children/0/template: no asset \"props/nope\", did you mean \"props/door\"? (expected a "
                    "Template)"}),
    [](const testing::TestParamInfo<RefusedEdit>& c) { return std::string(c.param.name); });

// A template that copies a broken one is itself invalid after loading, yet it exists and can be
// found. Once the door reads well, the level must become valid in place, although its own file was
// not named.
TEST(AssetDatabaseReread, FixingATemplateBrokenAtLoadRebuildsItAndWhatCopiesIt) {
  MemorySource source({{"styles/karate.json", STYLE},
                       {"props/door.json", R"({"type": "Template", "root": {"name": "Door", "components": [{"type": "TestMover", "speed": "x"}]}})"},
                       {"levels/level.json", LEVEL}});
  AssetDatabase db;
  db.Load(source);
  auto* level = db.Find<Template>("levels/level");
  ASSERT_FALSE(level->IsValid());
  source.Set("props/door.json", DOOR);
  // A file the first load did not have, added by the same call that repairs the door.
  source.Set("props/new.json", R"({"type": "TestStyle", "color": [0, 0, 1, 1]})");

  engine::RereadResult result = db.Reread({"props/door.json", "props/new.json"});

  ASSERT_TRUE(result.errors.empty()) << test::ErrorLines(result.errors);
  // Pointers taken while the template was invalid still lead to it.
  EXPECT_EQ(db.Find<Template>("levels/level"), level);
  EXPECT_TRUE(level->IsValid()) << test::ErrorLines(level->Errors());
  // The errors from the load have to go as well, not just the invalid state.
  EXPECT_TRUE(level->Errors().empty());
  ASSERT_NE(db.Find<DataStyle>("props/new"), nullptr);
  EXPECT_EQ(db.Find<DataStyle>("props/new")->color, engine::Rgba(0, 0, 1, 1));
}

}  // namespace
