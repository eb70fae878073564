/*
 * Rewrites a page's query as a desktop argument list and hands it to ParseOptions, so number
 * checks and mode conflicts are judged in one place. Only names in the two lists below get
 * through.
 */
#include "app/stylerun/page_options.h"

#include <array>
#include <vector>

namespace app {

namespace {

// Names stand here without their dashes and must match options that ParseOptions knows; VALUES
// holds those that take an argument.
constexpr std::array<std::string_view, 4> FLAGS = {"autoplay", "debug", "verbose", "replay-anyway"};
constexpr std::array<std::string_view, 4> VALUES = {"seed", "level", "levels", "replay"};

bool Among(std::string_view name, const auto& names) {
  for (std::string_view n : names) {
    if (n == name) return true;
  }
  return false;
}

}  // namespace

std::optional<Options> OptionsFromQuery(std::string_view query, std::string& error) {
  if (query.starts_with('?')) query.remove_prefix(1);
  std::vector<std::string> args = {"--data", PAGE_DATA_DIR};
  while (!query.empty()) {
    std::size_t end = query.find('&');
    std::string_view pair = query.substr(0, end);
    query = end == std::string_view::npos ? std::string_view() : query.substr(end + 1);
    // Stray separators, as in "a=1&&b=2" or a trailing "&", are skipped.
    if (pair.empty()) continue;
    std::size_t equals = pair.find('=');
    std::string_view name = pair.substr(0, equals);
    std::string_view value = equals == std::string_view::npos ? std::string_view() : pair.substr(equals + 1);
    if (Among(name, FLAGS)) {
      if (value == "1" || value == "true") {
        args.push_back("--" + std::string(name));
      } else if (value != "0" && value != "false") {
        error = "the page's \"" + std::string(name) + "\" is 1 or 0, not \"" + std::string(value) + "\"";
        return std::nullopt;
      }
    } else if (Among(name, VALUES)) {
      // Name and value become separate arguments, with no percent-decoding. An empty value is
      // still passed on, so "seed=" is refused by the number check instead of swallowing the next
      // option.
      args.push_back("--" + std::string(name));
      args.emplace_back(value);
    } else {
      error = "the page takes no \"" + std::string(name) + "\" (only autoplay, seed, level, levels, replay, replay-anyway, debug, verbose)";
      return std::nullopt;
    }
  }
  return ParseOptions(args, error);
}

}  // namespace app
