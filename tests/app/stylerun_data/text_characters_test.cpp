/*
 * Checks which characters are gathered from C++ literals, JSON string values and plain UTF-8 text,
 * and then from whole folders of data and sources. The collectors add to a set the caller owns and
 * do not empty it, so each check starts from a fresh or cleared set.
 */
#include "app/stylerun_data/text_characters.h"

#include <gtest/gtest.h>

#include "engine/types/json.h"
#include "support/temp_folder.h"

namespace {

// The set iterates in ascending code point order, so expected strings must be written in that
// order without repeats: "Lv", not "vL".
std::u32string Sorted(const std::set<char32_t>& set) { return {set.begin(), set.end()}; }

TEST(TextCharactersTest, CppLiteralsGiveTheirTextAndNothingElse) {
  struct Case {
    const char* what;
    const char* source;
    std::u32string expected;
  };
  const Case cases[] = {
      {"a string", R"(text->SetText("Lv");)", U"Lv"},
      {"a character", R"(if (c == 'q') return;)", U"q"},
      {"escapes", R"(x = "a\"b\\c\n\t";)", U"\"\\abc"},
      {"an escaped quote character", R"(x = '\'';)", U"'"},
      {"UTF-8 in a literal", "x = \"\xC3\xA9\xE2\x82\xAC\";", U"é€"},
      {"line comments", "// \"nope\"\nx = \"y\"; // 'z'", U"y"},
      {"block comments", "/* \"nope\" 'n' */ x = \"y\";", U"y"},
      {"a digit separator", "int n = 1'000; x = \"k\";", U"k"},
      {"no literal", "int main() { return 0; }", U""},
  };
  // In the digit separator case the quote in 1'000 must not open a character literal, or the "k"
  // after it would be lost.
  for (const Case& c : cases) {
    std::set<char32_t> out;
    tool::AddCppLiterals(c.source, out);
    EXPECT_EQ(Sorted(out), c.expected) << c.what;
  }
}

TEST(TextCharactersTest, JsonGivesItsStringValuesNotItsKeysNorControlCharacters) {
  std::set<char32_t> out;
  tool::AddJsonStrings(engine::Json::parse(R"({"keyname": ["Zé", {"other": "b\n"}], "n": 12, "t": true})"), out);
  EXPECT_EQ(Sorted(out), U"Zbé");
  out.clear();
  // A malformed byte is skipped; what follows it still counts.
  tool::AddText("a\xFF" "b\xC3", out);
  EXPECT_EQ(Sorted(out), U"ab");
}

TEST(TextCharactersTest, TheGameSetHasTheDataTheSourcesAndTheDigits) {
  test::TempFolder folder;
  std::filesystem::create_directories(folder / "data/levels");
  std::filesystem::create_directories(folder / "src/ui");
  test::TempFolder::Write(folder / "data/levels/a.json", R"({"text": "Ñ"})");
  test::TempFolder::Write(folder / "data/levels/notes.txt", "\"ignored ü\"");
  test::TempFolder::Write(folder / "src/ui/label.cpp", "auto s = \"Lv\";");
  test::TempFolder::Write(folder / "src/ui/label.h", "auto t = \"W\";");
  std::set<char32_t> out;
  std::string error;
  ASSERT_TRUE(tool::GameCharacters(folder / "data", {folder / "src"}, out, &error)) << error;
  // L, v and W come from the sources and Ñ from the JSON; the space, signs and digits are in
  // neither and are added by the call itself. The .txt file gives nothing.
  EXPECT_EQ(Sorted(out), U" %+,-.0123456789LWvÑ");

  test::TempFolder::Write(folder / "data/levels/b.json", "{ broken");
  EXPECT_FALSE(tool::GameCharacters(folder / "data", {}, out, &error));
  EXPECT_NE(error.find("b.json"), std::string::npos) << error;
}

}  // namespace
