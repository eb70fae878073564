/*
 * Fits the largest centred 9:16 area into a framebuffer and maps window points into it.
 */
#include "engine/render/letterbox.h"

#include <algorithm>
#include <cstdint>

namespace engine {

Letterbox Letterbox::Fit(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight) {
  Letterbox box;
  // Sizes of at least 1 keep WindowToGameArea from dividing by zero, even for a default-sized or
  // minimised window.
  box.windowWidth = std::max(windowWidth, 1);
  box.windowHeight = std::max(windowHeight, 1);
  box.drawableWidth = std::max(drawableWidth, 1);
  box.drawableHeight = std::max(drawableHeight, 1);
  // Integer arithmetic, so an exact 9:16 framebuffer has no bars at all.
  const int64_t w = box.drawableWidth;
  const int64_t h = box.drawableHeight;
  if (w * ASPECT_HEIGHT > h * ASPECT_WIDTH) {  // wider than 9:16: bars left and right
    box.height = box.drawableHeight;
    // Adding half the divisor rounds to nearest: 1920 × 1080 gives (9720 + 8) / 16 = 608 wide,
    // with x = 656.
    box.width = static_cast<int>(std::max<int64_t>((h * ASPECT_WIDTH + ASPECT_HEIGHT / 2) / ASPECT_HEIGHT, 1));
  } else {  // taller: bars above and below
    box.width = box.drawableWidth;
    box.height = static_cast<int>(std::max<int64_t>((w * ASPECT_HEIGHT + ASPECT_WIDTH / 2) / ASPECT_WIDTH, 1));
  }
  box.x = (box.drawableWidth - box.width) / 2;
  box.y = (box.drawableHeight - box.height) / 2;
  return box;
}

// Scales to framebuffer pixels first, then subtracts the bars. In a 960 × 540 window over that
// framebuffer, (480, 270) becomes (304, 540).
Vec2 Letterbox::WindowToGameArea(Vec2 windowPoint) const {
  const float scaleX = static_cast<float>(drawableWidth) / static_cast<float>(windowWidth);
  const float scaleY = static_cast<float>(drawableHeight) / static_cast<float>(windowHeight);
  const float fromBottom = static_cast<float>(windowHeight) - windowPoint.y;
  return {windowPoint.x * scaleX - static_cast<float>(x), fromBottom * scaleY - static_cast<float>(y)};
}

}  // namespace engine
