// Vector comparisons with a tolerance, for results that come out of float arithmetic.
#pragma once

#include <gtest/gtest.h>

#include "engine/core/vec3.h"

namespace test {

inline void ExpectNear(engine::Vec3 actual, engine::Vec3 expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

}  // namespace test
