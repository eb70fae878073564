#include "game/utility/poisson_disc_sampling.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <limits>
#include <vector>

#include "engine/core/random.h"

using engine::Vec2;
using Verdane::Utility::PoissonDiscSampling;

namespace {

TEST(PoissonDiscSamplingTest, PointsLieInsideTheAreaAndAtLeastTheRadiusApart) {
  struct Case {
    float radius;
    Vec2 size;
    int samples;
  } cases[] = {{1.0f, {10.0f, 10.0f}, 30}, {0.5f, {4.0f, 12.0f}, 10}, {2.5f, {30.0f, 8.0f}, 5}};
  for (const Case& c : cases) {
    for (uint64_t seed : {1u, 2u, 7u, 42u, 12345u}) {
      SCOPED_TRACE(::testing::Message() << "radius " << c.radius << " seed " << seed);
      engine::Random random(seed);
      const std::vector<Vec2> points = PoissonDiscSampling::GeneratePoints(c.radius, c.size, c.samples, random);
      // An area this much larger than the radius takes many points; a dense packing fits
      // at most about one per radius squared.
      EXPECT_GT(points.size(), static_cast<std::size_t>(c.size.x * c.size.y / (c.radius * c.radius) / 8.0f));
      for (std::size_t i = 0; i < points.size(); ++i) {
        EXPECT_TRUE(points[i].x >= 0.0f && points[i].x < c.size.x && points[i].y >= 0.0f && points[i].y < c.size.y)
            << points[i].x << ", " << points[i].y;
        for (std::size_t j = i + 1; j < points.size(); ++j) {
          EXPECT_GE((points[i] - points[j]).SqrLength(), c.radius * c.radius) << i << " and " << j;
        }
      }
    }
  }
}

TEST(PoissonDiscSamplingTest, TheSameSeedGivesTheSamePointsInTheSameOrder) {
  engine::Random a(99);
  engine::Random b(99);
  engine::Random c(100);
  const auto first = PoissonDiscSampling::GeneratePoints(1.0f, {8.0f, 8.0f}, 20, a);
  const auto again = PoissonDiscSampling::GeneratePoints(1.0f, {8.0f, 8.0f}, 20, b);
  const auto other = PoissonDiscSampling::GeneratePoints(1.0f, {8.0f, 8.0f}, 20, c);
  EXPECT_FALSE(first.empty());
  EXPECT_EQ(first, again);
  EXPECT_NE(first, other);
}

TEST(PoissonDiscSamplingTest, DrawsInTheOrderOfItsSteps) {
  // The first pass draws the spawn index (one spawn point: 0), then the candidate's angle and
  // distance around the centre; the candidate is the first point.
  engine::Random random(5);
  engine::Random replay(5);
  const auto points = PoissonDiscSampling::GeneratePoints(1.0f, {20.0f, 20.0f}, 30, random);
  ASSERT_FALSE(points.empty());
  EXPECT_EQ(replay.Range(0, 1), 0);
  const float angle = replay.Value() * 3.1415927f * 2.0f;
  const float distance = replay.Range(1.0f, 2.0f);
  EXPECT_EQ(points[0], Vec2(10.0f + std::sin(angle) * distance, 10.0f + std::cos(angle) * distance));
}

TEST(PoissonDiscSamplingTest, RunsThatCannotPlaceAPointEndEmpty) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* name;
    float radius;
    Vec2 size;
    int samples;
  } cases[] = {
      {"no samples per spawn point", 1.0f, {10.0f, 10.0f}, 0},
      {"negative samples per spawn point", 1.0f, {10.0f, 10.0f}, -3},
      {"an area smaller than the radius", 2.0f, {1.0f, 1.0f}, 30},
      {"a radius of zero", 0.0f, {10.0f, 10.0f}, 30},
      {"a negative radius", -1.0f, {10.0f, 10.0f}, 30},
      {"a radius that is not a number", nan, {10.0f, 10.0f}, 30},
      {"an area without width", 1.0f, {0.0f, 10.0f}, 30},
      {"an area of negative height", 1.0f, {10.0f, -4.0f}, 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Random random(3);
    EXPECT_TRUE(PoissonDiscSampling::GeneratePoints(c.radius, c.size, c.samples, random).empty());
  }
}

TEST(PoissonDiscSamplingTest, AFullAreaStopsTrying) {
  // Every spawn point is given up once its samples have all failed, so a full area ends the
  // run however many samples each may try; no more than ten points fit a 2.5 square at 1 apart.
  for (uint64_t seed : {11u, 12u, 13u}) {
    engine::Random random(seed);
    const auto points = PoissonDiscSampling::GeneratePoints(1.0f, {2.5f, 2.5f}, 10000, random);
    EXPECT_GE(points.size(), 4u);
    EXPECT_LE(points.size(), 10u);
  }
}

}  // namespace
