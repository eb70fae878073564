#include "game/utility/poisson_disc_sampling.h"

#include <algorithm>
#include <cmath>

#include "engine/core/math_util.h"
#include "engine/core/portable_math.h"

namespace Verdane::Utility {

namespace {

constexpr float SQRT_TWO = 1.4142135f;

}  // namespace

std::vector<engine::Vec2> PoissonDiscSampling::GeneratePoints(float radius, engine::Vec2 sampleRegionSize,
                                                              int numSamplesBeforeRejection, engine::Random& random) {
  std::vector<engine::Vec2> points;
  // Without a positive radius and area no grid can be built: the cell size would be zero or
  // the grid's sides negative.
  if (!(radius > 0.0f) || !(sampleRegionSize.x > 0.0f) || !(sampleRegionSize.y > 0.0f)) return points;

  // A cell's diagonal is the radius, so a cell holds at most one point.
  const float cellSize = radius / SQRT_TWO;
  Grid grid;
  grid.columns = static_cast<int>(std::ceil(sampleRegionSize.x / cellSize));
  grid.rows = static_cast<int>(std::ceil(sampleRegionSize.y / cellSize));
  grid.cells.assign(static_cast<std::size_t>(grid.columns) * grid.rows, 0);

  // The centre only seeds the growth; it is not a point of the result.
  std::vector<engine::Vec2> spawnPoints{sampleRegionSize / 2.0f};
  while (!spawnPoints.empty()) {
    const int spawnIndex = random.Range(0, static_cast<int>(spawnPoints.size()));
    const engine::Vec2 spawnCentre = spawnPoints[static_cast<std::size_t>(spawnIndex)];
    bool candidateAccepted = false;
    for (int i = 0; i < numSamplesBeforeRejection; ++i) {
      const float angle = random.Value() * engine::PI * 2.0f;
      const float distance = random.Range(radius, 2.0f * radius);
      const engine::Vec2 candidate{spawnCentre.x + engine::Sin(angle) * distance,
                                   spawnCentre.y + engine::Cos(angle) * distance};
      if (IsValid(candidate, sampleRegionSize, cellSize, radius, points, grid)) {
        points.push_back(candidate);
        spawnPoints.push_back(candidate);
        grid.At(static_cast<int>(candidate.x / cellSize), static_cast<int>(candidate.y / cellSize)) =
            static_cast<int>(points.size());
        candidateAccepted = true;
        break;
      }
    }
    if (!candidateAccepted) spawnPoints.erase(spawnPoints.begin() + spawnIndex);
  }
  return points;
}

bool PoissonDiscSampling::IsValid(engine::Vec2 candidate, engine::Vec2 sampleRegionSize, float cellSize,
                                  float radius, const std::vector<engine::Vec2>& points, const Grid& grid) {
  if (!(candidate.x >= 0.0f && candidate.x < sampleRegionSize.x && candidate.y >= 0.0f &&
        candidate.y < sampleRegionSize.y)) {
    return false;
  }
  const int cellX = static_cast<int>(candidate.x / cellSize);
  const int cellY = static_cast<int>(candidate.y / cellSize);
  // Points two cells away can still be closer than the radius; three cells away they cannot.
  const int searchStartX = std::max(0, cellX - 2);
  const int searchEndX = std::min(cellX + 2, grid.columns - 1);
  const int searchStartY = std::max(0, cellY - 2);
  const int searchEndY = std::min(cellY + 2, grid.rows - 1);
  for (int x = searchStartX; x <= searchEndX; ++x) {
    for (int y = searchStartY; y <= searchEndY; ++y) {
      const int pointIndex = grid.At(x, y) - 1;
      if (pointIndex < 0) continue;
      const engine::Vec2 offset = candidate - points[static_cast<std::size_t>(pointIndex)];
      if (offset.SqrLength() < radius * radius) return false;
    }
  }
  return true;
}

}  // namespace Verdane::Utility
