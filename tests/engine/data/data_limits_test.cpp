// What a data file may hold: numbers a float can carry, files of a bounded size, files that
// are files. Whatever is refused is named by file, JSON path or line and column.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "engine/data/asset_database.h"
#include "engine/data/data_source.h"
#include "engine/data/template.h"
#include "support/data_errors.h"
#include "support/data_types.h"
#include "support/temp_folder.h"

using engine::AssetDatabase;
using engine::MemorySource;
using engine::Template;
using test::DataStyle;

namespace {

using Files = std::map<std::string, std::string>;

// Each call loads into a fresh database, so one case can't leave assets or errors behind for the
// next. Callers compare the whole text, so an extra error fails a test just as a missing one does.
std::string LoadErrors(Files files) {
  MemorySource source(std::move(files));
  AssetDatabase db;
  db.Load(source);
  return test::ErrorLines(db.Errors());
}

TEST(DataLimitsTest, FloatsThatDoNotFitAreRefusedWhereTheyStand) {
  struct Case {
    const char* text;
    const char* error;
  };
  // The numbers here fit a double and parse as JSON; it is the step to float that refuses them.
  // 1e300 and -1e39 lie beyond the largest float, about 3.4e38, and 1e-60 would turn into zero.
  // The -0.1 beside 1e300 draws no error: being rounded is allowed, being out of range is not.
  for (const Case& c : {
           Case{R"({"type": "Template", "root": {"position": [1e300, -0.1, 6]}})",
                "f.json: /root/position/0: number out of a float's range: 1e+300\n"},
           Case{R"({"type": "TestStyle", "color": [1, 1e-60, 0, 1]})",
                "f.json: /color/1: number out of a float's range: 1e-60\n"},
           Case{R"({"type": "TestStyle", "timing": {"hitTime": -1e39}})",
                "f.json: /timing/hitTime: number out of a float's range: -1e+39\n"},
       }) {
    EXPECT_EQ(LoadErrors({{"f.json", c.text}}), c.error) << c.text;
  }
}

TEST(DataLimitsTest, FloatsAtTheEdgesOfTheRangeLoadAndSaveAsTheyAre) {
  // 3.4e38 is just under the largest float, and 1e-40 is below the smallest normal one but still a
  // nonzero subnormal.
  MemorySource source(Files{{"s.json", R"({"type": "TestStyle", "color": [3.4e38, 1e-40, -0.1, 1]})"}});
  AssetDatabase db;
  ASSERT_TRUE(db.Load(source).empty()) << test::ErrorLines(db.Errors());
  MemorySource saved(Files{{"s.json", db.Save(*db.Find<DataStyle>("s"))}});
  AssetDatabase again;
  ASSERT_TRUE(again.Load(saved).empty()) << test::ErrorLines(again.Errors()) << *saved.Read("s.json");
  // Compared exactly, with no tolerance, so the saved text has to carry enough digits to give back
  // the same float.
  EXPECT_EQ(again.Find<DataStyle>("s")->color, db.Find<DataStyle>("s")->color);
}

TEST(DataLimitsTest, ANumberBeyondADoubleIsReportedAtItsLineAndColumn) {
  // 1e400 overflows even a double, so the parser stops before there is a field to name: the path
  // is the bare root and the place is given as line and column. Column 25 is where the digit 1
  // stands, counting from 1.
  EXPECT_EQ(LoadErrors({{"s.json", "{\n  \"type\": \"TestStyle\",\n  \"timing\": {\"hitTime\": 1e400}\n}\n"}}),
            "s.json: /: malformed JSON at line 3, column 25: number out of range: 1e400\n");
}

TEST(DataLimitsTest, AFileOverSixteenMegabytesIsRefused) {
  // The padding alone fills the limit, so the JSON around it is what takes the file over.
  std::string big = R"({"type": "TestStyle", "padding": ")" + std::string(engine::MAX_DATA_FILE_BYTES, ' ') + "\"}";
  EXPECT_EQ(LoadErrors({{"big.json", big}}), "big.json: /: the file has " + std::to_string(big.size()) +
                                                  " bytes; a data file may have 16777216 (16 MB) at most\n");

  test::TempFolder folder;
  std::filesystem::create_directories(folder / "channels");
  test::TempFolder::Write(folder / "channels/huge.json", "{");
  // 4 << 30 is 2 to the 32nd, a size that would read as 0 if it were cut to 32 bits.
  std::filesystem::resize_file(folder / "channels/huge.json", 4ull << 30);  // sparse: no disk, no memory
  engine::DirectorySource directory(folder.Path().string());
  EXPECT_FALSE(directory.Read("channels/huge.json"));
  AssetDatabase db;
  EXPECT_EQ(test::ErrorLines(db.Load(directory)),
            "channels/huge.json: /: the file has 4294967296 bytes; a data file may have 16777216 (16 MB) at most\n");
}

TEST(DataLimitsTest, AFolderWhereADataFileShouldBeIsNamedAsAFolder) {
  test::TempFolder folder;
  std::filesystem::create_directories(folder / "levels/level-03.json");
  test::TempFolder::Write(folder / "levels/level-01.json", R"({"type": "TestStyle"})");
  engine::DirectorySource directory(folder.Path().string());
  AssetDatabase db;
  EXPECT_EQ(test::ErrorLines(db.Load(directory)), "levels/level-03.json: /: is a directory, where a data file should be\n");
  // One refused entry doesn't stop the load: the file beside it is still found.
  EXPECT_NE(db.Find("levels/level-01"), nullptr);
}

}  // namespace
