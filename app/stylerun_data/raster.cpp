/*
 * Draws shapes into a byte buffer by testing pixel centres, each covered pixel passing through one
 * blend step. Lines become four-cornered polygons, outlines become lines, and discs become rings
 * without a hole, so the polygon scan and the ring test carry nearly all the drawing. Shapes are
 * clipped to the picture before their loops, and the blend checks the bounds again. Later shapes
 * lie over earlier ones, so the order of calls decides what shows.
 */
#include "app/stylerun_data/raster.h"

#include <algorithm>
#include <cmath>

#include "engine/core/math_util.h"

namespace tool {

namespace {

// Clamping first keeps the cast in range; rounding takes 0.55 to 140 (from 140.25) and 1.0 to 255.
uint8_t ToByte(float channel) { return static_cast<uint8_t>(std::lround(engine::Clamp01(channel) * 255.0f)); }

}  // namespace

Raster::Raster(int width, int height, engine::Rgba background)
    : width_(std::max(width, 0)), height_(std::max(height, 0)) {
  // The sizes are widened before multiplying, so a large picture does not overflow int.
  pixels_.resize(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4);
  const uint8_t fill[4] = {ToByte(background.r), ToByte(background.g), ToByte(background.b), ToByte(background.a)};
  for (std::size_t i = 0; i < pixels_.size(); i += 4) std::copy(fill, fill + 4, pixels_.begin() + static_cast<std::ptrdiff_t>(i));
}

std::array<uint8_t, 4> Raster::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
  const uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 4];
  return {p[0], p[1], p[2], p[3]};
}

void Raster::Blend(int x, int y, engine::Rgba colour) { Blend(x, y, colour, 1.0f); }

void Raster::Blend(int x, int y, engine::Rgba colour, float coverage) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  float a = engine::Clamp01(colour.a * coverage);
  if (a <= 0.0f) return;
  uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 4];
  const float source[3] = {colour.r, colour.g, colour.b};
  // With a = 0.25, white over black gives 0.25, stored as 64. Over an opaque background the alpha
  // stays 255.
  for (int c = 0; c < 3; ++c) p[c] = ToByte(source[c] * a + (p[c] / 255.0f) * (1.0f - a));
  p[3] = ToByte(a + (p[3] / 255.0f) * (1.0f - a));
}

void Raster::FillRect(engine::Vec2 min, engine::Vec2 max, engine::Rgba colour) {
  // Pixels whose centres lie inside [min, max).
  int x0 = std::max(0, static_cast<int>(std::ceil(std::min(min.x, max.x) - 0.5f)));
  // A centre is at x + 0.5, hence the shift before rounding up: an edge pair 2.6 to 5.0 gives 3 up
  // to but not including 5, so pixels 3 and 4.
  int x1 = std::min(width_, static_cast<int>(std::ceil(std::max(min.x, max.x) - 0.5f)));
  int y0 = std::max(0, static_cast<int>(std::ceil(std::min(min.y, max.y) - 0.5f)));
  int y1 = std::min(height_, static_cast<int>(std::ceil(std::max(min.y, max.y) - 0.5f)));
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) Blend(x, y, colour);
  }
}

void Raster::FillPolygon(std::span<const engine::Vec2> points, engine::Rgba colour) {
  if (points.size() < 3) return;
  float top = points[0].y;
  float bottom = points[0].y;
  for (engine::Vec2 p : points) {
    top = std::min(top, p.y);
    bottom = std::max(bottom, p.y);
  }
  // These rows may reach slightly past the shape; a row whose centre line misses it finds no
  // crossings and draws nothing.
  int y0 = std::max(0, static_cast<int>(std::floor(top)));
  int y1 = std::min(height_ - 1, static_cast<int>(std::ceil(bottom)));
  std::vector<float> crossings;
  for (int y = y0; y <= y1; ++y) {
    float yc = static_cast<float>(y) + 0.5f;
    crossings.clear();
    for (std::size_t i = 0; i < points.size(); ++i) {
      engine::Vec2 a = points[i];
      engine::Vec2 b = points[(i + 1) % points.size()];
      // Half-open in y, so a vertex on the scan line is counted once.
      if ((a.y <= yc) == (b.y <= yc)) continue;
      // The two ends lie on different sides of the scan line, so b.y - a.y cannot be zero here;
      // level edges were skipped above.
      crossings.push_back(a.x + (yc - a.y) * (b.x - a.x) / (b.y - a.y));
    }
    std::sort(crossings.begin(), crossings.end());
    // Sorted crossings pair up as entry and exit: 2, 5, 8, 11 fills 2 to 5 and 8 to 11 and leaves
    // the gap. The half-open span keeps two shapes sharing an edge from both covering a pixel.
    for (std::size_t i = 0; i + 1 < crossings.size(); i += 2) {
      int x0 = std::max(0, static_cast<int>(std::ceil(crossings[i] - 0.5f)));
      int x1 = std::min(width_, static_cast<int>(std::ceil(crossings[i + 1] - 0.5f)));
      for (int x = x0; x < x1; ++x) Blend(x, y, colour);
    }
  }
}

void Raster::StrokePolygon(std::span<const engine::Vec2> points, float width, engine::Rgba colour) {
  // The modulo joins the last point back to the first.
  for (std::size_t i = 0; i < points.size(); ++i) DrawLine(points[i], points[(i + 1) % points.size()], width, colour);
}

// A ring as wide as its middle radius doubled has no hole: radius 6 becomes a ring at 3, 6 wide,
// reaching from 0 to 6.
void Raster::FillCircle(engine::Vec2 centre, float radius, engine::Rgba colour) { StrokeCircle(centre, radius * 0.5f, radius, colour); }

void Raster::StrokeCircle(engine::Vec2 centre, float radius, float width, engine::Rgba colour) {
  float inner = std::max(0.0f, radius - width * 0.5f);
  float outer = radius + width * 0.5f;
  int x0 = std::max(0, static_cast<int>(std::floor(centre.x - outer)));
  int x1 = std::min(width_ - 1, static_cast<int>(std::ceil(centre.x + outer)));
  int y0 = std::max(0, static_cast<int>(std::floor(centre.y - outer)));
  int y1 = std::min(height_ - 1, static_cast<int>(std::ceil(centre.y + outer)));
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      float d = engine::Vec2::Distance({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f}, centre);
      if (d <= outer && (inner <= 0.0f || d >= inner)) Blend(x, y, colour);
    }
  }
}

void Raster::DrawLine(engine::Vec2 from, engine::Vec2 to, float width, engine::Rgba colour) {
  engine::Vec2 along = to - from;
  // Without a length there is no direction to build the sides from, so a dot as wide as the line
  // stands in.
  if (along.Length() < engine::EPSILON) {
    FillCircle(from, width * 0.5f, colour);
    return;
  }
  engine::Vec2 dir = along.Normalized();
  engine::Vec2 side = engine::Vec2{-dir.y, dir.x} * (width * 0.5f);
  // Half a width past each end, so the segments of an outline meet at the corners.
  engine::Vec2 a = from - dir * (width * 0.5f);
  engine::Vec2 b = to + dir * (width * 0.5f);
  // The corners go round in order, as the polygon fill needs. From (2, 5) to (6, 5) at width 2
  // they span x 1 to 7 and y 4 to 6.
  const engine::Vec2 quad[4] = {a + side, b + side, b - side, a - side};
  FillPolygon(quad, colour);
}

}  // namespace tool
