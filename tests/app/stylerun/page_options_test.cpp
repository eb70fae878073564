/*
 * Turns the query part of a page's address into app::Options through app::OptionsFromQuery and
 * compares the outcome with two tables. The first table holds queries that parse, and each row
 * spells out the options it expects, defaults included, so a value that leaks into another option
 * shows up. The second holds queries that are refused, each with a piece of the error text that
 * must come back.
 */
#include "app/stylerun/page_options.h"

#include <gtest/gtest.h>

namespace {

TEST(PageOptionsTest, TheQueryNamesTheDesktopsOptionsAndTheDataIsThePagesFolder) {
  struct Case {
    const char* query;
    bool autoplay;
    uint64_t seed;
    int level;
    int levels;
    bool debug;
    const char* replay;
    bool replayAnyway;
  };
  // The leading question mark may be missing, and empty pieces are passed over:
  // "?seed=12&&autoplay=1&" still gives seed 12 and autoplay on. A row without a seed expects 1.
  const Case cases[] = {
      {"", false, 1, 0, 0, false, "", false},
      {"?", false, 1, 0, 0, false, "", false},
      {"?autoplay=1&seed=7", true, 7, 0, 0, false, "", false},
      {"autoplay=true&levels=2", true, 1, 0, 2, false, "", false},
      {"?autoplay=0&level=3&debug=1", false, 1, 3, 0, true, "", false},
      {"?seed=12&&autoplay=1&", true, 12, 0, 0, false, "", false},
      {"?replay=/replays/run.srr", false, 1, 0, 0, false, "/replays/run.srr", false},
      {"?replay=/replays/run.srr&replay-anyway=1", false, 1, 0, 0, false, "/replays/run.srr", true},
  };
  for (const Case& c : cases) {
    std::string error;
    std::optional<app::Options> options = app::OptionsFromQuery(c.query, error);
    ASSERT_TRUE(options) << c.query << ": " << error;
    EXPECT_EQ(options->dataDir, app::PAGE_DATA_DIR) << c.query;
    EXPECT_EQ(options->autoplay, c.autoplay) << c.query;
    EXPECT_EQ(options->seed, c.seed) << c.query;
    EXPECT_EQ(options->level, c.level) << c.query;
    EXPECT_EQ(options->levels, c.levels) << c.query;
    EXPECT_EQ(options->debug, c.debug) << c.query;
    EXPECT_EQ(options->replay, c.replay) << c.query;
    EXPECT_EQ(options->replayAnyway, c.replayAnyway) << c.query;
    EXPECT_FALSE(options->headless) << c.query;
  }
}

TEST(PageOptionsTest, ANameThePageDoesNotTakeOrAValueTheOptionRefusesIsReported) {
  struct Case {
    const char* query;
    const char* error;
  };
  // A name with no equals sign counts as one with an empty value, so "?seed" is refused with "" as
  // the value.
  const Case cases[] = {
      {"?headless=1", "the page takes no \"headless\""},
      {"?record=run.replay", "the page takes no \"record\""},
      {"?autoplay=yes", "the page's \"autoplay\" is 1 or 0, not \"yes\""},
      {"?seed=abc", "--seed needs a whole number, not \"abc\""},
      {"?seed", "--seed needs a whole number, not \"\""},
      {"?level=0", "--level needs a whole number of at least 1, not \"0\""},
      {"?replay=/replays/run.srr&autoplay=1", "--replay plays a recorded run: it goes without --autoplay"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(app::OptionsFromQuery(c.query, error)) << c.query;
    // Looks for the text anywhere in the error, so words around it may change freely.
    EXPECT_NE(error.find(c.error), std::string::npos) << c.query << ": " << error;
  }
}

}  // namespace
