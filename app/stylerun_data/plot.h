// Plot: the small chart maker of the playtest report. A chart has numeric axes (or named
// categories along x) and draws lines, bands, bars and markers into an SVG fragment that the
// report inlines in its HTML, so the page needs no image files and no script.
#pragma once

#include <string>
#include <vector>

namespace plot {

// About `count` round values (1, 2 or 5 times a power of ten apart) covering [lo, hi].
std::vector<double> NiceTicks(double lo, double hi, int count);
// `text` with the characters XML gives a meaning escaped.
std::string Escape(const std::string& text);

// A mark along the x axis: a short upright stroke below the plot area, in its row.
struct Marker {
  double x = 0.0;
  int row = 0;  // 0 is the row nearest the axis
  std::string colour;
  std::string title;  // shown when the pointer rests on it
};

class Chart {
 public:
  Chart(int width, int height);

  void SetTitle(std::string title) { title_ = std::move(title); }
  void SetAxisLabels(std::string x, std::string y);
  // The ranges drawn; ticks fall on round values inside them.
  void SetRange(double xLo, double xHi, double yLo, double yHi);
  // Named categories at x = 0, 1, 2...; the x range then spans them with half a step spare.
  void SetCategories(std::vector<std::string> names);
  // Rows of markers below the x axis, named at their left.
  void SetMarkerRows(std::vector<std::string> names);

  void Line(const std::vector<double>& xs, const std::vector<double>& ys, const std::string& colour,
            const std::string& label, bool dots = false);
  // The area between `lows` and `highs`, lightly filled.
  void Band(const std::vector<double>& xs, const std::vector<double>& lows, const std::vector<double>& highs,
            const std::string& colour);
  // Bars of one series at category positions, `slot` of `slots` side by side in each.
  void Bars(const std::vector<double>& values, const std::string& colour, const std::string& label, int slot,
            int slots);
  void Mark(Marker marker) { markers_.push_back(std::move(marker)); }

  std::string Svg() const;

 private:
  double X(double x) const;
  double Y(double y) const;
  std::string Axes() const;
  std::string Legend() const;

  struct Series {
    std::string colour;
    std::string label;
  };

  int width_;
  int height_;
  double left_ = 56.0;
  double right_ = 16.0;
  double top_ = 30.0;
  double bottom_ = 40.0;
  double xLo_ = 0.0, xHi_ = 1.0, yLo_ = 0.0, yHi_ = 1.0;
  std::string title_;
  std::string xLabel_;
  std::string yLabel_;
  std::vector<std::string> categories_;
  std::vector<std::string> markerRows_;
  std::vector<Series> legend_;
  std::vector<Marker> markers_;
  std::string body_;  // the drawn shapes, in the order they were added
};

}  // namespace plot
