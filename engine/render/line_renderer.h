// LineRenderer: a polyline through its points, with a width and a colour that run from the
// first point to the last. Points are in world space, or in the object's space when
// `useWorldSpace` is off.
#pragma once

#include <vector>

#include "engine/core/rgba.h"
#include "engine/core/vec3.h"
#include "engine/render/renderer.h"

namespace engine {

class LineRenderer final : public Renderer {
 public:
  std::vector<Vec3> positions;
  bool useWorldSpace = true;
  float startWidth = 0.1f;
  float endWidth = 0.1f;
  Rgba startColor = Rgba::White();
  Rgba endColor = Rgba::White();

  int PositionCount() const { return static_cast<int>(positions.size()); }
  // New points start at the origin; points past the count are dropped.
  void SetPositionCount(int count);
  Vec3 GetPosition(int index) const { return positions.at(static_cast<std::size_t>(index)); }
  // An index outside the points, or a point that is not finite, is refused (see contract.h).
  void SetPosition(int index, Vec3 position);
  // Takes as many of `points` as the line has positions, as the point count says.
  void SetPositions(const std::vector<Vec3>& points);

  Bounds LocalBounds() const override;
  Bounds WorldBounds() const override;

  static void Reflect(TypeBuilder<LineRenderer>& type);
};

}  // namespace engine
