/*
 * Checks how a data asset type hands out its one instance when several databases come and go.
 * Instance searches the database it is given, remembers what it found, and returns that even when
 * asked with another database. Once the owning database is destroyed, the next call searches
 * again.
 */
#include "game/utility/singleton_data_asset.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "engine/core/log.h"
#include "engine/data/data_source.h"
#include "engine/scene/type_builder.h"
#include "support/data_errors.h"

namespace singleton_data_asset_test {

class Settings : public Verdane::Utility::SingletonDataAsset<Settings> {
 public:
  int level = 0;
  static void Reflect(engine::TypeBuilder<Settings>& type) { type.Field("level", &Settings::level); }
};

}  // namespace singleton_data_asset_test

// The string is the type name that the JSON sources below use to create a Settings asset.
ENGINE_REGISTER_AS(singleton_data_asset_test::Settings, engine::Asset, "TestSingletonSettings")

namespace {

using singleton_data_asset_test::Settings;
using Files = std::map<std::string, std::string>;

std::unique_ptr<engine::AssetDatabase> Load(engine::MemorySource& source) {
  auto db = std::make_unique<engine::AssetDatabase>();
  db->Load(source);
  // This is EXPECT because the fatal ASSERT form cannot be used in a function that returns a
  // value.
  EXPECT_TRUE(db->Errors().empty()) << test::ErrorLines(db->Errors());
  return db;
}

TEST(SingletonDataAssetTest, FindsTheFirstLoadedAssetOfItsTypeAndLooksAgainOnceItIsGone) {
  engine::LogCapture log;
  engine::MemorySource none(Files{{"channels/onWin.json", R"({"type": "EventChannel"})"}});
  auto empty = Load(none);
  EXPECT_EQ(Settings::Instance(*empty), nullptr);
  // The second call shows that a failed search can be repeated and logs nothing.
  EXPECT_EQ(Settings::Instance(*empty), nullptr);
  EXPECT_TRUE(log.Entries().empty());

  engine::MemorySource two(Files{{"settings/b.json", R"({"type": "TestSingletonSettings", "level": 2})"},
                            {"settings/a.json", R"({"type": "TestSingletonSettings", "level": 1})"}});
  auto first = Load(two);
  Settings* found = Settings::Instance(*first);
  ASSERT_NE(found, nullptr);
  // Files is a sorted map, so a.json comes before b.json although it is written second.
  EXPECT_EQ(found->Path(), "settings/a");

  engine::MemorySource other(Files{{"settings/c.json", R"({"type": "TestSingletonSettings", "level": 3})"}});
  auto second = Load(other);
  EXPECT_EQ(Settings::Instance(*second), found) << "kept, not searched again";
  // Destroying the database destroys the remembered asset with it, so the next call has to search
  // the second one and finds level 3.
  first.reset();
  Settings* again = Settings::Instance(*second);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->level, 3);
}

}  // namespace
