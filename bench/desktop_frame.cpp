// The desktop's side of bench/web_bench.mjs's frame figure: level 1 drawn offscreen by the GL
// backend at the page's size, settled as render_bench settles it, then the processor time of
// each of the next frames' steps on this thread (the engine's work and its GL calls; the
// driver's wait for the picture, glFinish, between the steps and out of the time), as the
// page times its frame function. Prints "frame_work_ms=MEAN" over those frames.
//
//   desktop_frame [WIDTH HEIGHT [FRAMES]]     540 960 120 by default

#include <GLES3/gl3.h>

#include <cstdio>
#include <cstdlib>
#include <exception>

#include "app/stylerun/session_setup.h"
#include "support/offscreen_game.h"
#include "support/thread_clock.h"

namespace {

double ThreadMilliseconds() { return bench::ThreadSeconds() * 1e3; }

}  // namespace

int main(int argc, char** argv) {
  if (argc != 1 && argc != 3 && argc != 4) {
    std::fprintf(stderr, "usage: desktop_frame [WIDTH HEIGHT [FRAMES]]\n");
    return 2;
  }
  int width = argc > 1 ? std::atoi(argv[1]) : 540;
  int height = argc > 1 ? std::atoi(argv[2]) : 960;
  int frames = argc > 3 ? std::atoi(argv[3]) : 120;
  if (width <= 0 || height <= 0 || frames <= 0) {
    std::fprintf(stderr, "desktop_frame: sizes and frames are positive numbers\n");
    return 2;
  }
  try {
    bench::OffscreenGame game(width, height);
    for (int i = 0; i < bench::SETTLING_FRAMES; ++i) game.Frame();
    double total = 0.0;
    for (int i = 0; i < frames; ++i) {
      double start = ThreadMilliseconds();
      game.session->Step(app::FIXED_FRAME_TIME);
      total += ThreadMilliseconds() - start;
      glFinish();
    }
    std::printf("frame_work_ms=%.4f\n", total / frames);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "desktop_frame: %s\n", e.what());
    return 1;
  }
  return 0;
}
