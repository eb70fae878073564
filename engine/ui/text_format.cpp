/*
 * Expands numeric placeholders in one pass from left to right. FormatTextInto copies plain
 * characters, folds doubled braces and passes what stands between braces to Placeholder, which
 * writes the number into the caller's buffer. If Placeholder refuses, the opening brace is copied
 * like any other character and the scan goes on right after it.
 */
#include "engine/ui/text_format.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>

namespace engine {

namespace {

std::optional<int> ParseCount(std::string_view digits) {
  // At most two characters, so counts stay below 100; the check after parsing refuses leftovers,
  // as in "2x".
  if (digits.empty() || digits.size() > 2) return std::nullopt;
  int n = 0;
  auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
  if (ec != std::errc() || ptr != digits.data() + digits.size()) return std::nullopt;
  return n;
}

// One placeholder's text (in `buffer`), or nullopt when the placeholder is not one of ours.
std::optional<std::string_view> Placeholder(std::string_view inside, std::span<const double> args,
                                            char (&buffer)[64]) {
  std::size_t colon = inside.find(':');
  std::optional<int> index = ParseCount(inside.substr(0, colon));
  // A negative index becomes a huge size_t and is refused by the same test.
  if (!index || static_cast<std::size_t>(*index) >= args.size()) return std::nullopt;
  double v = args[static_cast<std::size_t>(*index)];
  if (colon == std::string_view::npos) {
    std::snprintf(buffer, sizeof buffer, "%g", v);
    return std::string_view(buffer);
  }
  std::string_view format = inside.substr(colon + 1);
  if (!format.empty() && (format[0] == 'D' || format[0] == 'd')) {
    std::optional<int> digits = ParseCount(format.substr(1));
    if (!digits) return std::nullopt;
    long long whole = std::llround(v);
    // The sign is written apart because the width would count it: "%03lld" of -5 gives -05, not
    // -005.
    std::snprintf(buffer, sizeof buffer, "%s%0*lld", whole < 0 ? "-" : "", *digits, whole < 0 ? -whole : whole);
    return std::string_view(buffer);
  }
  std::optional<int> decimals = ParseCount(format);
  if (!decimals) return std::nullopt;
  // Exact up to 10^22, far past the digits a double has.
  double scale = 1.0;
  for (int i = 0; i < *decimals; ++i) scale *= 10.0;
  // Rounded here because printf usually takes exact ties to the even digit: 2.5 with no decimals
  // becomes 3, where "%.0f" alone gives 2.
  double rounded = std::round(v * scale) / scale;
  if (rounded == 0.0) rounded = 0.0;  // no "-0"
  std::snprintf(buffer, sizeof buffer, "%.*f", *decimals, rounded);
  return std::string_view(buffer);
}

}  // namespace

std::string FormatText(std::string_view format, std::span<const double> args) {
  std::string out;
  out.reserve(format.size() + 16);
  FormatTextInto(out, format, args);
  return out;
}

void FormatTextInto(std::string& out, std::string_view format, std::span<const double> args) {
  out.clear();
  char buffer[64];
  for (std::size_t i = 0; i < format.size(); ++i) {
    char c = format[i];
    // Tested before placeholders, so "{{0}}" comes out as "{0}" and no argument is read.
    if ((c == '{' || c == '}') && i + 1 < format.size() && format[i + 1] == c) {
      out += c;
      ++i;
      continue;
    }
    if (c == '{') {
      std::size_t close = format.find('}', i);
      if (close != std::string_view::npos) {
        if (auto text = Placeholder(format.substr(i + 1, close - i - 1), args, buffer)) {
          out += *text;
          // The loop's own ++i then steps past the closing brace.
          i = close;
          continue;
        }
      }
    }
    out += c;
  }
}

}  // namespace engine
