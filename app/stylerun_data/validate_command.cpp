/*
 * Checks a data folder, "data" unless one is given, and reports the result through the exit code.
 * Wrong arguments or a missing folder end with EXIT_USAGE before anything is loaded; problems
 * found in the data give EXIT_PROBLEMS.
 */
#include <cstdio>

#include "app/stylerun_data/commands.h"
#include "engine/data/asset_database.h"
#include "engine/data/data_source.h"
#include "game/levels/level_set_check.h"

namespace tool {

int Validate(const std::vector<std::string>& args) {
  if (args.size() > 1) {
    std::fprintf(stderr, "stylerun-data validate: expected at most one DATA_DIR, got %zu arguments\n", args.size());
    return EXIT_USAGE;
  }
  std::string dir = args.empty() ? "data" : args[0];
  if (!IsDirectory(dir)) {
    std::fprintf(stderr, "stylerun-data validate: \"%s\" is not a directory; give the data folder, e.g. data/\n",
                 dir.c_str());
    return EXIT_USAGE;
  }
  engine::DirectorySource source(dir);
  engine::AssetDatabase db;
  std::vector<engine::DataError> errors = db.Load(source);
  // What the game would refuse at its start is refused here too.
  for (engine::DataError& e : Verdane::LevelManager::CheckLevelSets(db)) errors.push_back(std::move(e));
  // Load errors and level set errors share one list by now, so the printout, the count and the
  // exit code cover both.
  PrintProblems(errors);
  std::fprintf(stderr, "checked %zu files in %s: %zu problem%s\n", source.List().size(), dir.c_str(), errors.size(),
               errors.size() == 1 ? "" : "s");
  return errors.empty() ? EXIT_OK : EXIT_PROBLEMS;
}

}  // namespace tool
