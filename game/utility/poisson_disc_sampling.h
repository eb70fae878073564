// PoissonDiscSampling: random points in a rectangle, no two closer than a radius, grown
// outwards from the rectangle's middle. All randomness comes from the generator passed in, so
// a seed reproduces the same points in the same order.
#pragma once

#include <vector>

#include "engine/core/random.h"
#include "engine/core/vec2.h"

namespace Verdane::Utility {

class PoissonDiscSampling {
 public:
  // Points in [0, width) x [0, height) of `sampleRegionSize`, at least `radius` apart (exactly
  // `radius` allowed), in order of acceptance. Each spawn point is given up after
  // `numSamplesBeforeRejection` failed candidates. A radius or a side that is not positive
  // gives no points.
  static std::vector<engine::Vec2> GeneratePoints(float radius, engine::Vec2 sampleRegionSize,
                                                  int numSamplesBeforeRejection, engine::Random& random);

 private:
  // A cell holds 0 when empty, else the index of its point in `points` plus one.
  struct Grid {
    int columns;
    int rows;
    std::vector<int> cells;
    int& At(int column, int row) { return cells[static_cast<std::size_t>(column) * rows + row]; }
    int At(int column, int row) const { return cells[static_cast<std::size_t>(column) * rows + row]; }
  };

  static bool IsValid(engine::Vec2 candidate, engine::Vec2 sampleRegionSize, float cellSize, float radius,
                      const std::vector<engine::Vec2>& points, const Grid& grid);
};

}  // namespace Verdane::Utility
