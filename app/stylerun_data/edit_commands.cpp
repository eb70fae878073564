/*
 * Edits templates of a data folder from the command line: one command runs a named component
 * operation on an object, the other revalidates templates and keeps what that changed. Both load
 * the whole folder into an asset database, open an EditSession on a template found there, validate
 * and then save. The database has to outlive the session, since the template comes from it.
 * Validation comes before saving so that the written file holds its results.
 */
#include <cstdio>
#include <cstdlib>

#include "app/stylerun_data/commands.h"
#include "engine/data/asset_database.h"
#include "engine/data/data_source.h"
#include "engine/data/edit_session.h"
#include "engine/data/json_text.h"
#include "engine/data/template.h"
#include "engine/scene/game_object.h"
#include "engine/types/json.h"

namespace tool {

namespace {

// Loads DATA_DIR and refuses to edit when the template to edit is broken or missing.
engine::Template* OpenTemplate(engine::AssetDatabase& db, engine::DirectorySource& source, const std::string& path) {
  // The errors of the load are not looked at here: a broken file elsewhere in the folder does not
  // stop the edit, but problems of the template itself do.
  db.Load(source);
  auto* target = db.Find<engine::Template>(path);
  if (!target) {
    std::fprintf(stderr, "no template \"%s\" in %s\n", path.c_str(), source.Root().c_str());
    return nullptr;
  }
  if (!target->IsValid()) {
    PrintProblems(target->Errors());
    std::fprintf(stderr, "%s has problems; fix them before editing it\n", path.c_str());
    return nullptr;
  }
  return target;
}

}  // namespace

int Run(const std::vector<std::string>& argsIn) {
  std::vector<std::string> args;
  uint64_t seed = 1;
  for (std::size_t i = 0; i < argsIn.size(); ++i) {
    // The seed and its number may stand anywhere on the line; they are taken out first so that the
    // remaining arguments can be told apart by position.
    if (argsIn[i] == "--seed" && i + 1 < argsIn.size()) {
      seed = std::strtoull(argsIn[++i].c_str(), nullptr, 10);
    } else {
      args.push_back(argsIn[i]);
    }
  }
  if (args.size() < 4 || args.size() > 5) {
    std::fprintf(stderr, "usage: stylerun-data run DATA_DIR TEMPLATE OBJECT COMPONENT.OPERATION [ARGUMENT] [--seed N]\n");
    return EXIT_USAGE;
  }
  const std::string& dir = args[0];
  std::size_t dot = args[3].find('.');
  if (!IsDirectory(dir) || dot == std::string::npos) {
    std::fprintf(stderr, "stylerun-data run: give a data folder and an operation as Component.Operation\n");
    return EXIT_USAGE;
  }
  engine::Json argument;
  if (args.size() == 5) {
    engine::ParseFailure failure;
    auto parsed = engine::ParseJson(args[4], failure);
    // A bare word is taken as a string, so names need no extra quotes on the command line.
    argument = parsed ? *parsed : engine::Json(args[4]);
  }
  engine::DirectorySource source(dir);
  engine::AssetDatabase db;
  engine::Template* target = OpenTemplate(db, source, args[1]);
  if (!target) return EXIT_PROBLEMS;
  engine::EditSession session(db, *target, seed);
  // The first dot splits the name: "Track.AddStraightPiece" gives component "Track" and operation
  // "AddStraightPiece". A missing argument goes in as a null pointer, which keeps it distinct from
  // an argument that is the JSON value null.
  auto problems = session.Invoke(args[2], args[3].substr(0, dot), args[3].substr(dot + 1),
                                 args.size() == 5 ? &argument : nullptr);
  for (const std::string& p : problems) std::fprintf(stderr, "%s: %s\n", args[1].c_str(), p.c_str());
  // Returns ahead of Save, so a failed operation is not written to the template's file.
  if (!problems.empty()) return EXIT_PROBLEMS;
  session.Validate();
  if (!session.Save()) {
    std::fprintf(stderr, "cannot write %s.json\n", args[1].c_str());
    return EXIT_PROBLEMS;
  }
  std::fprintf(stderr, "%s: ran %s on %s and saved\n", args[1].c_str(), args[3].c_str(), args[2].c_str());
  return EXIT_OK;
}

int Restyle(const std::vector<std::string>& args) {
  if (args.empty()) {
    std::fprintf(stderr, "usage: stylerun-data restyle DATA_DIR [TEMPLATE ...]\n");
    return EXIT_USAGE;
  }
  if (!IsDirectory(args[0])) {
    std::fprintf(stderr, "stylerun-data restyle: \"%s\" is not a directory\n", args[0].c_str());
    return EXIT_USAGE;
  }
  engine::DirectorySource source(args[0]);
  engine::AssetDatabase db;
  db.Load(source);
  std::vector<engine::Template*> targets;
  if (args.size() > 1) {
    for (std::size_t i = 1; i < args.size(); ++i) {
      // Every name is looked up before the first edit, so a mistyped one ends the command with no
      // template saved.
      engine::Template* t = db.Find<engine::Template>(args[i]);
      if (!t) {
        std::fprintf(stderr, "no template \"%s\"\n", args[i].c_str());
        return EXIT_PROBLEMS;
      }
      targets.push_back(t);
    }
  } else {
    for (engine::Asset* asset : db.All()) {
      if (auto* t = dynamic_cast<engine::Template*>(asset)) targets.push_back(t);
    }
  }
  // One failing template does not stop the others; the status carries the failure to the end.
  int status = EXIT_OK;
  for (engine::Template* t : targets) {
    if (!t->IsValid()) {
      PrintProblems(t->Errors());
      status = EXIT_PROBLEMS;
      continue;
    }
    engine::EditSession session(db, *t);
    std::string before = session.Text();
    session.Validate();
    // Comparing the text around Validate leaves files alone when validation changed nothing.
    if (session.Text() == before) continue;
    if (!session.Save()) {
      std::fprintf(stderr, "cannot write %s.json\n", t->Path().c_str());
      status = EXIT_PROBLEMS;
      continue;
    }
    std::fprintf(stderr, "%s: restyled and saved\n", t->Path().c_str());
  }
  return status;
}

}  // namespace tool
