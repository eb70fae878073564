// Letterbox: where the portrait 9:16 game area sits in a window of any shape. The area is
// as large as fits, centred; the rest is bars. Game-area points are pixels of the GL
// framebuffer from the area's bottom-left corner, the units of the interface and the camera.
#pragma once

#include "engine/core/vec2.h"

namespace engine {

struct Letterbox {
  static constexpr int ASPECT_WIDTH = 9;
  static constexpr int ASPECT_HEIGHT = 16;

  // The window in window coordinates (what mouse events use) and its framebuffer in pixels;
  // they differ on high-density screens.
  int windowWidth = 0;
  int windowHeight = 0;
  int drawableWidth = 0;
  int drawableHeight = 0;
  // The game area in framebuffer pixels from the bottom-left corner.
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;

  static Letterbox Fit(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight);
  static Letterbox Fit(int width, int height) { return Fit(width, height, width, height); }

  Vec2 GameAreaSize() const { return {static_cast<float>(width), static_cast<float>(height)}; }
  // A point in window coordinates (from the top-left) as a game-area point; it may lie
  // outside the area (on a bar).
  Vec2 WindowToGameArea(Vec2 windowPoint) const;
  bool Contains(Vec2 gameAreaPoint) const {
    return gameAreaPoint.x >= 0.0f && gameAreaPoint.y >= 0.0f && gameAreaPoint.x < static_cast<float>(width) &&
           gameAreaPoint.y < static_cast<float>(height);
  }
  bool operator==(const Letterbox&) const = default;
};

}  // namespace engine
