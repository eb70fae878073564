// stylerun-data playtest: the command line of the playtest, its report files and its exit code.
#include <charconv>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>

#include "app/stylerun/scratch_folder.h"
#include "app/stylerun_data/commands.h"
#include "app/stylerun_data/playtest.h"
#include "app/stylerun_data/report.h"
#include "engine/data/json_text.h"
#include "engine/types/json.h"

namespace tool {

namespace {

// The whole text must be one number: "12x" stops at the x and fails. Empty text, a leading space
// or plus sign, and values too large for long long fail as well.
bool ParseNumber(const std::string& text, long long& value) {
  const char* end = text.data() + text.size();
  auto [at, ec] = std::from_chars(text.data(), end, value);
  return ec == std::errc() && at == end;
}

// "3", "1,4" or "2-4"; false for anything else.
bool ParseLevels(const std::string& text, std::vector<int>& levels) {
  std::stringstream parts(text);
  std::string part;
  while (std::getline(parts, part, ',')) {
    // The search starts at the second character, so a leading minus is not taken for a range: "-3"
    // parses as a number and is then refused for being below 1.
    std::size_t dash = part.find('-', 1);
    long long first = 0;
    long long last = 0;
    if (dash == std::string::npos) {
      if (!ParseNumber(part, first)) return false;
      last = first;
    } else if (!ParseNumber(part.substr(0, dash), first) || !ParseNumber(part.substr(dash + 1), last)) {
      return false;
    }
    // "2-4" adds 2, 3 and 4, while "4-2" is refused. The upper limit keeps a huge range from
    // filling memory; whether the level exists is checked later, against the level set.
    if (first < 1 || last < first || last > 10000) return false;
    for (long long l = first; l <= last; ++l) levels.push_back(static_cast<int>(l));
  }
  return !levels.empty();
}

bool WriteFile(const std::filesystem::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  // Closing flushes the buffer, so the one check below covers opening, writing and the final
  // flush.
  out.close();
  if (!out) {
    std::fprintf(stderr, "stylerun-data playtest: cannot write %s\n", path.string().c_str());
    return false;
  }
  return true;
}

// Returns the exit code so that a caller can report and leave in one statement.
int Usage(const std::string& why) {
  std::fprintf(stderr,
               "stylerun-data playtest: %s\nusage: stylerun-data playtest DATA_DIR [--runs N] [--seed S] "
               "[--levels 1,3-5 ...] [--out DIR] [--compare OLD/summary.json] [--workers N]\n",
               why.c_str());
  return EXIT_USAGE;
}

}  // namespace

int Playtest(const std::vector<std::string>& args) {
  playtest::Settings settings;
  // hardware_concurrency may return 0 when the count is unknown; at least one worker is needed.
  settings.workers = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  settings.progress = stderr;
  std::filesystem::path out = "playtest";
  std::string compare;
  std::string dataDir;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Moves `i` on to the option's value, so the loop does not read it again as an argument. False
    // means the value is absent, not a number or out of range.
    auto value = [&](long long lo, long long hi, long long& v) {
      return i + 1 < args.size() && ParseNumber(args[++i], v) && v >= lo && v <= hi;
    };
    long long v = 0;
    if (a == "--runs") {
      if (!value(1, 100000, v)) return Usage("--runs takes a number of runs from 1 to 100000");
      settings.runs = static_cast<int>(v);
    } else if (a == "--seed") {
      if (!value(0, INT64_MAX, v)) return Usage("--seed takes a whole number from 0 up");
      settings.seed = static_cast<uint64_t>(v);
    } else if (a == "--workers") {
      if (!value(1, 1024, v)) return Usage("--workers takes a number from 1 to 1024");
      settings.workers = static_cast<int>(v);
    } else if (a == "--levels") {
      // One or more level lists follow, up to the next option.
      std::size_t first = i + 1;
      // The loop takes words until the next option, so a data folder placed right after the levels
      // would be read as a level list; it belongs before them or after another option.
      while (i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0) {
        if (!ParseLevels(args[++i], settings.levels)) return Usage("--levels takes level numbers like 2, 1,3 or 2-4");
      }
      // True when the loop above consumed nothing.
      if (i + 1 == first) return Usage("--levels takes level numbers like 2, 1,3 or 2-4");
    } else if (a == "--out") {
      if (i + 1 >= args.size()) return Usage("--out takes a folder");
      out = args[++i];
    } else if (a == "--compare") {
      if (i + 1 >= args.size()) return Usage("--compare takes an older summary.json");
      compare = args[++i];
    } else if (a.rfind("--", 0) == 0 || !dataDir.empty()) {
      // Catches both an unknown option and a second folder.
      return Usage("unknown argument \"" + a + "\"");
    } else {
      dataDir = a;
    }
  }
  if (dataDir.empty()) return Usage("give the data folder, e.g. data");
  if (!IsDirectory(dataDir)) return Usage("\"" + dataDir + "\" is not a directory");
  // An absolute path names the same folder whatever directory a run works in.
  settings.dataDir = std::filesystem::absolute(dataDir);

