/*
 * Prints what the type registry knows. Without arguments Types lists each registered type with its
 * kind; with names it looks each one up and has Describe print its base, fields and bindable
 * operations. Descriptions go to standard output and unknown names to standard error.
 */
#include <cstdio>

#include "app/stylerun_data/commands.h"
#include "engine/types/type_info.h"
#include "engine/types/type_registry.h"

namespace tool {

namespace {

const char* KindName(engine::TypeKind kind) {
  switch (kind) {
    case engine::TypeKind::Record: return "record";
    case engine::TypeKind::Object: return "object";
    case engine::TypeKind::GameObject: return "game object";
    case engine::TypeKind::Component: return "component";
    case engine::TypeKind::Asset: return "asset";
  }
  // Reached only by a value outside the listed kinds; a new kind needs its own case above.
  return "?";
}

void Describe(const engine::TypeInfo& type) {
  std::printf("%s (%s%s%s)\n", type.name.c_str(), KindName(type.kind), type.base ? ", from " : "",
              type.base ? type.base->name.c_str() : "");
  for (const engine::FieldInfo* field : type.AllFields()) {
    std::printf("  field %-28s %s%s\n", field->name.c_str(), field->type->Name().c_str(),
                (field->flags & engine::FIELD_HIDDEN) ? "  (hidden, stored)" : "");
  }
  for (const engine::OperationInfo* op : type.AllOperations()) {
    // Operations that cannot be bound are left out, whereas hidden fields are printed with a mark.
    if (!op->bindable) continue;
    std::printf("  operation %s(%s)\n", op->name.c_str(), op->argument ? op->argument->Name().c_str() : "");
  }
}

}  // namespace

int Types(const std::vector<std::string>& args) {
  if (args.empty()) {
    for (const engine::TypeInfo* type : engine::TypeRegistry::All()) {
      std::printf("%-40s %s\n", type->name.c_str(), KindName(type->kind));
    }
    return EXIT_OK;
  }
  int status = EXIT_OK;
  for (const std::string& name : args) {
    const engine::TypeInfo* type = engine::TypeRegistry::Find(name);
    if (!type) {
      std::string nearest = engine::TypeRegistry::Nearest(name);
      std::fprintf(stderr, "no type \"%s\"%s\n", name.c_str(), engine::DidYouMean(nearest).c_str());
      // An unknown name does not stop the loop: the remaining names are still described, and the
      // exit code reports the problem at the end.
      status = EXIT_PROBLEMS;
      continue;
    }
    Describe(*type);
  }
  return status;
}

}  // namespace tool
