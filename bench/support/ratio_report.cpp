#include "support/ratio_report.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <vector>

namespace bench {

namespace {

std::vector<Figure>& Figures() {
  static std::vector<Figure> figures;
  return figures;
}

struct Value {
  std::string title;
  double value;
  double bound;
  std::string unit;
};

std::vector<Value>& Values() {
  static std::vector<Value> values;
  return values;
}

// Keeps the per-iteration real time of every run, by benchmark name.
// Plain text without colour codes, so bench/run.sh can pick the FIGURE lines out.
class Collector : public benchmark::ConsoleReporter {
 public:
  Collector() : ConsoleReporter(OO_Tabular) {}
  std::map<std::string, double> times;
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
      times[run.run_name.function_name] = run.GetAdjustedRealTime();
    }
    ConsoleReporter::ReportRuns(runs);
  }
};

}  // namespace

bool AddFigure(Figure figure) {
  Figures().push_back(std::move(figure));
  return true;
}

void ReportValue(const std::string& title, double value, double bound, const std::string& unit) {
  Values().push_back({title, value, bound, unit});
}

int RunAndReport(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  Collector collector;
  benchmark::RunSpecifiedBenchmarks(&collector);
  benchmark::Shutdown();
  bool ok = true;
  for (const Figure& f : Figures()) {
    auto m = collector.times.find(f.measured);
    auto b = collector.times.find(f.baseline);
    if (m == collector.times.end() || b == collector.times.end() || b->second <= 0.0) {
      std::printf("FIGURE %s: missing measurement (%s vs %s)\n", f.title.c_str(), f.measured.c_str(),
                  f.baseline.c_str());
      ok = false;
      continue;
    }
    double ratio = m->second / b->second;
    ok = ok && ratio <= f.bound;
    std::printf("FIGURE %s: %.4g vs %.4g ratio=%.3f bound=%.3g\n", f.title.c_str(), m->second, b->second, ratio,
                f.bound);
  }
  for (const Value& v : Values()) {
    ok = ok && v.value <= v.bound;
    std::printf("FIGURE %s: %.4g %s ratio=%.3f bound=%.3g\n", v.title.c_str(), v.value, v.unit.c_str(),
                v.bound > 0 ? v.value / v.bound : v.value, v.bound);
  }
  return ok ? 0 : 1;
}

}  // namespace bench
