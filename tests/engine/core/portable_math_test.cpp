/*
 * Holds the engine's own float maths functions to the C library in three ways. Sweeps over sampled
 * ranges measure the worst error in units of the last place and allow at most one. A table pins
 * single results bit by bit: signed zeros, infinities, NaN, arguments outside the domain and the
 * ends of the float range. A last sweep checks that odd and even functions mirror exactly, which
 * an error bound alone would not show.
 */
#include "engine/core/portable_math.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

// The C library's long double functions are the reference: 64 bits of mantissa, so their own
// error is far below a float's ulp.

using namespace engine;

namespace {

constexpr float INF = std::numeric_limits<float>::infinity();
constexpr float NOT_A_NUMBER = std::numeric_limits<float>::quiet_NaN();
// These are the floats nearest to the true constants, not the constants themselves. Sin(PI_F) is
// therefore a tiny number rather than 0, and Tan(HALF_PI_F) is huge but finite, which is why the
// table below takes such expectations from the long double functions.
const float PI_F = static_cast<float>(3.14159265358979323846L);
const float HALF_PI_F = static_cast<float>(1.57079632679489661923L);
const float QUARTER_PI_F = static_cast<float>(0.78539816339744830962L);

// The distance from got to want in units of the last place of the float nearest want.
double UlpError(float got, long double want) {
  // 2^-149 is the smallest float above zero, and so the spacing of floats near zero.
  long double least = std::ldexp(1.0L, -149);
  // The unit comes from the rounded value, but the error below is taken from the unrounded one, so
  // a perfectly rounded result can still score up to half a unit.
  long double nearest = std::fabs(static_cast<long double>(static_cast<float>(want)));
  long double ulp = least;
  if (nearest > 0.0L) {
    int exponent;
    // frexp puts the mantissa in [0.5, 1), so 1.0 has exponent 1 and a unit of 2^(1 - 24) = 2^-23.
    std::frexp(nearest, &exponent);
    // Subnormal floats stop getting finer: for 2^-140 the formula alone gives 2^-163, and the
    // floor keeps the unit at 2^-149.
    ulp = std::fmax(std::ldexp(1.0L, exponent - 24), least);
  }
  return static_cast<double>(std::fabs(static_cast<long double>(got) - want) / ulp);
}

// One sweep: a function, its long double counterpart and the arguments to compare them on. The
// bounds keep the results finite, since the unit of an infinite result would mean nothing.
struct Range {
  const char* name;
  float (*ours)(float);
  long double (*reference)(long double);
  float lo, hi;
  bool logarithmic;  // spread over magnitudes in [lo, hi], both signs (lo > 0)
};

// The ranges the engine and the game call them on, and each function's whole domain.
const Range RANGES[] = {
    {"Sin, no reduction", Sin, ::sinl, -0.785f, 0.785f, false},
    {"Sin, angles", Sin, ::sinl, -6.3f, 6.3f, false},
    {"Sin, clock times a speed", Sin, ::sinl, -1000.0f, 1000.0f, false},
    {"Sin, large", Sin, ::sinl, 1000.0f, 3.4e38f, true},
    {"Cos, angles", Cos, ::cosl, -6.3f, 6.3f, false},
    {"Cos, clock times a speed", Cos, ::cosl, -1000.0f, 1000.0f, false},
    {"Cos, large", Cos, ::cosl, 1000.0f, 3.4e38f, true},
    {"Tan, half fields of view and launch angles", Tan, ::tanl, -1.57f, 1.57f, false},
    {"Tan, large", Tan, ::tanl, 1.0f, 3.4e38f, true},
    {"Atan, ratios", Atan, ::atanl, -10.0f, 10.0f, false},
    {"Atan, every magnitude", Atan, ::atanl, 1e-40f, 3.4e38f, true},
    {"Asin", Asin, ::asinl, -1.0f, 1.0f, false},
    {"Acos", Acos, ::acosl, -1.0f, 1.0f, false},
    {"Exp2, eases", Exp2, ::exp2l, -10.0f, 10.0f, false},
    {"Exp2, every float result", Exp2, ::exp2l, -149.5f, 127.99f, false},
    {"Cbrt, a sphere's random radius", Cbrt, ::cbrtl, 0.0f, 1.0f, false},
    {"Cbrt, every magnitude", Cbrt, ::cbrtl, 1e-44f, 3.4e38f, true},
};

// Keeps only the worst sample of each range, so a failure gives one line with the argument to look
// at instead of thousands.
TEST(PortableMathTest, WithinAnUlpOverTheRangesInUse) {
  constexpr int SAMPLES = 40000;
  for (const Range& range : RANGES) {
    double worst = 0.0;
    float worstAt = 0.0f;
    for (int i = 0; i <= SAMPLES; ++i) {
      long double t = static_cast<long double>(i) / SAMPLES;
      float x;
      if (range.logarithmic) {
        // Equal steps of t multiply the magnitude by equal factors: from 1 to 3.4e38, half way is
        // about 1.8e19. The division is done in long double because 3.4e38 / 1e-40 does not fit in
        // a float.
        long double magnitude = range.lo * std::pow(static_cast<long double>(range.hi) / range.lo, t);
        // Odd samples are negative, so both signs are covered across the whole span of magnitudes.
        x = static_cast<float>(i % 2 ? -magnitude : magnitude);
      } else {
        x = static_cast<float>(range.lo + (range.hi - range.lo) * t);
      }
      // Both functions get the same float x, already rounded, so rounding the sample point does
      // not count as an error of the function.
      double error = UlpError(range.ours(x), range.reference(x));
      if (error > worst) {
        worst = error;
        worstAt = x;
      }
    }
    EXPECT_LE(worst, 1.0) << range.name << ": " << worst << " ulp at " << worstAt;
  }
}

TEST(PortableMathTest, Atan2WithinAnUlpAllRound) {
  constexpr int STEPS = 400;
  double worst = 0.0;
  std::string worstAt;
  for (int i = 0; i <= STEPS; ++i) {
    for (int j = 0; j <= STEPS; ++j) {
      // The product 20 * i is a whole number and exact in a float, so i = 200 lands on exactly 0
      // and the axes are part of the grid.
      float y = -10.0f + 20.0f * static_cast<float>(i) / STEPS;
      float x = -10.0f + 20.0f * static_cast<float>(j) / STEPS;
      // At the origin the answer depends on the signs of the zeros; SpecialValues covers those
      // four combinations.
      if (x == 0.0f && y == 0.0f) continue;
      double error = UlpError(Atan2(y, x), atan2l(y, x));
      if (error > worst) {
        worst = error;
        worstAt = std::to_string(y) + ", " + std::to_string(x);
      }
    }
  }
  EXPECT_LE(worst, 1.0) << worst << " ulp at (" << worstAt << ")";
}

// Comparing bits tells 0 from -0, which == takes as equal. NaNs match whatever their bits are,
// since == would refuse even a NaN compared with itself.
bool SameBits(float a, float b) {
  return (std::isnan(a) && std::isnan(b)) || std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b);
}

