#include "support/ratio_report.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <sstream>
#include <vector>

namespace bench {

namespace {

constexpr int MIN_REPS = 5;
constexpr int DEFAULT_REPS = 7;
int repetitions = DEFAULT_REPS;

std::vector<Figure>& Figures() {
  static std::vector<Figure> figures;
  return figures;
}

struct ValueSeries {
  std::string title;
  std::vector<double> values;
  double bound;
  std::string unit;
};

std::vector<ValueSeries>& Values() {
  static std::vector<ValueSeries> values;
  return values;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  std::size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2.0;
}

// A time in seconds in the unit that reads best.
std::string Readable(double seconds) {
  struct Unit {
    double scale;
    const char* name;
  };
  constexpr Unit UNITS[] = {{1.0, "s"}, {1e-3, "ms"}, {1e-6, "us"}, {1e-9, "ns"}};
  for (const Unit& u : UNITS) {
    if (seconds >= u.scale || u.scale == 1e-9) {
      char text[32];
      std::snprintf(text, sizeof text, "%.4g %s", seconds / u.scale, u.name);
      return text;
    }
  }
  return {};
}

// The benchmark's key as figures name it: the function and its arguments.
std::string Key(const benchmark::BenchmarkReporter::Run& run) {
  return run.run_name.args.empty() ? run.run_name.function_name
                                   : run.run_name.function_name + "/" + run.run_name.args;
}

std::string Escaped(const std::string& name) {
  std::string out;
  for (char c : name) {
    if (std::strchr("\\^$.|?*+()[]{}", c)) out += '\\';
    out += c;
  }
  return out;
}

// Matches the full names of the benchmarks `names` (alternatives of a regex), whatever
// settings' suffixes they carry.
std::string FilterOf(const std::string& names) {
  return "^(" + names + ")(/(min_time|min_warmup_time|iterations|repeats|threads):[^/]+|/(manual_time|real_time|process_time))*$";
}

// The benchmark asked for the time on the clock (UseRealTime, UseManualTime); otherwise the
// processor time it took (the benchmark's thread, or the whole process with
// MeasureProcessCPUTime), which leaves out the time other work on the machine took the core.
bool UsesRealTime(const benchmark::BenchmarkReporter::Run& run) {
  const std::string& type = run.run_name.time_type;
  return type.find("real_time") != std::string::npos || type.find("manual_time") != std::string::npos;
}

struct Measured {
  double seconds = 0.0;  // per iteration
  std::string error;
  std::map<std::string, double> counters;
};

// Keeps every run it is told of, by key, and prints nothing: the figures print themselves.
class Collector : public benchmark::BenchmarkReporter {
 public:
  std::map<std::string, Measured> runs;
  std::vector<std::string> order;

