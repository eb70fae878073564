// The game's options on a web page, from its address's query ("?autoplay=1&seed=7"): the
// desktop's options of the same names, read by the same parser. Flags (autoplay, debug,
// verbose, replay-anyway) are on for "1" or "true"; seed, level and levels take a number,
// replay a file of the page's ("?replay=/replays/run.srr"). The web program reads its data
// from the page's /data folder.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "app/stylerun/options.h"

namespace app {

constexpr const char* PAGE_DATA_DIR = "/data";

// Null, with the reason in `error`, for a name the page does not take or a value the option
// refuses. `query` may start with "?".
std::optional<Options> OptionsFromQuery(std::string_view query, std::string& error);

}  // namespace app