  std::vector<std::pair<int, std::string>> levelSet;
  std::string error;
  if (!playtest::ReadLevelSet(settings.dataDir, levelSet, error)) {
    std::fprintf(stderr, "stylerun-data playtest: %s\n", error.c_str());
    return EXIT_PROBLEMS;
  }
  for (int level : settings.levels) {
    if (level > static_cast<int>(levelSet.size())) {
      return Usage("there is no level " + std::to_string(level) + "; the level set has " +
                   std::to_string(levelSet.size()));
    }
  }
  playtest::Summary old;
  if (!compare.empty()) {
    // The old summary is read before any run is played: a bad file fails at once, and a --compare
    // that names the summary in the output folder is read before it is overwritten.
    std::ifstream in(compare);
    std::stringstream text;
    text << in.rdbuf();
    engine::ParseFailure failure;
    std::optional<engine::Json> json = engine::ParseJson(text.str(), failure);
    if (!in || !json || !playtest::FromJson(*json, old, error)) {
      std::fprintf(stderr, "stylerun-data playtest: %s: %s\n", compare.c_str(),
                   !in ? "cannot be read" : !json ? failure.message.c_str() : error.c_str());
      return EXIT_USAGE;
    }
  }
  std::error_code ec;
  // The error code is not examined, because the directory check that follows covers a folder that
  // already existed as well as one that could not be made.
  std::filesystem::create_directories(out, ec);
  if (!IsDirectory(out.string())) {
    std::fprintf(stderr, "stylerun-data playtest: cannot make the folder %s\n", out.string().c_str());
    return EXIT_PROBLEMS;
  }

  playtest::Summary summary;
  {
    // The block keeps the scratch folder object alive until Play has returned, then ends it before
    // the reports are written.
    app::ScratchFolder scratch;
    summary = playtest::Play(settings, levelSet, scratch.Path());
  }
  std::vector<playtest::Move> moves = compare.empty() ? std::vector<playtest::Move>() : playtest::Compare(old, summary);
  // The last argument of ReportHtml tells a comparison in which nothing moved from no comparison
  // at all, since `moves` is empty in both.
  if (!WriteFile(out / "summary.json", engine::WriteJson(playtest::ToJson(summary))) ||
      !WriteFile(out / "report.html", playtest::ReportHtml(summary, moves, !compare.empty()))) {
    return EXIT_PROBLEMS;
  }
  int unplayable = 0;
  for (const playtest::LevelFigures& level : summary.levels) {
    std::printf("level %d:", level.level);
    for (const playtest::ProfileFigures& p : level.profiles) {
      // A win rate of 0.5 prints as "50 %". Comparing addresses finds the last profile, which gets
      // no comma.
      std::printf(" %s %.0f %%%s", p.profile.c_str(), p.winRate * 100.0, &p == &level.profiles.back() ? "" : ",");
      unplayable += p.errors;
      for (const std::string& problem : p.problems) std::fprintf(stderr, "level %d: %s\n", level.level, problem.c_str());
    }
    std::printf("\n");
  }
  for (const playtest::Move& m : moves) std::printf("moved: %s\n", m.Line().c_str());
  std::fprintf(stderr, "playtest: wrote %s and %s\n", (out / "report.html").string().c_str(),
               (out / "summary.json").string().c_str());
  // Tested last, so the report and the figures are still delivered when some runs failed.
  if (unplayable > 0) {
    std::fprintf(stderr, "playtest: %d runs could not be played\n", unplayable);
    return EXIT_PROBLEMS;
  }
  return EXIT_OK;
}

}  // namespace tool
