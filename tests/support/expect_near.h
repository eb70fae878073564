// Vector and bounds comparisons with a tolerance, for results that come out of float arithmetic.
#pragma once

#include <gtest/gtest.h>

#include "engine/core/bounds.h"
#include "engine/core/vec2.h"
#include "engine/core/vec3.h"

namespace test {

inline void ExpectNear(engine::Vec2 actual, engine::Vec2 expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
}

inline void ExpectNear(engine::Vec3 actual, engine::Vec3 expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

inline void ExpectBounds(const engine::Bounds& actual, engine::Vec3 center, engine::Vec3 extents,
                         float tolerance = 1e-4f) {
  ExpectNear(actual.center, center, tolerance);
  ExpectNear(actual.extents, extents, tolerance);
}

}  // namespace test
