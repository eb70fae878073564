// Benchmarks are measured side by side with their baselines in one run; a figure is the
// ratio of the two. A benchmark file declares its figures and uses BENCH_RATIO_MAIN():
//
//   BENCH_FIGURE("dispatch over 10,000 components", "BM_Dispatch", "BM_VirtualLoop", 1.5);
//   BENCH_RATIO_MAIN();
//
// A figure runs its benchmark and its baseline in turn, alternating which goes first, for a
// number of repetitions (--reps=N, at least 5, 7 by default), and takes the ratio of each
// adjacent pair: a machine that slows down for a while slows both sides of a pair. It prints
// one line per figure, "FIGURE title: A vs B median=R min=R max=R ratio=R bound=B", where A and
// B are the median times per iteration in seconds, min and max the extremes of the pairs'
// ratios and ratio their median, which must stay within the bound; the program exits 1 when
// one does not. Benchmarks in no figure (those that report values) run once, first.
// --only=TEXT runs only the figures whose title holds TEXT.
//
// A benchmark's time is the processor time its thread took, so that other work on a busy
// machine does not count: a benchmark whose work runs on other threads too says
// MeasureProcessCPUTime() (the whole process's processor time), and one whose figure is about
// the time on the clock (threads working side by side, waiting for a disk or a driver) says
// UseRealTime() or UseManualTime().
#pragma once

#include <string>

namespace bench {

struct Figure {
  std::string title;
  // Benchmark names as registered, with their arguments ("BM_Level/400") but without the
  // suffixes of their settings (min_time, real_time, ...).
  std::string measured;
  std::string baseline;
  double bound;
};

bool AddFigure(Figure figure);
// A value that is not a benchmark's time: a count of allocations, a peak size. A value given
// several times (its benchmark repeated) is reported by its median.
void ReportValue(const std::string& title, double value, double bound, const std::string& unit);
// The repetitions each figure takes (--reps): a benchmark that reports a value measured on
// its own repeats it as often, so the value's median is as steady as a figure's.
int Repetitions();
int RunAndReport(int argc, char** argv);

}  // namespace bench

#define BENCH_CONCAT_INNER(a, b) a##b
#define BENCH_CONCAT(a, b) BENCH_CONCAT_INNER(a, b)
#define BENCH_FIGURE(title, measured, baseline, bound)                        \
  [[maybe_unused]] static const bool BENCH_CONCAT(figure_, __COUNTER__) = \
      ::bench::AddFigure({title, measured, baseline, bound})
#define BENCH_RATIO_MAIN() \
  int main(int argc, char** argv) { return ::bench::RunAndReport(argc, argv); }
