/*
 * Checks the engine's scalar, vector, rotation, matrix and random number helpers against values
 * worked out by hand or by a second route. Angles are in degrees, and results that go through
 * trigonometry are compared within a tolerance. The random tests draw from seeded generators, so
 * each run sees the same numbers.
 */
#include <gtest/gtest.h>

#include "engine/core/mat4.h"
#include "engine/core/math_util.h"
#include "engine/core/quat.h"
#include "engine/core/random.h"
#include "engine/core/vec2.h"
#include "engine/core/vec3.h"
#include "support/expect_near.h"

using namespace engine;

using test::ExpectNear;

namespace {

// LerpAngle takes the short way round and does not wrap its result: 350 to 10 is a turn of +20, so
// half way is 360, and 10 to 350 is -20, so half way is 0.
TEST(MathTest, ScalarHelpers) {
  struct Case {
    float got, want;
  } cases[] = {
      {PingPong(0.5f, 2.0f), 0.5f}, {PingPong(3.0f, 2.0f), 1.0f}, {PingPong(4.0f, 2.0f), 0.0f},
      {PingPong(-0.5f, 2.0f), 0.5f}, {Clamp01(1.5f), 1.0f},        {Clamp01(-2.0f), 0.0f},
      {LerpAngle(350.0f, 10.0f, 0.5f), 360.0f}, {LerpAngle(10.0f, 350.0f, 0.5f), 0.0f},
      {MoveTowards(0.0f, 1.0f, 0.25f), 0.25f}, {MoveTowards(0.9f, 1.0f, 0.25f), 1.0f},
      {DeltaAngle(170.0f, -170.0f), 20.0f},
  };
  for (const Case& c : cases) EXPECT_NEAR(c.got, c.want, 1e-5f);
}

TEST(MathTest, VectorMoveTowardsAndClampLength) {
  EXPECT_EQ(Vec3::MoveTowards({0, 0, 0}, {0, 0, 10}, 4), Vec3(0, 0, 4));
  // A step of 4 from 9 would reach 13; it has to stop on the target.
  EXPECT_EQ(Vec3::MoveTowards({0, 0, 9}, {0, 0, 10}, 4), Vec3(0, 0, 10));
  Vec3 c = Vec3::ClampLength({3, 4, 0}, 1);
  EXPECT_NEAR(c.Length(), 1.0f, 1e-6f);
  // Length 0.5 is under the limit, so the vector comes back unscaled and can be compared exactly.
  EXPECT_EQ(Vec3::ClampLength({0.3f, 0.4f, 0}, 1), Vec3(0.3f, 0.4f, 0));
  EXPECT_NEAR(Vec2::ClampLength({1, 1}, 1).Length(), 1.0f, 1e-6f);
}

TEST(MathTest, VectorSlerpTurnsDirectionAndLerpsLength) {
  Vec3 mid = Vec3::Slerp({-5, 0, 0}, {0, 0, 5}, 0.5f);
  ExpectNear(mid, {-5 * 0.70710678f, 0, 5 * 0.70710678f});
  ExpectNear(Vec3::Slerp({2, 0, 0}, {0, 4, 0}, 0.5f).Normalized(), Vec3(0.70710678f, 0.70710678f, 0));
  // The length goes from 2 to 4, so it is 3 half way; a straight lerp gives (1, 2, 0), only about
  // 2.24 long.
  EXPECT_NEAR(Vec3::Slerp({2, 0, 0}, {0, 4, 0}, 0.5f).Length(), 3.0f, 1e-5f);
}

TEST(MathTest, EulerRotationsFollowTheEngineConventions) {
  ExpectNear(Quat::Euler(0, 90, 0) * Vec3::Forward(), {1, 0, 0});
  ExpectNear(Quat::Euler(0, 180, 0) * Vec3::Forward(), {0, 0, -1});
  ExpectNear(Quat::Euler(-90, 0, 0) * Vec3::Forward(), {0, 1, 0});
  ExpectNear(Quat::Euler(0, 0, 90) * Vec3::Right(), {0, 1, 0});
  // z first, then x, then y.
  Quat q = Quat::Euler(30, 40, 50);
  // The rightmost factor acts on a vector first.
  Quat composed = Quat::AngleAxis(40, Vec3::Up()) * Quat::AngleAxis(30, Vec3::Right()) * Quat::AngleAxis(50, Vec3::Forward());
  EXPECT_LT(Quat::Angle(q, composed), 1e-3f);
  for (Vec3 e : {Vec3{30, 40, 50}, Vec3{0, 270, 0}, Vec3{350, 10, 5}, Vec3{80, 120, 200}}) {
    Vec3 back = Quat::Euler(e).EulerAngles();
    // Different angle triples can describe one rotation, so the rotations are compared, not the
    // angles.
    EXPECT_LT(Quat::Angle(Quat::Euler(back), Quat::Euler(e)), 1e-2f) << e.x << " " << e.y << " " << e.z;
  }
}

TEST(MathTest, LookRotationAndLerps) {
  Quat look = Quat::LookRotation({1, 0, 1}, Vec3::Up());
  ExpectNear(look * Vec3::Forward(), Vec3(1, 0, 1).Normalized());
  ExpectNear(look * Vec3::Up(), {0, 1, 0});
  Quat a = Quat::Identity();
  Quat b = Quat::Euler(0, 90, 0);
  EXPECT_NEAR(Quat::Angle(a, Quat::Lerp(a, b, 0.5f)), 45.0f, 0.01f);
  // A normalized lerp would give about 21.6 degrees here; half way, as above, the two agree.
  EXPECT_NEAR(Quat::Angle(a, Quat::Slerp(a, b, 0.25f)), 22.5f, 0.01f);
  EXPECT_LT(Quat::Angle(Quat::Lerp(a, b, 2.0f), b), 1e-3f) << "t is clamped";
}

TEST(MathTest, MatrixInverseUndoesATransform) {
  Mat4 m = Mat4::TRS({1, 2, 3}, Quat::Euler(10, 20, 30), {2, 0.5f, 3});
  ExpectNear(m.Inverse().MultiplyPoint(m.MultiplyPoint({4, 5, 6})), {4, 5, 6});
}

TEST(RandomTest, TheSameSeedGivesTheSameSequenceAndRangesHoldTheirEnds) {
  Random a(42), b(42);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(a.NextU32(), b.NextU32());
  Random r(7);
  bool sawLow = false, sawHigh = false;
  for (int i = 0; i < 20000; ++i) {
    // The integer range leaves out its upper end, so 3 is the highest draw; the float range may
    // return both ends.
    int v = r.Range(1, 4);
    ASSERT_GE(v, 1);
    ASSERT_LT(v, 4);
    sawLow = sawLow || v == 1;
    sawHigh = sawHigh || v == 3;
    float f = r.Range(-1.0f, 1.0f);
    ASSERT_GE(f, -1.0f);
    ASSERT_LE(f, 1.0f);
  }
  EXPECT_TRUE(sawLow && sawHigh);
  // An empty range gives its low end.
  EXPECT_EQ(r.Range(5, 5), 5);
}

TEST(RandomTest, TheStateTellsWhetherTwoGeneratorsDrewAlike) {
  Random a(9), b(9);
  EXPECT_EQ(a.State(), b.State());
  a.NextU32();
  EXPECT_NE(a.State(), b.State());
  b.Value();
  EXPECT_EQ(a.State(), b.State()) << "one draw each, of any kind";
  EXPECT_NE(Random(10).State(), Random(9).State());
}

}  // namespace
