// The numeric placeholders of text labels: "{i}" is argument i in shortest form, "{i:n}" is
// argument i with n decimal places (rounded half away from zero), "{i:Dn}" is argument i as
// a whole number of at least n digits ("{0:D3}" of 5 is 005, of -5 is -005). "{{" and "}}"
// stand for braces; a placeholder that names no argument is kept as written.
#pragma once

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace engine {

std::string FormatText(std::string_view format, std::span<const double> args);
// The same text written over `out`, in the storage it already has: a label or a line that
// changes in play keeps one string rather than a new one each time.
void FormatTextInto(std::string& out, std::string_view format, std::span<const double> args);
inline void FormatTextInto(std::string& out, std::string_view format, std::initializer_list<double> args) {
  FormatTextInto(out, format, std::span<const double>(args.begin(), args.size()));
}
inline std::string FormatText(std::string_view format, std::initializer_list<double> args) {
  return FormatText(format, std::span<const double>(args.begin(), args.size()));
}

}  // namespace engine
