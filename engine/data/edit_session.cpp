/*
 * Copies a template into a private edit-mode scene, runs named operations and validation on that
 * copy, and turns the copy back into file text. Invoke, Validate and Text share the one root, so
 * edits add up until Save writes the sum. The database and the template are held by reference and
 * must outlive the session.
 */
#include "engine/data/edit_session.h"

#include "engine/data/asset_database.h"
#include "engine/data/data_source.h"
#include "engine/data/file_context.h"
#include "engine/data/template.h"
#include "engine/scene/scene.h"
#include "engine/types/type_registry.h"

namespace engine {

// The generator is seeded before the copy is made, so anything that draws from this scene's
// generator, during the copy or later, starts from the given seed. The template must be valid, as
// Instantiate requires.
EditSession::EditSession(AssetDatabase& db, Template& target, uint64_t seed)
    : db_(db), target_(target), scene_(std::make_unique<Scene>(SceneMode::Edit)) {
  scene_->Rng().Seed(seed);
  root_ = target.Instantiate(*scene_);
}

// Defined here, where Scene is a complete type: the header only declares it, and unique_ptr needs
// the full type to delete it.
EditSession::~EditSession() = default;

// Looks up object, component, operation and argument in turn, each only if the one before was
// found. The operation runs only when no problem was collected, so a failed call leaves the copy
// as it was.
std::vector<std::string> EditSession::Invoke(const std::string& objectPath, const std::string& component,
                                             const std::string& operation, const Json* argument) {
  std::vector<DataError> errors;
  FileLoadContext ctx(db_, "(command line)", errors);
  ctx.SetRoot(&root_->GetTransform());
  std::vector<std::string> problems;
  Transform* object = ctx.FindObject(objectPath);
  const TypeInfo* type = TypeRegistry::Find(component);
  Component* target = nullptr;
  // A missing object needs no message here: FindObject has already put one into errors, which is
  // merged into the problems below.
  if (object && !type) {
    std::string nearest = TypeRegistry::Nearest(component, [](const TypeInfo& t) { return t.kind == TypeKind::Component; });
    problems.push_back("unknown component type \"" + component + "\"" +
                       DidYouMean(nearest));
  } else if (object) {
    target = object->GetGameObject().GetComponent(*type);
    if (!target) problems.push_back("object \"" + objectPath + "\" has no " + component + " component");
  }
  const OperationInfo* op = nullptr;
  if (target) {
    for (const OperationInfo* candidate : type->FindOperations(operation)) {
      // Operations may share a name, one with an argument and one without; whether the caller
      // passed an argument picks between them.
      if ((candidate->argument != nullptr) == (argument != nullptr)) op = candidate;
    }
    if (!op) {
      problems.push_back(component + " has no operation \"" + operation + "\" taking " +
                         (argument ? "one argument" : "no argument"));
    }
  }
  OwnedValue value;
  if (op && op->argument) {
    value = OwnedValue(*op->argument);
    op->argument->Load(*argument, value.Data(), ctx);
  }
  for (const DataError& e : errors) problems.push_back(e.message);
  if (!problems.empty()) return problems;
  op->invoke(*target, op->argument ? value.Data() : nullptr);
  scene_->FlushDestroyed();
  return {};
}

void EditSession::Validate() {
  std::vector<Ref<Component>> all;
  std::vector<Transform*> stack{&root_->GetTransform()};
  while (!stack.empty()) {
    Transform* t = stack.back();
    stack.pop_back();
    // The whole tree is collected as Refs before any hook runs, since OnValidate may change the
    // lists being walked.
    for (const auto& c : t->GetGameObject().Components()) all.emplace_back(c.get());
    for (Transform* child : t->Children()) stack.push_back(child);
  }
  // Validation may rebuild models (destroying and creating objects): only those that were
  // there before it started are visited, and only while they live.
  for (const Ref<Component>& c : all) {
    if (c) c->OnValidate();
  }
  scene_->FlushDestroyed();
}

std::string EditSession::Text() const { return db_.SaveTemplateTree(target_, *root_); }

bool EditSession::Save() {
  DataSource* source = db_.Source();
  return source && source->Write(target_.Path() + ".json", Text());
}

}  // namespace engine
