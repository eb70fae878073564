/*
 * Runs one parameterised test over a table of easing curves, then checks the names they carry in
 * data. Each row gives the curve, its value halfway and whether it may leave 0 to 1. An In curve
 * and its Out twin mirror each other, so their halfway values add up to 1, as 0.23438 and 0.76563
 * do for the bounces.
 */
#include "engine/tween/ease.h"

#include <gtest/gtest.h>

#include "engine/types/value_types.h"

using engine::Ease;

namespace {

struct EaseCase {
  Ease ease;
  float half;  // value at t = 0.5
  // False for the Back and Elastic curves, which overshoot: InBack is already at -0.0877 halfway.
  bool staysInRange;
};

class EaseCurves : public ::testing::TestWithParam<EaseCase> {};

TEST_P(EaseCurves, RunFromZeroToOneThroughTheirMidpoint) {
  const EaseCase& c = GetParam();
  // The ends must be met exactly. InExpo's halfway value is 2^-5 = 0.03125, and the same power at
  // 0 would leave 2^-10, about 0.001, which fails here.
  EXPECT_FLOAT_EQ(engine::Evaluate(c.ease, 0.0f), 0.0f);
  EXPECT_FLOAT_EQ(engine::Evaluate(c.ease, 1.0f), 1.0f);
  EXPECT_NEAR(engine::Evaluate(c.ease, 0.5f), c.half, 1e-4f);
  float previous = 0.0f;
  for (int i = 1; i <= 100; ++i) {
    float v = engine::Evaluate(c.ease, static_cast<float>(i) / 100.0f);
    if (c.staysInRange) {
      EXPECT_GE(v, -1e-6f);
      EXPECT_LE(v, 1.0f + 1e-6f);
    }
    EXPECT_LT(std::fabs(v - previous), 0.3f) << "jump at " << i;  // continuous
    previous = v;
  }
}

INSTANTIATE_TEST_SUITE_P(
    All, EaseCurves,
    ::testing::Values(EaseCase{Ease::Linear, 0.5f, true}, EaseCase{Ease::InQuad, 0.25f, true},
                      EaseCase{Ease::OutQuad, 0.75f, true}, EaseCase{Ease::InOutQuad, 0.5f, true},
                      EaseCase{Ease::InCubic, 0.125f, true}, EaseCase{Ease::OutCubic, 0.875f, true},
                      EaseCase{Ease::InOutCubic, 0.5f, true}, EaseCase{Ease::InSine, 0.29289f, true},
                      EaseCase{Ease::OutSine, 0.70711f, true}, EaseCase{Ease::InOutSine, 0.5f, true},
                      EaseCase{Ease::InExpo, 0.03125f, true}, EaseCase{Ease::OutExpo, 0.96875f, true},
                      EaseCase{Ease::InOutExpo, 0.5f, true}, EaseCase{Ease::InBack, -0.08770f, false},
                      EaseCase{Ease::OutBack, 1.08770f, false}, EaseCase{Ease::InOutBack, 0.5f, false},
                      EaseCase{Ease::InElastic, -0.01563f, false}, EaseCase{Ease::OutElastic, 1.01563f, false},
                      EaseCase{Ease::InOutElastic, 0.5f, false}, EaseCase{Ease::InBounce, 0.23438f, true},
                      EaseCase{Ease::OutBounce, 0.76563f, true}, EaseCase{Ease::InOutBounce, 0.5f, true}));

TEST(EaseData, CurvesAreNamedByTheirEnumerators) {
  const auto& type = engine::EnumTypeOf<Ease>();
  EXPECT_EQ(type.Name(), "Ease");
  // Matches the number of rows above; a new enumerator needs a row there as well as a new count
  // here.
  EXPECT_EQ(type.Table().values.size(), 22u);
  EXPECT_EQ(*engine::EnumValue(type.Table(), "InOutBounce"), static_cast<int>(Ease::InOutBounce));
  EXPECT_EQ(*engine::EnumName(type.Table(), 0), "Linear");
}

}  // namespace
