/*
 * Checks AnimationCurve as a function of time and as data. Curves are built from keys of time,
 * value, in tangent and out tangent, then sampled at points worked out by hand. The last test
 * loads a curve from JSON, saves it and loads it back, and expects a misspelt key to be reported
 * by its path.
 */
#include "engine/tween/animation_curve.h"

#include <gtest/gtest.h>

#include "engine/types/json.h"
#include "engine/types/value_types.h"
#include "support/test_load_context.h"

using engine::AnimationCurve;
using engine::Keyframe;

namespace {

TEST(AnimationCurve, ALinearCurveInterpolatesAndHoldsItsEndsOutside) {
  AnimationCurve c = AnimationCurve::Linear(0.0f, 0.0f, 0.5f, 1.0f);
  EXPECT_FLOAT_EQ(c.Evaluate(-1.0f), 0.0f);
  // The slope is 1 / 0.5 = 2, so 0.125 reads 0.25.
  EXPECT_FLOAT_EQ(c.Evaluate(0.125f), 0.25f);
  EXPECT_FLOAT_EQ(c.Evaluate(0.25f), 0.5f);
  EXPECT_FLOAT_EQ(c.Evaluate(0.5f), 1.0f);
  EXPECT_FLOAT_EQ(c.Evaluate(3.0f), 1.0f);
  EXPECT_FLOAT_EQ(c.LastKeyTime(), 0.5f);
}

TEST(AnimationCurve, FlatTangentsEaseInAndOut) {
  AnimationCurve c({{0, 0, 0, 0}, {1, 1, 0, 0}});
  EXPECT_FLOAT_EQ(c.Evaluate(0.5f), 0.5f);
  // With flat tangents the curve is 3t² - 2t³: at 0.25 that is 0.1875 - 0.03125 = 0.15625.
  EXPECT_NEAR(c.Evaluate(0.25f), 0.15625f, 1e-6f);  // smoothstep
  EXPECT_NEAR(c.Evaluate(0.75f), 0.84375f, 1e-6f);
}

TEST(AnimationCurve, PicksTheSegmentThatHoldsTheTime) {
  // The middle key arrives with slope 1 and leaves with -1, so using the wrong tangent or segment
  // would bend these straight lines.
  AnimationCurve c({{0, 0, 1, 1}, {1, 1, 1, -1}, {2, 0, -1, -1}});
  EXPECT_NEAR(c.Evaluate(0.5f), 0.5f, 1e-6f);
  EXPECT_NEAR(c.Evaluate(1.5f), 0.5f, 1e-6f);
  EXPECT_FLOAT_EQ(c.Evaluate(1.0f), 1.0f);
}

TEST(AnimationCurve, AnEmptyCurveReadsZero) {
  AnimationCurve c;
  EXPECT_FLOAT_EQ(c.Evaluate(0.3f), 0.0f);
  EXPECT_FLOAT_EQ(c.LastKeyTime(), 0.0f);
}

TEST(AnimationCurve, DataCarriesItAsKeysAndReportsBadKeysByPath) {
  const engine::ValueType& type = engine::ValueTypeOf<AnimationCurve>();
  test::TestLoadContext ctx;
  AnimationCurve c;
  type.Load(engine::Json::parse(R"({"keys": [{"time": 0, "value": 0, "inTangent": 2, "outTangent": 2},
                                             {"time": 0.5, "value": 1, "inTangent": 2, "outTangent": 2}]})"),
            &c, ctx);
  EXPECT_TRUE(ctx.errors.empty());
  ASSERT_EQ(c.keys.size(), 2u);
  EXPECT_FLOAT_EQ(c.Evaluate(0.25f), 0.5f);

  test::TestSaveContext save;
  AnimationCurve back;
  type.Load(engine::SaveValue(type, &c, save), &back, ctx);
  EXPECT_TRUE(type.Equal(&c, &back));

  type.Load(engine::Json::parse(R"({"keys": [{"time": 0, "valu": 1}]})"), &back, ctx);
  // The list is shared by the three loads, so one error also proves that the round trip reported
  // none.
  ASSERT_EQ(ctx.errors.size(), 1u);
  EXPECT_NE(ctx.errors[0].find("/keys/0/valu"), std::string::npos) << ctx.errors[0];
}

}  // namespace
