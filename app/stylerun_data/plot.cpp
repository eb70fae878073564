/*
 * Builds a chart as SVG text. Each drawing call turns its data into pixel coordinates at once and
 * appends the shapes to one string, while axes, markers and legend are worked out when Svg puts
 * the parts together. The ranges, categories and marker rows therefore have to be set before the
 * first drawing call: a later change would move the axes but not the shapes already written. Text
 * from callers is escaped where it is written out, colours are written as given.
 */
#include "app/stylerun_data/plot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace plot {

namespace {

constexpr double MARKER_ROW_HEIGHT = 11.0;
constexpr double LEGEND_ROW_HEIGHT = 14.0;

std::string Num(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", value);
  return text;
}

// A tick's label: no trailing zeros, and no "-0".
std::string TickLabel(double value, double step) {
  char text[32];
  // Decimals needed to tell neighbouring ticks apart: a step of 0.5 gives ceil(0.301) = 1, a step
  // of 0.01 gives 2. The 1e-9 keeps a logarithm a hair above 2 from becoming 3.
  int decimals = step >= 1.0 ? 0 : static_cast<int>(std::ceil(-std::log10(step) - 1e-9));
  // NiceTicks can yield -0.0 as its first tick, since ceil(-1e-9) is negative zero, and repeated
  // adding can leave a tiny remainder where zero is meant.
  if (std::fabs(value) < step * 1e-6) value = 0.0;
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

}  // namespace

std::vector<double> NiceTicks(double lo, double hi, int count) {
  // The negated comparison also catches NaN bounds; an empty or reversed range gets a single tick
  // at `lo`.
  if (!(hi > lo) || count < 1) return {lo};
  double raw = (hi - lo) / count;
  double power = std::pow(10.0, std::floor(std::log10(raw)));
  double step = power;
  // Takes the first round step that is no smaller than the raw one. For 0 to 45 with count 5, raw
  // is 9 and power is 1, so 1, 2 and 5 fail and 10 is taken: ticks at 0, 10, 20, 30 and 40.
  for (double factor : {1.0, 2.0, 5.0, 10.0}) {
    step = factor * power;
    if (step >= raw) break;
  }
  std::vector<double> ticks;
  // The tolerances, a billionth of a step, keep a tick that falls on `lo` or `hi` when rounding
  // puts it just outside.
  for (double t = std::ceil(lo / step - 1e-9) * step; t <= hi + step * 1e-9; t += step) ticks.push_back(t);
  return ticks;
}

std::string Escape(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '&': out += "&amp;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

Chart::Chart(int width, int height) : width_(width), height_(height) {}

void Chart::SetAxisLabels(std::string x, std::string y) {
  xLabel_ = std::move(x);
  yLabel_ = std::move(y);
}

void Chart::SetRange(double xLo, double xHi, double yLo, double yHi) {
  xLo_ = xLo;
  // X and Y divide by the width of the range, so an empty or reversed one is widened to 1.
  xHi_ = xHi > xLo ? xHi : xLo + 1.0;
  yLo_ = yLo;
  yHi_ = yHi > yLo ? yHi : yLo + 1.0;
}

void Chart::SetCategories(std::vector<std::string> names) {
  categories_ = std::move(names);
  xLo_ = -0.5;
  // Three categories give -0.5 to 2.5; with none, the lower limit of 0.5 still leaves a range one
  // unit wide.
  xHi_ = std::max(static_cast<double>(categories_.size()) - 0.5, 0.5);
}

void Chart::SetMarkerRows(std::vector<std::string> names) {
  markerRows_ = std::move(names);
  // Makes room for the row names, which end just left of the plot area. This shifts every x
  // position.
  left_ = std::max(left_, 70.0);
}

// Not clamped, unlike Y: an x outside the range lands outside the plot area.
double Chart::X(double x) const { return left_ + (x - xLo_) / (xHi_ - xLo_) * (width_ - left_ - right_); }

double Chart::Y(double y) const {
  // Marker rows take their height from the plot area. With height 300 and two rows the bottom is
  // 300 - 40 - 22 = 238, so yLo_ maps to 238 and yHi_ to 30, as pixel y grows downwards.
  double plotBottom = height_ - bottom_ - MARKER_ROW_HEIGHT * static_cast<double>(markerRows_.size());
  double clamped = std::clamp(y, yLo_, yHi_);
  return plotBottom - (clamped - yLo_) / (yHi_ - yLo_) * (plotBottom - top_);
}

void Chart::Line(const std::vector<double>& xs, const std::vector<double>& ys, const std::string& colour,
                 const std::string& label, bool dots) {
  std::size_t n = std::min(xs.size(), ys.size());
  // Entered before the check for points, so a series without data still has its legend entry.
  if (!label.empty()) legend_.push_back({colour, label});
  if (n == 0) return;
  body_ += "<polyline fill=\"none\" stroke=\"" + colour + "\" stroke-width=\"2\" points=\"";
  for (std::size_t i = 0; i < n; ++i) body_ += Num(X(xs[i])) + "," + Num(Y(ys[i])) + " ";
  body_ += "\"/>\n";
  if (!dots) return;
  for (std::size_t i = 0; i < n; ++i) {
    body_ += "<circle cx=\"" + Num(X(xs[i])) + "\" cy=\"" + Num(Y(ys[i])) + "\" r=\"3\" fill=\"" + colour + "\"/>\n";
  }
}

void Chart::Band(const std::vector<double>& xs, const std::vector<double>& lows, const std::vector<double>& highs,
                 const std::string& colour) {
  std::size_t n = std::min({xs.size(), lows.size(), highs.size()});
  if (n == 0) return;
  body_ += "<polygon fill=\"" + colour + "\" fill-opacity=\"0.18\" stroke=\"none\" points=\"";
  for (std::size_t i = 0; i < n; ++i) body_ += Num(X(xs[i])) + "," + Num(Y(highs[i])) + " ";
  // Back along the lows from right to left, so the outline closes without crossing itself.
  for (std::size_t i = n; i-- > 0;) body_ += Num(X(xs[i])) + "," + Num(Y(lows[i])) + " ";
  body_ += "\"/>\n";
}

void Chart::Bars(const std::vector<double>& values, const std::string& colour, const std::string& label, int slot,
                 int slots) {
  if (!label.empty()) legend_.push_back({colour, label});
  slots = std::max(slots, 1);
  double step = X(1.0) - X(0.0);
  // The bars of a category share 80 % of its step, centred on it. With a step of 100 pixels and
  // two slots each gets 40: slot 0 starts 40 left of the centre, slot 1 at the centre. Drawing 92
  // % of that leaves a gap.
  double barWidth = step * 0.8 / slots;
  for (std::size_t i = 0; i < values.size(); ++i) {
    double x = X(static_cast<double>(i)) - step * 0.4 + barWidth * slot;
    double top = Y(values[i]);
    // Bars grow from zero, or from the lower edge if the range starts above it. A negative value
    // ends below the base, hence the min and fabs in the rectangle.
    double base = Y(std::max(yLo_, 0.0));
    body_ += "<rect x=\"" + Num(x) + "\" y=\"" + Num(std::min(top, base)) + "\" width=\"" + Num(barWidth * 0.92) +
             "\" height=\"" + Num(std::fabs(base - top)) + "\" fill=\"" + colour + "\"><title>" + Escape(label) +
             ": " + TickLabel(values[i], 0.01) + "</title></rect>\n";
  }
}

std::string Chart::Axes() const {
  std::string out;
  double plotBottom = Y(yLo_);
  double rowsBottom = plotBottom + MARKER_ROW_HEIGHT * static_cast<double>(markerRows_.size());
  std::vector<double> yTicks = NiceTicks(yLo_, yHi_, 5);
  // TickLabel needs the step for its decimals; a lone tick has none, so 1 stands in.
  double yStep = yTicks.size() > 1 ? yTicks[1] - yTicks[0] : 1.0;
  for (double t : yTicks) {
    out += "<line x1=\"" + Num(left_) + "\" x2=\"" + Num(width_ - right_) + "\" y1=\"" + Num(Y(t)) + "\" y2=\"" +
           Num(Y(t)) + "\" stroke=\"#e4e4e4\"/>\n";
    out += "<text x=\"" + Num(left_ - 6) + "\" y=\"" + Num(Y(t) + 4) + "\" text-anchor=\"end\">" +
           TickLabel(t, yStep) + "</text>\n";
  }
  if (!categories_.empty()) {
    for (std::size_t i = 0; i < categories_.size(); ++i) {
      out += "<text x=\"" + Num(X(static_cast<double>(i))) + "\" y=\"" + Num(rowsBottom + 16) +
             "\" text-anchor=\"middle\">" + Escape(categories_[i]) + "</text>\n";
    }
  } else {
    std::vector<double> xTicks = NiceTicks(xLo_, xHi_, 8);
    double xStep = xTicks.size() > 1 ? xTicks[1] - xTicks[0] : 1.0;
    for (double t : xTicks) {
      out += "<line x1=\"" + Num(X(t)) + "\" x2=\"" + Num(X(t)) + "\" y1=\"" + Num(plotBottom) + "\" y2=\"" +
             Num(plotBottom + 4) + "\" stroke=\"#555\"/>\n";
      out += "<text x=\"" + Num(X(t)) + "\" y=\"" + Num(rowsBottom + 16) + "\" text-anchor=\"middle\">" +
             TickLabel(t, xStep) + "</text>\n";
    }
  }
  out += "<line x1=\"" + Num(left_) + "\" x2=\"" + Num(width_ - right_) + "\" y1=\"" + Num(plotBottom) + "\" y2=\"" +
         Num(plotBottom) + "\" stroke=\"#555\"/>\n";
  out += "<line x1=\"" + Num(left_) + "\" x2=\"" + Num(left_) + "\" y1=\"" + Num(top_) + "\" y2=\"" +
         Num(plotBottom) + "\" stroke=\"#555\"/>\n";
  for (std::size_t r = 0; r < markerRows_.size(); ++r) {
    double y = plotBottom + MARKER_ROW_HEIGHT * (static_cast<double>(r) + 0.8);
    out += "<text x=\"" + Num(left_ - 6) + "\" y=\"" + Num(y) + "\" text-anchor=\"end\" font-size=\"9\">" +
           Escape(markerRows_[r]) + "</text>\n";
  }
  if (!xLabel_.empty()) {
    out += "<text x=\"" + Num((left_ + width_ - right_) / 2) + "\" y=\"" + Num(rowsBottom + 32) +
           "\" text-anchor=\"middle\">" + Escape(xLabel_) + "</text>\n";
  }
  if (!yLabel_.empty()) {
    double cy = (top_ + plotBottom) / 2;
    out += "<text transform=\"translate(14," + Num(cy) + ") rotate(-90)\" text-anchor=\"middle\">" +
           Escape(yLabel_) + "</text>\n";
  }
  if (!title_.empty()) {
    out += "<text x=\"" + Num(left_) + "\" y=\"18\" font-weight=\"bold\">" + Escape(title_) + "</text>\n";
  }
  return out;
}

std::string Chart::Legend() const {
  std::string out;
  // One column at a fixed 110 pixels from the right margin; label widths are not measured.
  double x = width_ - right_ - 110;
  for (std::size_t i = 0; i < legend_.size(); ++i) {
    double y = top_ + 4 + LEGEND_ROW_HEIGHT * static_cast<double>(i);
    out += "<rect x=\"" + Num(x) + "\" y=\"" + Num(y) + "\" width=\"12\" height=\"8\" fill=\"" + legend_[i].colour +
           "\"/>\n<text x=\"" + Num(x + 16) + "\" y=\"" + Num(y + 8) + "\">" + Escape(legend_[i].label) +
           "</text>\n";
  }
  return out;
}

std::string Chart::Svg() const {
  std::string out = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(width_) + "\" height=\"" +
                    std::to_string(height_) + "\" viewBox=\"0 0 " + std::to_string(width_) + " " +
                    std::to_string(height_) + "\" font-family=\"sans-serif\" font-size=\"11\">\n";
  // SVG paints in document order, so the grid lines have to come before the shapes to lie beneath
  // them.
  out += Axes();
  out += body_;
  double plotBottom = Y(yLo_);
  for (const Marker& m : markers_) {
    // X would place such a marker beyond the axis.
    if (m.x < xLo_ || m.x > xHi_) continue;
    // Each stroke starts 2 pixels into its 11 pixel row and is 8 long, which keeps neighbouring
    // rows apart.
    double y = plotBottom + MARKER_ROW_HEIGHT * m.row + 2;
    out += "<line x1=\"" + Num(X(m.x)) + "\" x2=\"" + Num(X(m.x)) + "\" y1=\"" + Num(y) + "\" y2=\"" +
           Num(y + MARKER_ROW_HEIGHT - 3) + "\" stroke=\"" + m.colour + "\" stroke-width=\"2\"><title>" +
           Escape(m.title) + "</title></line>\n";
  }
  out += Legend();
  out += "</svg>\n";
  return out;
}

}  // namespace plot