// Expectations here are exact, with no tolerance. At the ends of Exp2, 2^-149 is the smallest
// float, 2^-151 is a quarter of that and rounds to 0, and 2^128 is past the largest float and
// gives infinity. Cbrt gets a subnormal argument too: 2^-147 has the exact root 2^-49.
TEST(PortableMathTest, SpecialValues) {
  struct Case {
    const char* what;
    float got, want;
  } cases[] = {
      {"Sin(0)", Sin(0.0f), 0.0f},
      {"Sin(-0)", Sin(-0.0f), -0.0f},
      {"Cos(0)", Cos(0.0f), 1.0f},
      {"Tan(-0)", Tan(-0.0f), -0.0f},
      {"Sin(inf)", Sin(INF), NOT_A_NUMBER},
      {"Cos(-inf)", Cos(-INF), NOT_A_NUMBER},
      {"Tan(NaN)", Tan(NOT_A_NUMBER), NOT_A_NUMBER},
      {"Sin(pi)", Sin(PI_F), static_cast<float>(sinl(PI_F))},
      {"Cos(pi)", Cos(PI_F), -1.0f},
      {"Sin(-pi/2)", Sin(-HALF_PI_F), -1.0f},
      {"Cos(pi/2)", Cos(HALF_PI_F), static_cast<float>(cosl(HALF_PI_F))},
      {"Tan(pi/4)", Tan(QUARTER_PI_F), static_cast<float>(tanl(QUARTER_PI_F))},
      {"Tan(pi/2)", Tan(HALF_PI_F), static_cast<float>(tanl(HALF_PI_F))},
      {"Sin(2^24)", Sin(16777216.0f), static_cast<float>(sinl(16777216.0L))},
      {"Cos(1e10)", Cos(1e10f), static_cast<float>(cosl(1e10f))},
      {"Sin(largest float)", Sin(std::numeric_limits<float>::max()),
       static_cast<float>(sinl(std::numeric_limits<float>::max()))},
      {"Atan(0)", Atan(0.0f), 0.0f},
      {"Atan(-0)", Atan(-0.0f), -0.0f},
      {"Atan(1)", Atan(1.0f), QUARTER_PI_F},
      {"Atan(inf)", Atan(INF), HALF_PI_F},
      {"Atan(-inf)", Atan(-INF), -HALF_PI_F},
      {"Atan(NaN)", Atan(NOT_A_NUMBER), NOT_A_NUMBER},
      {"Atan2(0, 0)", Atan2(0.0f, 0.0f), 0.0f},
      {"Atan2(-0, 0)", Atan2(-0.0f, 0.0f), -0.0f},
      {"Atan2(0, -0)", Atan2(0.0f, -0.0f), PI_F},
      {"Atan2(-0, -0)", Atan2(-0.0f, -0.0f), -PI_F},
      {"Atan2(0, 5)", Atan2(0.0f, 5.0f), 0.0f},
      {"Atan2(0, -5)", Atan2(0.0f, -5.0f), PI_F},
      {"Atan2(-0, -5)", Atan2(-0.0f, -5.0f), -PI_F},
      {"Atan2(5, 0)", Atan2(5.0f, 0.0f), HALF_PI_F},
      {"Atan2(-5, -0)", Atan2(-5.0f, -0.0f), -HALF_PI_F},
      {"Atan2(1, 1)", Atan2(1.0f, 1.0f), QUARTER_PI_F},
      {"Atan2(1, -1)", Atan2(1.0f, -1.0f), static_cast<float>(2.35619449019234492885L)},
      {"Atan2(-1, -1)", Atan2(-1.0f, -1.0f), static_cast<float>(-2.35619449019234492885L)},
      {"Atan2(-1, 1)", Atan2(-1.0f, 1.0f), -QUARTER_PI_F},
      {"Atan2(inf, inf)", Atan2(INF, INF), QUARTER_PI_F},
      {"Atan2(-inf, -inf)", Atan2(-INF, -INF), static_cast<float>(-2.35619449019234492885L)},
      {"Atan2(inf, 3)", Atan2(INF, 3.0f), HALF_PI_F},
      {"Atan2(3, inf)", Atan2(3.0f, INF), 0.0f},
      {"Atan2(-3, -inf)", Atan2(-3.0f, -INF), -PI_F},
      {"Atan2(NaN, 1)", Atan2(NOT_A_NUMBER, 1.0f), NOT_A_NUMBER},
      {"Atan2(1e-30, 1e30)", Atan2(1e-30f, 1e30f), static_cast<float>(atan2l(1e-30f, 1e30f))},
      {"Asin(1)", Asin(1.0f), HALF_PI_F},
      {"Asin(-1)", Asin(-1.0f), -HALF_PI_F},
      {"Asin(-0)", Asin(-0.0f), -0.0f},
      {"Acos(1)", Acos(1.0f), 0.0f},
      {"Acos(-1)", Acos(-1.0f), PI_F},
      {"Acos(0)", Acos(0.0f), HALF_PI_F},
      // A dot product of unit vectors a rounding step out of range, and far out.
      {"Acos(1 + ulp)", Acos(std::nextafter(1.0f, 2.0f)), 0.0f},
      {"Acos(-1 - ulp)", Acos(std::nextafter(-1.0f, -2.0f)), PI_F},
      {"Asin(1 + ulp)", Asin(std::nextafter(1.0f, 2.0f)), HALF_PI_F},
      {"Asin(-3)", Asin(-3.0f), -HALF_PI_F},
      {"Acos(NaN)", Acos(NOT_A_NUMBER), NOT_A_NUMBER},
      {"Exp2(0)", Exp2(0.0f), 1.0f},
      {"Exp2(10)", Exp2(10.0f), 1024.0f},
      {"Exp2(-1)", Exp2(-1.0f), 0.5f},
      {"Exp2(-149)", Exp2(-149.0f), std::numeric_limits<float>::denorm_min()},
      {"Exp2(-151)", Exp2(-151.0f), 0.0f},
      {"Exp2(128)", Exp2(128.0f), INF},
      {"Exp2(-inf)", Exp2(-INF), 0.0f},
      {"Exp2(inf)", Exp2(INF), INF},
      {"Cbrt(27)", Cbrt(27.0f), 3.0f},
      {"Cbrt(-8)", Cbrt(-8.0f), -2.0f},
      {"Cbrt(2^-147)", Cbrt(std::ldexp(1.0f, -147)), std::ldexp(1.0f, -49)},
      {"Cbrt(-0)", Cbrt(-0.0f), -0.0f},
      {"Cbrt(-inf)", Cbrt(-INF), -INF},
  };
  for (const Case& c : cases) EXPECT_TRUE(SameBits(c.got, c.want)) << c.what << ": " << c.got << ", not " << c.want;
}

