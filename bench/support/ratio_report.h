// Benchmarks are measured side by side with their baselines in one run; a figure is the
// ratio of the two. A benchmark file declares its figures and uses BENCH_RATIO_MAIN():
//
//   BENCH_FIGURE("dispatch over 10,000 components", "BM_Dispatch", "BM_VirtualLoop", 1.5);
//   BENCH_RATIO_MAIN();
//
// The program runs every benchmark, then prints one line per figure ending in
// "ratio=R bound=B", and exits 1 when a ratio is above its bound.
#pragma once

#include <string>

namespace bench {

struct Figure {
  std::string title;
  std::string measured;  // benchmark name (as registered, without arguments suffix)
  std::string baseline;
  double bound;
};

bool AddFigure(Figure figure);
// A value that is not a benchmark's time: a count of allocations, a peak size.
void ReportValue(const std::string& title, double value, double bound, const std::string& unit);
int RunAndReport(int argc, char** argv);

}  // namespace bench

#define BENCH_CONCAT_INNER(a, b) a##b
#define BENCH_CONCAT(a, b) BENCH_CONCAT_INNER(a, b)
#define BENCH_FIGURE(title, measured, baseline, bound)                        \
  [[maybe_unused]] static const bool BENCH_CONCAT(figure_, __COUNTER__) = \
      ::bench::AddFigure({title, measured, baseline, bound})
#define BENCH_RATIO_MAIN() \
  int main(int argc, char** argv) { return ::bench::RunAndReport(argc, argv); }
