// For tests that draw: opens an offscreen window (SDL's offscreen driver, no display server)
// and reads back what was drawn. Without a GL context such a test fails in CI (CI=true),
// where drawing must work, and is skipped elsewhere with the reason.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/sdl/window.h"

namespace test {

struct Rgb {
  int r, g, b;
};

inline bool RunsInCi() {
  const char* ci = std::getenv("CI");
  return ci && std::string_view(ci) == "true";
}

class DisplayTest : public ::testing::Test {
 protected:
  // Call from SetUp; afterwards check `window` (null when the test failed or was skipped).
  void OpenWindow(int width, int height) {
    std::string error;
    UseWindow(engine::Window::Open({.offscreen = true, .width = width, .height = height}, &error), error);
  }
  // For a window opened elsewhere (null, with `error`, when it could not be).
  void UseWindow(std::unique_ptr<engine::Window> opened, const std::string& error) {
    window = std::move(opened);
    if (window) return;
    if (RunsInCi()) {
      FAIL() << "no offscreen GL ES 3 context in CI: " << error;
    } else {
      GTEST_SKIP() << "no offscreen GL ES 3 context (" << error << "); with CI=true this fails";
    }
  }

  // Reads the game area of the frame just drawn.
  void ReadBack() { window->ReadGameArea(pixels); }
  // The mean colour of the 5 × 5 pixels around (x, y), from the area's bottom-left.
  Rgb At(int x, int y) const {
    const engine::Letterbox& box = window->GetLetterbox();
    int sum[3] = {0, 0, 0};
    int count = 0;
    for (int dy = -2; dy <= 2; ++dy) {
      for (int dx = -2; dx <= 2; ++dx) {
        int px = x + dx;
        int py = y + dy;
        if (px < 0 || py < 0 || px >= box.width || py >= box.height) continue;
        const uint8_t* p = &pixels[(static_cast<std::size_t>(py) * static_cast<std::size_t>(box.width) +
                                    static_cast<std::size_t>(px)) * 4];
        for (int c = 0; c < 3; ++c) sum[c] += p[c];
        ++count;
      }
    }
    return count == 0 ? Rgb{-1, -1, -1} : Rgb{sum[0] / count, sum[1] / count, sum[2] / count};
  }

  std::unique_ptr<engine::Window> window;
  std::vector<uint8_t> pixels;
};

// Colours within `tolerance` per channel of an expected 8-bit colour.
inline ::testing::AssertionResult Near(Rgb actual, Rgb expected, int tolerance = 12) {
  if (std::abs(actual.r - expected.r) <= tolerance && std::abs(actual.g - expected.g) <= tolerance &&
      std::abs(actual.b - expected.b) <= tolerance) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "colour (" << actual.r << ", " << actual.g << ", " << actual.b
                                       << ") is not near (" << expected.r << ", " << expected.g << ", "
                                       << expected.b << ")";
}

}  // namespace test
