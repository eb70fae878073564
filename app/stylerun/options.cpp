/*
 * Turns the argument list into an Options record in one pass, then refuses combinations of modes
 * that cannot run together. Two small lambdas inside the loop fetch an option's value and advance
 * the index past it, so the loop always resumes at the next option. The first problem ends parsing
 * with `error` filled in and no options returned. An option given twice keeps its last value,
 * since each occurrence simply assigns its field again.
 */
#include "app/stylerun/options.h"

#include <charconv>

namespace app {

namespace {

// True only when the whole text is one number that fits T. "12x" fails because parsing stops
// before the end, and "" and " 7" fail because no number starts there. A minus sign is refused for
// an unsigned T such as the seed. `out` may already be written when this returns false, as with
// "12x", so callers must not use it then.
template <class T>
bool Number(const std::string& text, T& out) {
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && ptr == text.data() + text.size();
}

}  // namespace

const char* Usage() {
  return "usage: stylerun [OPTIONS]\n"
         "\n"
         "Plays stylerun: drag with the mouse (or a finger) to steer; Escape quits.\n"
         "\n"
         "  --data DIR          the game's data folder (default: data/ next to the game or here)\n"
         "  --prefs FILE        the preferences file (default: $XDG_DATA_HOME/stylerun/preferences.json)\n"
         "  --seed S            the seed of every random draw (default 1)\n"
         "  --events FILE       the analytics event log (default: $XDG_DATA_HOME/stylerun/analytics.jsonl)\n"
         "  --collector URL     post analytics to http://HOST:PORT/PATH on this machine (default:\n"
         "                      $STYLERUN_COLLECTOR; see docs/analytics.md)\n"
         "  --verbose           log the engine's information lines too (default: warnings and errors)\n"
         "  --debug             show the frame rate, top left (F3 shows or hides it in a window)\n"
         "  --watch             reload the data folder's changes while playing (a window or --autoplay)\n"
         "  --headless          run without a window\n"
         "  --screenshot FILE   render offscreen and write the last frame as a PNG\n"
         "  --frames N          frames to play before the screenshot (default 180, at 60 per second)\n"
         "  --level K           start at level K (1 is the first)\n"
         "  --autoplay          a built-in bot plays and prints one line per level\n"
         "  --levels N          levels the bot plays (default: each level once)\n"
         "  --record FILE       write the run (the window's or the bot's) to a replay file\n"
         "  --replay FILE       play a replay back and check it (headless, or in a window to watch)\n"
         "  --replay-anyway     play a replay recorded on another build or data all the same\n"
         "  --help              show this text\n";
}

std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
  Options o;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next argument as it stands, even one that looks like an option: "--data --debug"
    // names a folder "--debug" and leaves debug off. The returned pointer refers into `args`, so
    // nothing is copied until the caller assigns it.
    auto value = [&](const char* what) -> const std::string* {
      if (i + 1 >= args.size()) {
        error = a + " needs " + what;
        return nullptr;
      }
      return &args[++i];
    };
    // Zero is refused here because 0 in `level` and `levels` means the option was not given. For
    // "--level 0" the number parses, but 0 < 1 makes it an error.
    auto positive = [&](int& out) {
      const std::string* v = value("a number");
      if (!v) return false;
      if (!Number(*v, out) || out < 1) {
        error = a + " needs a whole number of at least 1, not \"" + *v + "\"";
        return false;
      }
      return true;
    };
    if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--autoplay") {
      o.autoplay = true;
    } else if (a == "--verbose") {
      o.verbose = true;
    } else if (a == "--debug") {
      o.debug = true;
    } else if (a == "--watch") {
      o.watch = true;
    } else if (a == "--replay-anyway") {
      o.replayAnyway = true;
    } else if (a == "--record" || a == "--replay") {
      const std::string* v = value("a file");
      if (!v) return std::nullopt;
      (a == "--record" ? o.record : o.replay) = *v;
    } else if (a == "--events" || a == "--collector") {
      const std::string* v = value(a == "--events" ? "a path" : "an address");
      if (!v) return std::nullopt;
      (a == "--events" ? o.events : o.collector) = *v;
    } else if (a == "--data" || a == "--prefs" || a == "--screenshot") {
      const std::string* v = value("a path");
      if (!v) return std::nullopt;
      (a == "--data" ? o.dataDir : a == "--prefs" ? o.preferences : o.screenshot) = *v;
    } else if (a == "--frames") {
      if (!positive(o.frames)) return std::nullopt;
    } else if (a == "--level") {
      if (!positive(o.level)) return std::nullopt;
    } else if (a == "--levels") {
      if (!positive(o.levels)) return std::nullopt;
    } else if (a == "--seed") {
      // The seed does not go through `positive`: it is a 64-bit unsigned number, and 0 is a valid
      // seed.
      const std::string* v = value("a number");
      if (!v) return std::nullopt;
      if (!Number(*v, o.seed)) {
        error = "--seed needs a whole number, not \"" + *v + "\"";
        return std::nullopt;
      }
    } else {
      error = "unknown option \"" + a + "\"";
      return std::nullopt;
    }
  }
  // The combinations are checked after the loop, so the order of the options on the command line
  // makes no difference.
  if (o.headless && !o.autoplay && o.screenshot.empty() && o.replay.empty()) {
    error = "--headless needs --autoplay, --screenshot FILE or --replay FILE";
    return std::nullopt;
  }
  // --headless is left out of this test on purpose: a replay may run with or without a window.
  if (!o.replay.empty() && (o.autoplay || !o.record.empty() || !o.screenshot.empty())) {
    error = "--replay plays a recorded run: it goes without --autoplay, --record and --screenshot";
    return std::nullopt;
  }
  // --headless --autoplay --watch passes both this check and the one for --headless, so the bot
  // can reload data without a window.
  if (o.watch && (!o.screenshot.empty() || !o.replay.empty())) {
    error = "--watch reloads changes while the game is played: in a window or with --autoplay";
    return std::nullopt;
  }
  if (!o.record.empty() && !o.screenshot.empty()) {
    error = "--record records the window or the bot (--autoplay), not a screenshot";
    return std::nullopt;
  }
  return o;
}

}  // namespace app
