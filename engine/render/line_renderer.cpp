/*
 * Edits a line's points and computes the box around them. The point count is set first; the
 * setters then fill existing points and never add any.
 */
#include "engine/render/line_renderer.h"

#include <algorithm>

#include "engine/core/contract.h"
#include "engine/scene/transform.h"
#include "engine/scene/type_builder.h"

namespace engine {

void LineRenderer::SetPosition(int index, Vec3 position) {
  if (!Expect(index >= 0 && index < PositionCount(), "LineRenderer::SetPosition: the index is outside the line's "
                                                     "points; SetPositionCount first")) {
    return;
  }
  // One NaN or infinite point would spoil the bounds and the length that drawing divides by.
  if (!Expect(IsFinite(position), "LineRenderer::SetPosition: the point is not finite (NaN or infinity)")) return;
  positions[static_cast<std::size_t>(index)] = position;
}

// A negative count empties the line, where the bare cast would ask for an enormous size.
void LineRenderer::SetPositionCount(int count) { positions.resize(static_cast<std::size_t>(std::max(count, 0))); }

// Surplus input is ignored, and with too few points the remaining positions keep their values.
void LineRenderer::SetPositions(const std::vector<Vec3>& points) {
  std::size_t n = std::min(points.size(), positions.size());
  std::copy_n(points.begin(), n, positions.begin());
}

Bounds LineRenderer::LocalBounds() const {
  if (positions.empty()) return {};
  Vec3 lo = positions.front();
  Vec3 hi = lo;
  for (Vec3 p : positions) {
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
  }
  // The drawn quads turn with the camera, so half the larger width is added on every axis.
  float pad = std::max(startWidth, endWidth) * 0.5f;
  return Bounds::MinMax(lo - Vec3(pad, pad, pad), hi + Vec3(pad, pad, pad));
}

// World-space points need no transform, so their box is already the answer.
Bounds LineRenderer::WorldBounds() const { return useWorldSpace ? LocalBounds() : Renderer::WorldBounds(); }

void LineRenderer::Reflect(TypeBuilder<LineRenderer>& type) {
  type.Field("positions", &LineRenderer::positions)
      .Field("useWorldSpace", &LineRenderer::useWorldSpace)
      .Field("startWidth", &LineRenderer::startWidth)
      .Field("endWidth", &LineRenderer::endWidth)
      .Field("startColor", &LineRenderer::startColor)
      .Field("endColor", &LineRenderer::endColor);
}

}  // namespace engine

ENGINE_REGISTER_AS(engine::LineRenderer, engine::Renderer, "LineRenderer")
