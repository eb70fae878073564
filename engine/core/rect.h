// An axis-aligned rectangle given by its minimum corner and its size.
#pragma once

#include "engine/core/vec2.h"

namespace engine {

struct Rect {
  float x = 0.0f;  // xMin
  float y = 0.0f;  // yMin
  float width = 0.0f;
  float height = 0.0f;

  constexpr Rect() = default;
  constexpr Rect(float xv, float yv, float w, float h) : x(xv), y(yv), width(w), height(h) {}
  // Corners given in the wrong order are not swapped: they give a negative size, and such a
  // rectangle contains no point.
  static constexpr Rect MinMax(float xMin, float yMin, float xMax, float yMax) {
    return {xMin, yMin, xMax - xMin, yMax - yMin};
  }

  constexpr float XMin() const { return x; }
  constexpr float YMin() const { return y; }
  constexpr float XMax() const { return x + width; }
  constexpr float YMax() const { return y + height; }
  constexpr Vec2 Min() const { return {x, y}; }
  constexpr Vec2 Max() const { return {x + width, y + height}; }
  constexpr Vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  constexpr Vec2 Size() const { return {width, height}; }
  // The minimum edges are inside and the maximum edges outside: (0, 0, 10, 10) holds (0, 0) but
  // not (10, 5). A point on an edge that two neighbours share exactly thus belongs to one of them.
  constexpr bool Contains(Vec2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
  // The comparisons are strict, so rectangles that only touch do not overlap.
  constexpr bool Overlaps(const Rect& o) const {
    return o.XMax() > x && o.x < XMax() && o.YMax() > y && o.y < YMax();
  }
  constexpr bool operator==(const Rect&) const = default;
};

}  // namespace engine
