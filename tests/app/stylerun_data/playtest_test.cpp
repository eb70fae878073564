// The playtest on levels whose outcome is known: a clear track every profile wins, a wall
// across the whole track that one hit of which empties the energy, and the same seed giving
// the same figures whatever the number of workers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include "app/stylerun_data/playtest.h"
#include "app/stylerun_data/plot.h"
#include "app/stylerun_data/report.h"
#include "engine/types/json.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// The wall stands 6 units into the second 12-unit piece; the runner starts at the first's start.
constexpr double WALL_DISTANCE = 18.0;
// The index counts from zero, so [1] is the second straight. A loss and a level marker must both
// carry exactly this name.
constexpr const char* WALL = "Track/Straight[1]/Wall";

// The shipped data with its level set replaced by the fixture's two levels (1: clear, 2: the
// wall) and an energy tuning where one obstacle takes all there is.
class PlaytestTest : public ::testing::Test {
 protected:
  // The order matters: the shipped data comes first, its levels are deleted so that none mixes
  // with the fixture's, and the fixture is laid on top. Without overwrite_existing the last copy
  // would throw at the first file both have.
  void SetUp() override {
    fs::copy(STYLERUN_DATA_DIR, data_, fs::copy_options::recursive);
    for (const fs::directory_entry& e : fs::directory_iterator(data_ / "levels")) fs::remove(e.path());
    fs::copy(PLAYTEST_FIXTURE, data_, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    std::string error;
    // A fatal failure in SetUp keeps the test body from running, so no test plays on a half-made
    // level set.
    ASSERT_TRUE(playtest::ReadLevelSet(data_, levelSet_, error)) << error;
    ASSERT_EQ(levelSet_.size(), 2u);
  }

  // The seed stays the same unless a test passes one, so two calls that differ only in workers can
  // be compared figure by figure.
  playtest::Summary Play(std::vector<int> levels, int runs, int workers, uint64_t seed = 7) {
    playtest::Settings settings;
    settings.dataDir = data_;
    settings.runs = runs;
    settings.seed = seed;
    settings.levels = std::move(levels);
    settings.workers = workers;
    return playtest::Play(settings, levelSet_, scratch_.Path());
  }

  test::TempFolder folder_;
  test::TempFolder scratch_;
  // Built from folder_, so it must stay declared after it: members are initialised in the order of
  // their declaration.
  fs::path data_ = folder_ / "data";
  std::vector<std::pair<int, std::string>> levelSet_;
};

TEST_F(PlaytestTest, EveryProfileWinsEveryRunOfAClearTrack) {
  playtest::Summary summary = Play({1}, 3, 4);
  ASSERT_EQ(summary.levels.size(), 1u);
  const playtest::LevelFigures& level = summary.levels[0];
  EXPECT_EQ(level.name, "levels/clear");
  // Without this check the loop below would pass on an empty list of profiles.
  ASSERT_EQ(level.profiles.size(), playtest::Profiles().size());
  for (const playtest::ProfileFigures& p : level.profiles) {
    SCOPED_TRACE(p.profile);
    EXPECT_EQ(p.runs, 3);
    EXPECT_EQ(p.wins, 3);
    EXPECT_DOUBLE_EQ(p.winRate, 1.0);
    EXPECT_TRUE(p.losses.empty());
    EXPECT_GT(p.secondsMedian, 0.0);
    EXPECT_GE(p.tileMedian, 0.0);
    // Nothing along the track costs energy: the start amount all the way.
    ASSERT_FALSE(p.energyMedian.empty());
    EXPECT_FLOAT_EQ(static_cast<float>(p.energyLow.back()), 10.0f);
  }
  // The whole track and then some (the score section's runway) was covered.
  EXPECT_GT(level.length, 48.0);
}

TEST_F(PlaytestTest, AWallAcrossTheTrackEndsEveryRunWhereItStandsAndIsNamedAsTheCause) {
  playtest::Summary summary = Play({2}, 3, 4);
  ASSERT_EQ(summary.levels.size(), 1u);
  const playtest::LevelFigures& level = summary.levels[0];
  for (const playtest::ProfileFigures& p : level.profiles) {
    SCOPED_TRACE(p.profile);
    EXPECT_EQ(p.fails, 3);
    EXPECT_DOUBLE_EQ(p.winRate, 0.0);
    // Three failed runs give one entry with a count of 3, as losses with the same cause are
    // merged. A second entry would mean that some run ended elsewhere.
    ASSERT_EQ(p.losses.size(), 1u);
    EXPECT_EQ(p.losses[0].kind, "obstacle");
    EXPECT_EQ(p.losses[0].name, WALL);
    EXPECT_EQ(p.losses[0].count, 3);
    // The wall is at 12 + 6 = 18, so a loss anywhere from 17 to 19 is accepted.
    EXPECT_NEAR(p.losses[0].distance, WALL_DISTANCE, 1.0);
    EXPECT_LT(p.energyMedian.size(), 25u);  // the runs went no further than the wall
  }
  // The wall must also be among the level's own markers, under the name the losses use.
  auto wall = std::find_if(level.markers.begin(), level.markers.end(),
                           [](const playtest::Feature& f) { return f.name == WALL; });
  ASSERT_NE(wall, level.markers.end());
  EXPECT_EQ(wall->kind, "obstacle");
  EXPECT_NEAR(wall->distance, WALL_DISTANCE, 1.0);
}

TEST_F(PlaytestTest, TheSameSeedGivesTheSameFiguresWhateverTheWorkerCount) {
  // Comparing the dumped text covers every figure in it at once. It also means that nothing that
  // varies with the worker count, such as the count itself or a time taken, may enter the JSON.
  std::string one = playtest::ToJson(Play({}, 2, 1)).dump();
  std::string three = playtest::ToJson(Play({}, 2, 3)).dump();
  EXPECT_EQ(one, three);
  playtest::Summary read;
  std::string error;
  ASSERT_TRUE(playtest::FromJson(engine::Json::parse(one), read, error)) << error;
  // Reading the text and writing it again must give it back unchanged, which shows up a figure
  // that is lost or altered on the way.
  EXPECT_EQ(playtest::ToJson(read).dump(), one);
}

TEST(PlaytestCompareTest, MarksWhatMovedBeyondChance) {
  // Makes a summary of one level and one profile where only the wins and the time vary. The win
  // rate is worked out from the wins, so the two agree: 40 of 50 is 0.8.
  auto summary = [](int wins, double seconds) {
    playtest::ProfileFigures p;
    p.profile = "casual";
    p.runs = 50;
    p.wins = wins;
    p.winRate = wins / 50.0;
    p.secondsMedian = seconds;
    p.tileMedian = 10;
    playtest::Summary s;
    s.levels.push_back({1, "levels/level-01", 60.0, {}, {p}});
    return s;
  };
  struct Case {
    int winsBefore, winsAfter;
    double secondsAfter;
    std::vector<std::string> moved;
  };
  // Each case starts from 40 wins and 30 seconds. 38 wins is 76 % against 80 %, and 30.5 seconds
  // is under 2 % slower; neither may be reported.
  const Case cases[] = {
      {40, 40, 30.0, {}},
      {40, 38, 30.0, {}},                     // two runs of fifty: chance
      {40, 20, 30.0, {"win rate"}},           // 80 % to 40 %
      {40, 40, 33.0, {"time to finish"}},     // 10 % slower
      {40, 40, 30.5, {}},
  };
  for (const Case& c : cases) {
    std::vector<playtest::Move> moves = playtest::Compare(summary(c.winsBefore, 30.0), summary(c.winsAfter, c.secondsAfter));
    // The whole list is compared, so a figure reported without cause fails the case just as a
    // missing one does.
    std::vector<std::string> figures;
    for (const playtest::Move& m : moves) figures.push_back(m.figure);
    EXPECT_EQ(figures, c.moved) << c.winsBefore << " -> " << c.winsAfter << " wins, " << c.secondsAfter << " s";
  }
}

TEST(PlotTest, TicksFallOnRoundValuesCoveringTheRange) {
  struct Case {
    double lo, hi;
    std::vector<double> ticks;
  };
  // From 0 to 73, five steps would be 14.6 each, and the round step is 20; 80 lies past the end
  // and is left out. From -0.5 the first tick is 0, as -1 is outside. A range of no width gives
  // its single value.
  const Case cases[] = {
      {0, 1, {0, 0.2, 0.4, 0.6, 0.8, 1.0}},
      {0, 73, {0, 20, 40, 60}},
      {-0.5, 4.5, {0, 1, 2, 3, 4}},
      {3, 3, {3}},
  };
  for (const Case& c : cases) {
    std::vector<double> ticks = plot::NiceTicks(c.lo, c.hi, 5);
    // Fatal, because the loop below indexes the expected ticks by the size of the actual ones.
    ASSERT_EQ(ticks.size(), c.ticks.size()) << c.lo << " to " << c.hi;
    // Steps such as 0.2 have no exact binary form, so the ticks are compared with a small
    // tolerance.
    for (std::size_t i = 0; i < ticks.size(); ++i) EXPECT_NEAR(ticks[i], c.ticks[i], 1e-9);
  }
}

TEST(PlotTest, AChartIsOneSvgWithItsShapesAndEscapedLabels) {
  plot::Chart chart(400, 200);
  chart.SetTitle("A <b> & c");
  chart.SetRange(0, 10, 0, 1);
  chart.SetMarkerRows({"walls"});
  chart.Band({0, 10}, {0.1, 0.2}, {0.5, 0.6}, "#123456");
  chart.Line({0, 10}, {0.3, 0.4}, "#123456", "median");
  chart.Mark({5, 0, "#ff0000", "wall"});
  // 50 is beyond the horizontal range of 0 to 10. The mark must be dropped along with its label,
  // not moved to the edge.
  chart.Mark({50, 0, "#ff0000", "outside the range"});
  std::string svg = chart.Svg();
  EXPECT_EQ(svg.rfind("<svg", 0), 0u);
  EXPECT_NE(svg.find("A &lt;b&gt; &amp; c"), std::string::npos);
  EXPECT_NE(svg.find("<polygon"), std::string::npos);
  EXPECT_NE(svg.find("<polyline"), std::string::npos);
  EXPECT_NE(svg.find("<title>wall</title>"), std::string::npos);
  EXPECT_EQ(svg.find("outside the range"), std::string::npos);
}

TEST(ReportTest, ThePageStandsAloneAndNamesWhatMoved) {
  playtest::Summary summary;
  summary.runs = 5;
  playtest::ProfileFigures p;
  p.profile = "sharp";
  p.runs = 5;
  // All five runs fail, and the single loss below accounts for all five.
  p.fails = 5;
  p.losses.push_back({"obstacle", "Track/Straight[1]/Wall", 18.0, 5});
  summary.levels.push_back({1, "levels/wall", 18.0, {{"obstacle", "Track/Straight[1]/Wall", 18.0}}, {p}});
  std::vector<playtest::Move> moves = {{1, "sharp", "win rate", "100 %", "0 %"}};
  std::string html = playtest::ReportHtml(summary, moves, true);
  // The arrow's ">" is escaped in the page, so the text to look for holds "-&gt;".
  EXPECT_NE(html.find("level 1, sharp: win rate 100 % -&gt; 0 %"), std::string::npos);
  EXPECT_NE(html.find("obstacle Track/Straight[1]/Wall at 18"), std::string::npos);
  // Self-contained: no file, script or address outside the page.
  EXPECT_EQ(html.find("src="), std::string::npos);
  EXPECT_EQ(html.find("<script"), std::string::npos);
  EXPECT_EQ(html.find("href="), std::string::npos);
}

}  // namespace
