/*
 * Turns a playtest Summary into one HTML page held in a string. ReportHtml writes the head, the
 * profile descriptions and the list of moves, then the difficulty curve, and for each level a
 * table followed by the energy, loss and tile charts. The chart helpers build a plot::Chart and
 * return its SVG, or a short paragraph when there is nothing to plot. Profiles are matched by
 * index throughout, so each level's profiles need the same order as Profiles() for colours and
 * names to agree between charts. Nothing here writes a file.
 */
#include "app/stylerun_data/report.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "app/stylerun_data/plot.h"

namespace playtest {

namespace {

constexpr int CHART_WIDTH = 860;
constexpr std::size_t LOSSES_SHOWN = 8;

// The colour depends on the index alone, which keeps a profile the same colour in the introduction
// and in the charts. The modulo wraps after five colours, so index 5 gets the colour of index 0
// again.
const char* ProfileColour(std::size_t index) {
  static const char* const colours[] = {"#2b6cb0", "#2f9e44", "#d9480f", "#862e9c", "#495057"};
  return colours[index % (sizeof colours / sizeof colours[0])];
}

struct MarkerKind {
  const char* kind;
  const char* row;
  const char* colour;
};

// The rows under the energy chart, nearest the axis first.
constexpr MarkerKind MARKER_KINDS[] = {
    {"drink", "drinks", "#1c7ed6"},       {"obstacle", "obstacles", "#e03131"}, {"door", "doors", "#7048e8"},
    {"enemy", "enemies", "#f08c00"},      {"challenge", "challenges", "#212529"},
};
constexpr const char* LOSS_COLOUR = "#c92a2a";

// The format must hold exactly one floating-point conversion, since one double is passed. The
// result is cut at 63 characters, so this suits short figures only.
std::string Format(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// A loss of kind "enemy", name "guard" and distance 120.4 reads "enemy guard at 120"; an empty
// name leaves out its space too. LossChart also uses this text as the key by which it recognises
// the same cause in different profiles, so a change of wording or rounding changes what counts as
// one cause.
std::string LossName(const Loss& loss) {
  return loss.kind + (loss.name.empty() ? "" : " " + loss.name) + Format(" at %.0f", loss.distance);
}

// The moves of one level and profile, as a note after the figure they concern.
std::string MoveNote(const std::vector<Move>& moves, int level, const std::string& profile, const char* figure) {
  // The first matching move wins. No match gives an empty string, so callers can append the result
  // without a check. The figure has to equal the text stored in the Move exactly, or the note
  // silently stays away.
  for (const Move& m : moves) {
    if (m.level == level && m.profile == profile && m.figure == figure) {
      return " <span class=\"moved\" title=\"was " + plot::Escape(m.before) + "\">moved from " +
             plot::Escape(m.before) + "</span>";
    }
  }
  return "";
}

std::string DifficultyCurve(const Summary& summary) {
  plot::Chart chart(CHART_WIDTH, 300);
  chart.SetTitle("Difficulty from level to level: the share of runs won");
  std::vector<std::string> names;
  for (const LevelFigures& l : summary.levels) names.push_back("level " + std::to_string(l.level));
  chart.SetCategories(names);
  // Level i sits at x = i with half a slot on either side, so three levels span -0.5 to 2.5. The
  // lower bound of 0.5 on the right edge keeps the range from collapsing when there are no levels.
  chart.SetRange(-0.5, std::max(static_cast<double>(names.size()) - 0.5, 0.5), 0.0, 1.0);
  chart.SetAxisLabels("", "win rate");
  for (std::size_t p = 0; p < Profiles().size(); ++p) {
    std::vector<double> xs;
    std::vector<double> ys;
    for (std::size_t i = 0; i < summary.levels.size(); ++i) {
      // A level without this profile adds no point. The x value stays the level's own index, so
      // later points do not slide to the left.
      if (p >= summary.levels[i].profiles.size()) continue;
      xs.push_back(static_cast<double>(i));
      ys.push_back(summary.levels[i].profiles[p].winRate);
    }
    chart.Line(xs, ys, ProfileColour(p), Profiles()[p].name, true);
  }
  return chart.Svg();
}

std::string EnergyChart(const LevelFigures& level) {
  plot::Chart chart(CHART_WIDTH, 340);
  chart.SetTitle("Energy over the track: median line, 10th to 90th percentile band, of the runs that got there");
  std::vector<std::string> rows;
  for (const MarkerKind& k : MARKER_KINDS) rows.push_back(k.row);
  // The losses row comes after the marker kinds, so its index equals the size of MARKER_KINDS; the
  // loss marks below rely on that.
  rows.push_back("losses");
  chart.SetMarkerRows(rows);
  // The energy axis reaches at least 10 before the 5 % headroom. A highest band value of 40 gives
  // an axis up to 42.
  double yHigh = 10.0;
  for (const ProfileFigures& p : level.profiles) {
    for (double e : p.energyHigh) yHigh = std::max(yHigh, e);
  }
  chart.SetRange(0.0, std::max(level.length, 1.0), 0.0, yHigh * 1.05);
  chart.SetAxisLabels("track covered (scene units)", "energy");
  for (std::size_t p = 0; p < level.profiles.size(); ++p) {
    const ProfileFigures& f = level.profiles[p];
    std::vector<double> xs;
    // Sample k was taken k energy steps along the track. The low, median and high values share
    // these positions, so the three lists have to be equally long.
    for (std::size_t k = 0; k < f.energyMedian.size(); ++k) xs.push_back(static_cast<double>(k) * RunRecord::ENERGY_STEP);
    chart.Band(xs, f.energyLow, f.energyHigh, ProfileColour(p));
    chart.Line(xs, f.energyMedian, ProfileColour(p), f.profile);
  }
  for (const Feature& m : level.markers) {
    // The index of the matching kind is also its marker row. A feature whose kind is not in the
    // table gets no mark.
    for (std::size_t r = 0; r < std::size(MARKER_KINDS); ++r) {
      if (m.kind == MARKER_KINDS[r].kind) {
        chart.Mark({m.distance, static_cast<int>(r), MARKER_KINDS[r].colour, m.kind + " " + m.name});
      }
    }
  }
  for (const ProfileFigures& p : level.profiles) {
    for (const Loss& loss : p.losses) {
      chart.Mark({loss.distance, static_cast<int>(std::size(MARKER_KINDS)), LOSS_COLOUR,
                  p.profile + ": " + std::to_string(loss.count) + " runs lost to " + LossName(loss)});
    }
  }
  return chart.Svg();
}

// Adds up the losses by cause over the profiles, keeps the largest causes as categories, then
// draws each profile's own counts for them as bars.
std::string LossChart(const LevelFigures& level) {
  // The causes that ended the most runs over all profiles.
  std::vector<std::pair<std::string, int>> causes;
  for (const ProfileFigures& p : level.profiles) {
    for (const Loss& loss : p.losses) {
      std::string name = LossName(loss);
      auto it = std::find_if(causes.begin(), causes.end(), [&](const auto& c) { return c.first == name; });
      if (it == causes.end()) {
        causes.emplace_back(name, loss.count);
      } else {
        it->second += loss.count;
      }
    }
  }
  // Leaving here also guarantees at least one category for the range below.
  if (causes.empty()) return "<p>No run failed.</p>\n";
  // The stable sort leaves causes with equal totals in the order they were first met, so the same
  // summary gives the same chart.
  std::stable_sort(causes.begin(), causes.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
  if (causes.size() > LOSSES_SHOWN) causes.resize(LOSSES_SHOWN);
  std::vector<std::string> names;
  for (const auto& c : causes) names.push_back(c.first);
  plot::Chart chart(CHART_WIDTH, 300);
  chart.SetTitle("Where the failed runs lost: runs ended by each obstacle, enemy or challenge");
  chart.SetCategories(names);
  // The bars show single profiles, so the axis follows the largest single count and not the totals
  // used for ranking. Starting at 1 keeps the range above zero, and a count of 10 gives an axis up
  // to 11.
  int most = 1;
  for (const ProfileFigures& p : level.profiles) {
    for (const Loss& loss : p.losses) most = std::max(most, loss.count);
  }
  chart.SetRange(-0.5, static_cast<double>(names.size()) - 0.5, 0.0, most * 1.1);
  chart.SetAxisLabels("", "runs");
  for (std::size_t p = 0; p < level.profiles.size(); ++p) {
    std::vector<double> counts(names.size(), 0.0);
    for (const Loss& loss : level.profiles[p].losses) {
      auto it = std::find(names.begin(), names.end(), LossName(loss));
      // A cause that fell outside the kept ones is not found and gets no bar.
      if (it != names.end()) counts[static_cast<std::size_t>(it - names.begin())] = loss.count;
    }
    chart.Bars(counts, ProfileColour(p), level.profiles[p].profile, static_cast<int>(p),
               static_cast<int>(level.profiles.size()));
  }
  return chart.Svg();
}

std::string TileChart(const LevelFigures& level) {
  // A value of -1 means no tile seen yet, which works because tile numbers are expected to be zero
  // or more.
  int lowest = -1;
  int highest = -1;
  for (const ProfileFigures& p : level.profiles) {
    for (const auto& [tile, count] : p.tiles) {
      lowest = lowest < 0 ? tile : std::min(lowest, tile);
      highest = std::max(highest, tile);
    }
  }
  if (highest < 0) return "<p>No run reached the score tiles.</p>\n";
  std::vector<std::string> names;
  // Tiles between the extremes get a category even if no run ended there: tiles 3 and 6 give 3, 4,
  // 5 and 6, so gaps stay visible.
  for (int t = lowest; t <= highest; ++t) names.push_back(std::to_string(t));
  plot::Chart chart(CHART_WIDTH, 260);
  chart.SetTitle("Score tile reached by the won runs");
  chart.SetCategories(names);
  int most = 1;
  for (const ProfileFigures& p : level.profiles) {
    for (const auto& entry : p.tiles) most = std::max(most, entry.second);
  }
  chart.SetRange(-0.5, static_cast<double>(names.size()) - 0.5, 0.0, most * 1.1);
  chart.SetAxisLabels("tile", "runs");
  for (std::size_t p = 0; p < level.profiles.size(); ++p) {
    std::vector<double> counts(names.size(), 0.0);
    // The lowest tile has index 0, so with a lowest tile of 3, tile 5 goes to index 2. The bounds
    // came from these same tile lists, so the index stays inside counts.
    for (const auto& [tile, count] : level.profiles[p].tiles) counts[static_cast<std::size_t>(tile - lowest)] = count;
    chart.Bars(counts, ProfileColour(p), level.profiles[p].profile, static_cast<int>(p),
               static_cast<int>(level.profiles.size()));
  }
  return chart.Svg();
}

std::string FiguresTable(const LevelFigures& level, const std::vector<Move>& moves) {
  std::string out =
      "<table>\n<tr><th>profile</th><th>runs</th><th>won</th><th>failed</th><th>timed out</th>"
      "<th>time to finish (median, 10th&ndash;90th)</th><th>score tile (median)</th><th>first loss</th></tr>\n";
  for (const ProfileFigures& p : level.profiles) {
    // The times describe won runs, so a profile without a win shows a dash. Format takes one value
    // at a time, hence three pieces that join to something like "12.3 s (10.1&ndash;15.8)".
    std::string time = p.wins > 0 ? Format("%.1f s", p.secondsMedian) + Format(" (%.1f", p.secondsLow) +
                                        Format("&ndash;%.1f)", p.secondsHigh)
                                  : "&ndash;";
    std::string tile = p.tileMedian >= 0 ? Format("%.1f", p.tileMedian) : "&ndash;";
    // The column shows the front entry of losses, so its meaning rests on the order the summary
    // put them in.
    std::string loss = p.losses.empty() ? "&ndash;"
                                        : plot::Escape(LossName(p.losses.front())) + " (" +
                                              std::to_string(p.losses.front().count) + ")";
    out += "<tr><td>" + plot::Escape(p.profile) + "</td><td>" + std::to_string(p.runs) + "</td><td>" +
           Percent(p.winRate) + MoveNote(moves, level.level, p.profile, "win rate") + "</td><td>" +
           std::to_string(p.fails) + "</td><td>" + std::to_string(p.timeouts) + "</td><td>" + time +
           MoveNote(moves, level.level, p.profile, "time to finish") + "</td><td>" + tile +
           MoveNote(moves, level.level, p.profile, "score tile") + "</td><td>" + loss +
           MoveNote(moves, level.level, p.profile, "first loss") + "</td></tr>\n";
  }
  out += "</table>\n";
  for (const ProfileFigures& p : level.profiles) {
    // A paragraph follows the table only for profiles with errors or recorded problems.
    if (p.errors == 0 && p.problems.empty()) continue;
    out += "<p class=\"problem\">" + plot::Escape(p.profile) + ": " + std::to_string(p.errors) +
           " runs could not be played";
    for (const std::string& e : p.problems) out += "<br>" + plot::Escape(e);
    out += "</p>\n";
  }
  return out;
}

}  // namespace

std::string ReportHtml(const Summary& summary, const std::vector<Move>& moves, bool compared) {
  std::string out =
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>Playtest report</title>\n"
      "<style>\nbody { font-family: sans-serif; margin: 24px; color: #212529; max-width: 900px; }\n"
      "table { border-collapse: collapse; margin: 8px 0 16px; }\n"
      "th, td { border: 1px solid #dee2e6; padding: 4px 8px; text-align: left; font-size: 13px; }\n"
      ".moved { color: #c92a2a; font-weight: bold; }\n.problem { color: #c92a2a; }\n"
      "section { border-top: 2px solid #dee2e6; margin-top: 24px; }\n</style>\n</head>\n<body>\n";
  out += "<h1>Playtest report</h1>\n<p>" + std::to_string(summary.runs) +
         " runs of each level at each skill profile, seed " + std::to_string(summary.seed) + ". Profiles: ";
  for (std::size_t p = 0; p < Profiles().size(); ++p) {
    const app::PlayerLimits& l = Profiles()[p].limits;
    char text[200];
    // The text has to fit in 199 characters, as snprintf cuts off the rest; check the buffer when
    // adding to the wording. The literal percent signs are doubled because this is a format
    // string.
    std::snprintf(text, sizeof text,
                  "%s<b style=\"color:%s\">%s</b> (reacts %d&ndash;%d frames late, aims up to %.2f off, "
                  "%.0f %% of taps late by up to %d frames, misses %.0f %% of control-bar tries)",
                  p > 0 ? "; " : "", ProfileColour(p), Profiles()[p].name.c_str(), l.reactionFramesMin,
                  l.reactionFramesMax, static_cast<double>(l.aimNoise), l.lateTapChance * 100.0, l.lateTapFramesMax,
                  l.missChance * 100.0);
    out += text;
  }
  out += ".</p>\n";
  // The flag separates "compared, and nothing moved" from "nothing to compare with", which an
  // empty list alone could not tell apart.
  if (compared) {
    out += "<h2>What moved</h2>\n";
    if (moves.empty()) {
      out += "<p>Nothing moved against the older summary.</p>\n";
    } else {
      out += "<ul>\n";
      for (const Move& m : moves) out += "<li class=\"moved\">" + plot::Escape(m.Line()) + "</li>\n";
      out += "</ul>\n";
    }
  }
  out += "<h2>The level set</h2>\n" + DifficultyCurve(summary);
  for (const LevelFigures& level : summary.levels) {
    out += "<section>\n<h2>Level " + std::to_string(level.level) + " (" + plot::Escape(level.name) + ")</h2>\n";
    out += "<p>Track covered by the longest run: " + Format("%.0f", level.length) + " scene units.</p>\n";
    out += FiguresTable(level, moves);
    out += EnergyChart(level);
    out += LossChart(level);
    out += TileChart(level);
    out += "</section>\n";
  }
  out += "</body>\n</html>\n";
  return out;
}

}  // namespace playtest
