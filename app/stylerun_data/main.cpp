// stylerun-data: the designers' tool for the game's data folder.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/stylerun_data/commands.h"
#include "engine/core/log.h"

namespace {

// Printed in three cases: to stderr when no command is given, to stdout when help is asked for,
// and after the error for an unknown command. It is passed as plain text or as a %s argument, not
// as a format string, so a percent sign in it would print as it stands. Several commands also
// print a short usage line of their own, so a changed option has to be edited in both places.
const char* USAGE =
    "usage: stylerun-data COMMAND [ARGS]\n"
    "\n"
    "The designers' tool for the game's data folder: one JSON file per asset, named by its\n"
    "path (styles/karate.json is the asset styles/karate).\n"
    "\n"
    "commands:\n"
    "  validate [DATA_DIR]   check every file of DATA_DIR (default: data). Prints one line per\n"
    "                        problem, FILE: JSON-PATH: what is wrong, and what was expected.\n"
    "                        Exit status 0 when clean, 1 when problems were found, 2 for bad\n"
    "                        arguments.\n"
    "\n"
    "  run DATA_DIR TEMPLATE OBJECT COMPONENT.OPERATION [ARGUMENT] [--seed N]\n"
    "                        run an authoring operation of a component inside a level or\n"
    "                        template and save the template back, e.g.\n"
    "                          stylerun-data run data levels/level-01 Track Track.AddStraightPiece\n"
    "                          stylerun-data run data levels/level-01 Enemies/Grid EnemyCreator.Create\n"
    "                        OBJECT is the object's path in the template (\".\" for its root);\n"
    "                        ARGUMENT is JSON (a bare word is a string). Afterwards every\n"
    "                        stylized object is validated as the editor would, so the saved\n"
    "                        level carries the models built for its styles. --seed fixes the\n"
    "                        random draws of scattering operations.\n"
    "\n"
    "  restyle DATA_DIR [TEMPLATE ...]\n"
    "                        validate every object of the templates (all by default) as the\n"
    "                        editor would, rebuilding models for changed styles, and save\n"
    "                        those that changed.\n"
    "\n"
    "  format DATA_DIR       rewrite every file in the one saved format (stable key order,\n"
    "                        two-space indent, no values that equal the defaults); refuses\n"
    "                        to write anything while a file has problems\n"
    "\n"
    "  types [TYPE ...]      list the types data files can name, or a type's fields and the\n"
    "                        operations bindings can call\n"
    "\n"
    "  preview DATA_DIR LEVEL OUT.png\n"
    "                        draw a level from above as a PNG: the track and its distance,\n"
    "                        drinks, obstacles, spikes, doors and enemies in their style's\n"
    "                        colour, challenges, the score section and the editor's aids,\n"
    "                        with a scale bar and a legend. LEVEL is a template\n"
    "                        (levels/level-03) or a number in levels/levelSet (1 is the\n"
    "                        first). A level with problems is drawn without the parts they\n"
    "                        name, which the legend lists (exit 1); no such level exits 2.\n"
    "\n"
    "  playtest DATA_DIR [--runs N] [--seed S] [--levels 1,3-5 ...] [--out DIR]\n"
    "           [--compare OLD/summary.json] [--workers N]\n"
    "                        play every level (or the ones given) N times (default 50) with\n"
    "                        the bot at each skill profile (sharp, casual, sloppy), one run\n"
    "                        per worker process (default: one per core), and write\n"
    "                        DIR/report.html and DIR/summary.json (DIR default: playtest).\n"
    "                        --compare marks what moved against an older summary. Exit\n"
    "                        status 1 when runs could not be played.\n"
    "\n"
    "  font-atlas DATA_DIR OUT.fontatlas [--sources DIR ...] [--latin1] [--font FILE]\n"
    "                        bake the glyph atlas of the font (default DejaVu Sans) for a\n"
    "                        build that does not ship the font file, as FontAtlas::LoadBaked\n"
    "                        reads it: only the characters of DATA_DIR's JSON strings, of the\n"
    "                        string literals of the C++ sources below each DIR, and of\n"
    "                        formatted numbers (--latin1: all of ASCII and Latin-1, as the\n"
    "                        desktop bakes). Prints the characters baked.\n"
    "\n"
    "  --help                show this text\n";

}  // namespace

// Picks the command by its first word and returns that command's result as the process exit code.
// A new command needs a declaration in commands.h, a line in the chain below and an entry in
// USAGE.
int main(int argc, char** argv) {
  // Skips argv[0], the program's name, so the first element is the command word.
  std::vector<std::string> args(argv + 1, argv + argc);
  // This check also guards the front() call below, which needs a non-empty list.
  if (args.empty()) {
    std::fputs(USAGE, stderr);
    return tool::EXIT_USAGE;
  }
  // Has to be a copy: erasing the first element shifts the others down, and a reference would then
  // name the next argument or nothing at all.
  const std::string command = args.front();
  // Commands count their arguments from zero without the command word: "format data" calls Format
  // with the one element "data".
  args.erase(args.begin());
  // Help is recognised only as the first word; "validate --help" goes on to Validate with "--help"
  // as its argument. Help that was asked for is a success and goes to stdout, so it can be piped.
  if (command == "--help" || command == "-h" || command == "help") {
    std::fputs(USAGE, stdout);
    return tool::EXIT_OK;
  }
  // Data problems are the output of the tool; engine chatter goes to stderr as warnings only.
  engine::Log::SetMinimumLevel(engine::LogLevel::Warning);
  // The comparisons are exact and case-sensitive, and a match returns straight away, so the order
  // of these lines does not matter. The log level is set above them so that it holds for whichever
  // command runs.
  if (command == "validate") return tool::Validate(args);
  if (command == "run") return tool::Run(args);
  if (command == "restyle") return tool::Restyle(args);
  if (command == "types") return tool::Types(args);
  if (command == "format") return tool::Format(args);
  if (command == "preview") return tool::Preview(args);
  if (command == "font-atlas") return tool::FontAtlasCommand(args);
  if (command == "playtest") return tool::Playtest(args);
  // Reached only when no name matched. The message comes first and the full usage after it, both
  // on stderr, which leaves stdout empty for a calling script.
  std::fprintf(stderr, "stylerun-data: unknown command \"%s\"\n\n%s", command.c_str(), USAGE);
  return tool::EXIT_USAGE;
}
