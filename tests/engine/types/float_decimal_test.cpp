// ShortestDecimal against std::to_chars, which wrote the data files' floats before it: a
// float that came out differently would change a saved file.
#include "engine/types/float_decimal.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

namespace {

double ToCharsDecimal(float value) {
  char text[64];
  auto result = std::to_chars(text, text + sizeof text - 1, value);
  *result.ptr = '\0';
  return std::strtod(text, nullptr);
}

// The floats that differ from ToCharsDecimal, both signs of each, as text for the message.
std::string Disagreements(const std::vector<float>& values) {
  std::string out;
  int shown = 0;
  int count = 0;
  for (float v : values) {
    for (float value : {v, -v}) {
      double ours = engine::ShortestDecimal(value);
      double theirs = ToCharsDecimal(value);
      if (ours == theirs) continue;
      ++count;
      if (shown++ < 8) {
        char line[96];
        std::snprintf(line, sizeof line, "%08x: %.17g, to_chars %.17g\n", std::bit_cast<uint32_t>(value), ours,
                      theirs);
        out += line;
      }
    }
  }
  return count == 0 ? "" : std::to_string(count) + " differ, such as\n" + out;
}

// `v` and the `n` floats on each side of it.
void AddAround(std::vector<float>& out, float v, int n) {
  float below = v;
  float above = v;
  out.push_back(v);
  for (int i = 0; i < n; ++i) {
    below = std::nextafter(below, 0.0f);
    above = std::nextafter(above, std::numeric_limits<float>::infinity());
    out.push_back(below);
    if (std::isfinite(above)) out.push_back(above);
  }
}

TEST(FloatDecimalTest, KeepsTheFewestDigitsThatReadBack) {
  struct Case {
    float value;
    double decimal;
  };
  for (Case c : {Case{0.3f, 0.3}, Case{0.1f, 0.1}, Case{1.0f / 3.0f, 0.33333334}, Case{2.5f, 2.5},
                 Case{-0.0625f, -0.0625}, Case{16777217.0f, 16777216.0}, Case{3.4028235e38f, 3.4028235e38},
                 Case{1e-45f, 1e-45}}) {
    EXPECT_EQ(engine::ShortestDecimal(c.value), c.decimal) << c.decimal;
  }
}

// Where the choice is hardest: beside powers of two (whose lower neighbour is twice as close
// as the upper), powers of ten and the ends of the range, subnormals included.
TEST(FloatDecimalTest, AgreesWithToCharsAtTheEdges) {
  std::vector<float> values;
  for (int e = -149; e <= 127; ++e) AddAround(values, std::ldexp(1.0f, e), 4);
  for (int e = -45; e <= 38; ++e) AddAround(values, std::strtof(("1e" + std::to_string(e)).c_str(), nullptr), 4);
  for (uint32_t bits = 1; bits <= 256; ++bits) values.push_back(std::bit_cast<float>(bits));
  AddAround(values, std::numeric_limits<float>::min(), 256);
  AddAround(values, std::numeric_limits<float>::max(), 256);
  AddAround(values, 1e9f, 256);
  AddAround(values, 16777216.0f, 256);
  EXPECT_EQ(Disagreements(values), "");
}

// A spread over every exponent and mantissa pattern: each 16411th float.
TEST(FloatDecimalTest, AgreesWithToCharsAcrossTheWholeRange) {
  std::vector<float> values;
  const uint32_t infinity = std::bit_cast<uint32_t>(std::numeric_limits<float>::infinity());
  for (uint32_t bits = 1; bits < infinity; bits += 16411) values.push_back(std::bit_cast<float>(bits));
  EXPECT_EQ(Disagreements(values), "");
}

}  // namespace
