// Raster: an RGBA picture drawn on the CPU for the designers' tool (the level preview):
// filled rectangles, polygons, circles and lines, in pixels with rows from the top. A pixel
// is covered when its centre is inside a shape, with no smoothing, so a shape's colour can be
// read back exactly where it was drawn.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/rgba.h"
#include "engine/core/vec2.h"

namespace tool {

class Raster {
 public:
  Raster() = default;
  Raster(int width, int height, engine::Rgba background);

  int Width() const { return width_; }
  int Height() const { return height_; }
  // Four bytes a pixel, rows from the top.
  const std::vector<uint8_t>& Pixels() const { return pixels_; }
  // The bytes of a pixel; {0, 0, 0, 0} outside the picture.
  std::array<uint8_t, 4> At(int x, int y) const;

  // Lays `colour` over the pixel by its alpha; nothing outside the picture.
  void Blend(int x, int y, engine::Rgba colour);
  // Lays a colour over the pixel with an extra opacity (0 to 1), as text coverage gives.
  void Blend(int x, int y, engine::Rgba colour, float coverage);

  void FillRect(engine::Vec2 min, engine::Vec2 max, engine::Rgba colour);
  // Any simple polygon (its points in order, either way round), even-odd inside.
  void FillPolygon(std::span<const engine::Vec2> points, engine::Rgba colour);
  // The closed outline of the polygon, `width` pixels wide.
  void StrokePolygon(std::span<const engine::Vec2> points, float width, engine::Rgba colour);
  void FillCircle(engine::Vec2 centre, float radius, engine::Rgba colour);
  // A ring `width` pixels wide whose middle is at `radius`.
  void StrokeCircle(engine::Vec2 centre, float radius, float width, engine::Rgba colour);
  void DrawLine(engine::Vec2 from, engine::Vec2 to, float width, engine::Rgba colour);

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<uint8_t> pixels_;
};

}  // namespace tool