  bool ReportContext(const Context&) override { return true; }
  void ReportRuns(const std::vector<Run>& reported) override {
    for (const Run& run : reported) {
      if (run.run_type != Run::RT_Iteration) continue;
      Measured m;
      if (run.error_occurred) {
        m.error = run.error_message.empty() ? "failed" : run.error_message;
      } else {
        m.seconds = (UsesRealTime(run) ? run.GetAdjustedRealTime() : run.GetAdjustedCPUTime()) /
                    benchmark::GetTimeUnitMultiplier(run.time_unit);
        for (const auto& [name, counter] : run.counters) m.counters[name] = counter.value;
      }
      std::string key = Key(run);
      if (!runs.contains(key)) order.push_back(key);
      runs[key] = m;
    }
  }
};

std::string CountersText(const Measured& m) {
  std::string text;
  for (const auto& [name, value] : m.counters) {
    char part[96];
    std::snprintf(part, sizeof part, " %s=%.4g", name.c_str(), value);
    text += part;
  }
  return text;
}

// One run of the benchmark `name`; an error when it failed or there is none of that name.
Measured RunOne(const std::string& name) {
  Collector collector;
  benchmark::RunSpecifiedBenchmarks(&collector, FilterOf(Escaped(name)));
  auto found = collector.runs.find(name);
  if (found == collector.runs.end()) return {0.0, "no benchmark " + name, {}};
  return found->second;
}

// The benchmarks of no figure, once each, in the order they were registered.
void RunTheOthers() {
  std::set<std::string> inFigures;
  for (const Figure& f : Figures()) {
    inFigures.insert(Escaped(f.measured));
    inFigures.insert(Escaped(f.baseline));
  }
  std::string names;
  for (const std::string& n : inFigures) {
    if (!names.empty()) names += '|';
    names += n;
  }
  std::string filter = ".";
  if (!names.empty()) filter = std::string("-").append(FilterOf(names));  // all but those
  Collector collector;
  // A program whose benchmarks are all in figures has none left, which the library reports
  // as a failed match on the reporter's error stream.
  std::ostringstream unmatched;
  collector.SetErrorStream(&unmatched);
  benchmark::RunSpecifiedBenchmarks(&collector, filter);
  for (const std::string& key : collector.order) {
    const Measured& m = collector.runs[key];
    if (m.error.empty()) {
      std::printf("%s: %s%s\n", key.c_str(), Readable(m.seconds).c_str(), CountersText(m).c_str());
    } else {
      std::printf("%s: %s\n", key.c_str(), m.error.c_str());
    }
  }
}

// The figure's repetitions, each side in turn; false when it is not within its bound.
bool RunFigure(const Figure& f, int reps) {
  std::vector<double> measured, baseline, ratios;
  Measured lastMeasured, lastBaseline;
  std::string ratioText;
  for (int rep = 0; rep < reps; ++rep) {
    // Alternating which side goes first evens out what one leaves the other (caches, clocks).
    if (rep % 2 == 0) {
      lastMeasured = RunOne(f.measured);
      lastBaseline = RunOne(f.baseline);
    } else {
      lastBaseline = RunOne(f.baseline);
      lastMeasured = RunOne(f.measured);
    }
    for (const Measured* m : {&lastMeasured, &lastBaseline}) {
      if (m->error.empty()) continue;
      std::printf("FIGURE %s: not measured, %s\n", f.title.c_str(), m->error.c_str());
      return false;
    }
    if (lastBaseline.seconds <= 0.0) {
      std::printf("FIGURE %s: not measured, the baseline took no time\n", f.title.c_str());
      return false;
    }
    measured.push_back(lastMeasured.seconds);
    baseline.push_back(lastBaseline.seconds);
    ratios.push_back(lastMeasured.seconds / lastBaseline.seconds);
    char r[32];
    std::snprintf(r, sizeof r, " %.3f", ratios.back());
    ratioText += r;
  }
  std::printf("%s: %s (median %s, min %s) against %s (median %s, min %s); ratios%s\n", f.title.c_str(),
              f.measured.c_str(), Readable(Median(measured)).c_str(),
              Readable(*std::min_element(measured.begin(), measured.end())).c_str(), f.baseline.c_str(),
              Readable(Median(baseline)).c_str(), Readable(*std::min_element(baseline.begin(), baseline.end())).c_str(),
              ratioText.c_str());
  for (const auto& [name, m] : {std::pair{&f.measured, &lastMeasured}, std::pair{&f.baseline, &lastBaseline}}) {
    if (!m->counters.empty()) std::printf("  %s:%s\n", name->c_str(), CountersText(*m).c_str());
  }
  double median = Median(ratios);
  std::printf("FIGURE %s: %.4g vs %.4g median=%.3f min=%.3f max=%.3f ratio=%.3f bound=%.3g\n", f.title.c_str(),
              Median(measured), Median(baseline), median, *std::min_element(ratios.begin(), ratios.end()),
              *std::max_element(ratios.begin(), ratios.end()), median, f.bound);
  return median <= f.bound;
}

}  // namespace

bool AddFigure(Figure figure) {
  Figures().push_back(std::move(figure));
  return true;
}

void ReportValue(const std::string& title, double value, double bound, const std::string& unit) {
  for (ValueSeries& s : Values()) {
    if (s.title != title) continue;
    s.values.push_back(value);
    return;
  }
  Values().push_back({title, {value}, bound, unit});
}

int Repetitions() { return repetitions; }

int RunAndReport(int argc, char** argv) {
  int& reps = repetitions;
  std::string only;
  bool onlyGiven = false;
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--reps=", 7) == 0) {
      reps = std::max(MIN_REPS, std::atoi(argv[i] + 7));
    } else if (std::strncmp(argv[i], "--only=", 7) == 0) {
      only = argv[i] + 7;
      onlyGiven = true;
    } else {
      argv[kept++] = argv[i];
    }
  }
  argc = kept;
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
  bool ok = true;
  if (!onlyGiven) RunTheOthers();
  for (const Figure& f : Figures()) {
    if (onlyGiven && f.title.find(only) == std::string::npos) continue;
    ok = RunFigure(f, reps) && ok;
  }
  benchmark::Shutdown();
  for (const ValueSeries& s : Values()) {
    double median = Median(s.values);
    ok = ok && median <= s.bound;
    auto [low, high] = std::minmax_element(s.values.begin(), s.values.end());
    // "ratio" is the number held against the bound, as for timed figures: the summary of
    // bench/run.sh compares the two.
    std::printf("FIGURE %s: %.4g %s median=%.4g min=%.4g max=%.4g ratio=%.4g bound=%.3g\n", s.title.c_str(), median,
                s.unit.c_str(), median, *low, *high, median, s.bound);
  }
  return ok ? 0 : 1;
}

}  // namespace bench
