/*
 * Runs one table of formats through both ways of formatting: FormatText, which returns a new
 * string, and FormatTextInto, which overwrites a string the caller keeps. Sharing the table holds
 * the two to the same output. A last test goes through the Text component's SetFormat.
 */
#include "engine/ui/text_format.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bench/support/alloc_counter.h"
#include "engine/frame/frame_driver.h"
#include "engine/ui/text.h"

namespace {

struct FormatCase {
  const char* format;
  std::vector<double> args;
  const char* expected;
};

class TextFormat : public ::testing::TestWithParam<FormatCase> {};

TEST_P(TextFormat, WritesEachPlaceholder) {
  const FormatCase& c = GetParam();
  EXPECT_EQ(engine::FormatText(c.format, c.args), c.expected);
}

// Written over what a label showed before, in its storage: a label that changes in play
// shows the same text as a fresh one, and once it has held text this long, no allocation.
TEST_P(TextFormat, WritesTheSameOverOlderTextInItsStorage) {
  const FormatCase& c = GetParam();
  // Longer than every expected text, so the string already has the room it needs.
  std::string label = "an older, longer text than any of the cases write";
  std::size_t allocations = 0;
  {
    // The count is read inside the scope, before the expectations run, so that only the formatting
    // call is measured.
    bench::AllocationScope scope;
    engine::FormatTextInto(label, c.format, c.args);
    allocations = scope.Count();
  }
  EXPECT_EQ(label, c.expected);
  EXPECT_EQ(allocations, 0u);
}

// Halves round away from zero (2.5 to 3, -2.5 to -3), and a value that rounds to zero loses its
// minus sign. D3 pads the digits but not the sign, so -5 becomes -005. Doubled braces give single
// ones, while a placeholder with no matching argument, an unknown format or no closing brace is
// copied as written.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextFormat,
    ::testing::Values(FormatCase{"FPS\n{0:0}\n{1:0}\n{2:0}", {8, 8, 8}, "FPS\n8\n8\n8"},
                      FormatCase{"MS\n{0:1}\n{1:1}\n{2:1}", {125, 125.0001, 124.96}, "MS\n125.0\n125.0\n125.0"},
                      FormatCase{"{0:0} {1:0} {2:0}", {2.5, -2.5, 59.4}, "3 -3 59"},
                      FormatCase{"{0:1}", {-0.04}, "0.0"},
                      FormatCase{"{1:2} then {0}", {2.5, 1.0 / 3.0}, "0.33 then 2.5"},
                      FormatCase{"Level_{0:D3}", {5}, "Level_005"},
                      FormatCase{"{0:D3} {1:D3}", {-5, 1234}, "-005 1234"},
                      FormatCase{"{{0}} {0}", {7}, "{0} 7"},
                      FormatCase{"{3} {x} {0:q} {0", {1}, "{3} {x} {0:q} {0"},
                      FormatCase{"no placeholders", {}, "no placeholders"}));

TEST(TextLabel, SetFormatWritesTheFormattedText) {
  engine::FrameDriver driver;
  auto& label = driver.GetScene().CreateObject("fps").AddComponent<engine::Text>();
  label.SetFormat("FPS\n{0:0}", {59.6});
  EXPECT_EQ(label.GetText(), "FPS\n60");
}

}  // namespace