// Odd and even to the bit: a turn left and the same turn right come out mirrored exactly.
TEST(PortableMathTest, SymmetricToTheBit) {
  for (int i = 0; i <= 20000; ++i) {
    // The factor runs from 1 to 7, so neighbouring samples are far apart and x reaches almost 70.
    // At i = 0 the checks compare the signs of zeros.
    float x = 0.0005f * static_cast<float>(i) * static_cast<float>(i % 7 + 1);
    // Asin takes only [-1, 1], so it gets the fraction of x.
    float unit = std::fmod(x, 1.0f);
    EXPECT_TRUE(SameBits(Sin(-x), -Sin(x))) << x;
    EXPECT_TRUE(SameBits(Cos(-x), Cos(x))) << x;
    EXPECT_TRUE(SameBits(Tan(-x), -Tan(x))) << x;
    EXPECT_TRUE(SameBits(Atan(-x), -Atan(x))) << x;
    // x stays positive here: Atan2 is odd in its first argument alone.
    EXPECT_TRUE(SameBits(Atan2(-x, 1.5f), -Atan2(x, 1.5f))) << x;
    EXPECT_TRUE(SameBits(Asin(-unit), -Asin(unit))) << unit;
    EXPECT_TRUE(SameBits(Cbrt(-x), -Cbrt(x))) << x;
  }
}

}  // namespace
