/*
 * Rewrites the assets of a data folder in the form the database saves them, after a load without
 * errors. Each asset is turned back into text and compared with its file, so files already in that
 * form are not touched.
 */
#include <cstdio>

#include "app/stylerun_data/commands.h"
#include "engine/data/asset_database.h"
#include "engine/data/data_source.h"

namespace tool {

int Format(const std::vector<std::string>& args) {
  if (args.size() != 1) {
    std::fprintf(stderr, "usage: stylerun-data format DATA_DIR\n");
    return EXIT_USAGE;
  }
  if (!IsDirectory(args[0])) {
    std::fprintf(stderr, "stylerun-data format: \"%s\" is not a directory\n", args[0].c_str());
    return EXIT_USAGE;
  }
  engine::DirectorySource source(args[0]);
  engine::AssetDatabase db;
  const auto& errors = db.Load(source);
  if (!errors.empty()) {
    // Saving a file that did not load would lose what could not be read.
    PrintProblems(errors);
    std::fprintf(stderr, "stylerun-data format: fix the problems first; nothing was written\n");
    return EXIT_PROBLEMS;
  }
  int rewritten = 0;
  for (engine::Asset* asset : db.All()) {
    std::string file = asset->Path() + ".json";
    std::string text = db.Save(*asset);
    if (source.Read(file) == text) continue;
    // A failed write ends the command at once; files rewritten before it stay rewritten.
    if (!source.Write(file, text)) {
      std::fprintf(stderr, "cannot write %s\n", file.c_str());
      return EXIT_PROBLEMS;
    }
    ++rewritten;
  }
  std::fprintf(stderr, "formatted %d of %zu files\n", rewritten, db.All().size());
  return EXIT_OK;
}

}  // namespace tool
