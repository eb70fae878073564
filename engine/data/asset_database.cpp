/*
 * Turns the files of a data source into assets in stages: parse them all, fill the plain assets,
 * build the templates, then let each asset finish itself. Building a template can call Require for
 * the ones nested in it, which builds those first and records who includes whom. A re-read follows
 * those records to find what else to rebuild, and either commits everything or puts the old state
 * back. The stages share errors_, and an empty errors_ is what lets a re-read commit.
 */
#include "engine/data/asset_database.h"

#include <algorithm>
#include <cassert>

#include "engine/data/data_source.h"
#include "engine/data/file_context.h"
#include "engine/data/json_text.h"
#include "engine/data/object_fields.h"
#include "engine/data/template.h"
#include "engine/data/template_reader.h"
#include "engine/data/template_writer.h"
#include "engine/scene/scene.h"
#include "engine/types/json.h"
#include "engine/types/type_registry.h"
#include "engine/types/value_types.h"

namespace engine {

AssetDatabase::AssetDatabase() : prototypes_(std::make_unique<Scene>(SceneMode::Edit)) {}

AssetDatabase::~AssetDatabase() { Clear(); }

// The entries go before the scene is cleared, because templates destroy their roots in it.
void AssetDatabase::Clear() {
  entries_.clear();
  prototypes_->Clear();
  errors_.clear();
  building_.clear();
}

const std::vector<DataError>& AssetDatabase::Load(DataSource& source) {
  Clear();
  source_ = &source;
  // Every file gets its entry before any field is filled, so a reference can point to a file that
  // is read later.
  for (const std::string& file : source.List()) ReadFile(file);
  // Plain assets first: templates refer to them, and they only refer to each other by path.
  for (auto& [path, entry] : entries_) {
    if (dynamic_cast<Template*>(entry.asset.get())) continue;
    FileLoadContext ctx(*this, entry.file, errors_);
    LoadObjectFields(*entry.asset, *entry.document, {"type"}, ctx);
    entry.built = true;
  }
  // Build returns at once for plain assets and for templates that an earlier one already had built
  // through Require.
  for (auto& [path, entry] : entries_) Build(entry);
  for (auto& [path, entry] : entries_) {
    entry.document.reset();  // no longer needed once built
    std::string problem = entry.asset->OnLoaded(source);
    if (!problem.empty()) errors_.push_back({entry.file, "/", problem});
  }
  return errors_;
}

void AssetDatabase::ReadFile(const std::string& file) {
  Json document;
  const TypeInfo* type = ParseFile(file, document);
  // A file that fails gets no entry, so a lookup of its path finds nothing; ParseFile has already
  // recorded why.
  if (!type) return;
  std::unique_ptr<Asset> asset(static_cast<Asset*>(type->create()));
  std::string path = AssetPathOf(file);
  asset->SetPath(path);
  Entry& entry = entries_[path];
  entry.file = file;
  entry.asset = std::move(asset);
  entry.document = std::make_unique<Json>(std::move(document));
}

// Checks in turn that the file reads, is not too large, parses, and names an asset type that can
// be created. The first failure is recorded and ends the check; `document` is written only on
// success.
const TypeInfo* AssetDatabase::ParseFile(const std::string& file, Json& document) {
  std::optional<std::string> text = source_->Read(file);
  if (text && text->size() > MAX_DATA_FILE_BYTES) {
    errors_.push_back({file, "/", "the file has " + std::to_string(text->size()) + " bytes; a data file may have " +
                                      std::to_string(MAX_DATA_FILE_BYTES) + " (16 MB) at most"});
    return nullptr;
  }
  if (!text) {
    std::string problem = source_->ReadProblem(file);
    errors_.push_back({file, "/", problem.empty() ? "cannot read the file" : problem});
    return nullptr;
  }
  ParseFailure failure;
  std::optional<Json> parsed = ParseJson(*text, failure);
  if (!parsed) {
    errors_.push_back({file, "/",
                       "malformed JSON at line " + std::to_string(failure.line) + ", column " +
                           std::to_string(failure.column) + ": " + failure.message});
    return nullptr;
  }
  if (!parsed->is_object() || !parsed->contains("type") || !(*parsed)["type"].is_string()) {
    errors_.push_back({file, "/type", "expected an object with the asset's \"type\", such as {\"type\": \"EventChannel\"}"});
    return nullptr;
  }
  const std::string& typeName = (*parsed)["type"].get_ref<const std::string&>();
  const TypeInfo* type = TypeRegistry::Find(typeName);
  // One filter serves both the check and the suggestion, so a suggested name is always a type that
  // would be accepted.
  auto isAsset = [](const TypeInfo& t) { return t.kind == TypeKind::Asset && !t.IsAbstract(); };
  if (!type || !isAsset(*type)) {
    std::string nearest = TypeRegistry::Nearest(typeName, isAsset);
    errors_.push_back({file, "/type", "unknown asset type \"" + typeName + "\"" +
                                          DidYouMean(nearest)});
    return nullptr;
  }
  // typeName refers into the parsed document, so the move must come after its last use.
  document = std::move(*parsed);
  return type;
}

// Works in three steps: read the files and sort them into plain, new and template changes; build
// everything while keeping what is needed to go back; then commit or undo, depending on errors_.
RereadResult AssetDatabase::Reread(const std::vector<std::string>& files) {
  RereadResult result;
  // Before the first Load there is no source to read from, and the result is empty.
  if (!source_) return result;
  // The passes below report into errors_; a re-read keeps its problems apart from the load's.
  std::vector<DataError> loadErrors;
  std::swap(loadErrors, errors_);

  // Plain assets are read into fresh objects first and copied over only once all is well.
  struct PlainChange {
    Asset* asset;
    std::unique_ptr<Asset> fresh;
  };
  // What a template had before its rebuild, kept so that a failure can restore it.
  struct Previous {
    Template* target;
    Ref<GameObject> root;
    Ref<Template> rootBase;
    std::vector<DataError> errors;
  };
  std::vector<PlainChange> plain;
  std::vector<std::string> added;
  std::map<std::string, Json, std::less<>> templateDocuments;
  std::set<std::string> seen;
  std::vector<std::string> listed;
  for (const std::string& file : files) {
    if (!seen.insert(file).second) continue;
    std::string path = AssetPathOf(file);
    auto it = entries_.find(path);
    if (it == entries_.end()) {
      // A file that came and went between loads leaves nothing to re-read.
      if (listed.empty()) listed = source_->List();
      // The binary search relies on the source listing its files in sorted order.
      if (!std::binary_search(listed.begin(), listed.end(), file)) continue;
    }
    Json document;
    const TypeInfo* type = ParseFile(file, document);
    // The loop goes on after a problem so that one re-read reports them all; the error left in
    // errors_ prevents the commit.
    if (!type) continue;
    if (it == entries_.end()) {
      Entry& entry = entries_[path];
      entry.file = file;
      entry.asset.reset(static_cast<Asset*>(type->create()));
      entry.asset->SetPath(path);
      entry.document = std::make_unique<Json>(std::move(document));
      // A new plain asset counts as built, which makes Build skip it and marks it for the loop
      // that fills the added ones.
      entry.built = dynamic_cast<Template*>(entry.asset.get()) == nullptr;
      added.push_back(path);
      continue;
    }
    Entry& entry = it->second;
    if (&entry.asset->Type() != type) {
      errors_.push_back({file, "/type", "the asset was a \"" + entry.asset->Type().name + "\" and is now a \"" +
                                            type->name + "\"; another type is read at the next start"});
      continue;
    }
    if (dynamic_cast<Template*>(entry.asset.get())) {
      templateDocuments[path] = std::move(document);
      continue;
    }
    std::unique_ptr<Asset> fresh(static_cast<Asset*>(type->create()));
    fresh->SetPath(path);
    entry.document = std::make_unique<Json>(std::move(document));
    plain.push_back({entry.asset.get(), std::move(fresh)});
  }
  // After every new asset is in, so that changed and new files may refer to new ones.
  for (PlainChange& change : plain) {
    Entry& entry = entries_.find(change.asset->Path())->second;
    FileLoadContext ctx(*this, entry.file, errors_);
    LoadObjectFields(*change.fresh, *entry.document, {"type"}, ctx);
    entry.document.reset();
    std::string problem = change.fresh->OnLoaded(*source_);
    if (!problem.empty()) errors_.push_back({entry.file, "/", problem});
  }
  // New plain assets are filled in place, without a fresh copy: undoing them only means erasing
  // their entries.
  for (const std::string& path : added) {
    Entry& entry = entries_.find(path)->second;
    if (!entry.built) continue;
    FileLoadContext ctx(*this, entry.file, errors_);
    LoadObjectFields(*entry.asset, *entry.document, {"type"}, ctx);
    entry.document.reset();
    std::string problem = entry.asset->OnLoaded(*source_);
    if (!problem.empty()) errors_.push_back({entry.file, "/", problem});
  }

  // Every template that copies a changed one is rebuilt from its own file, as it is now.
  std::vector<std::string> rebuilt;
  // Walks from the changed templates to all that include them, directly or not: if B includes A
  // and C includes B, a change to A rebuilds all three. The set keeps a template reached by two
  // ways from being listed twice. A recorded includer may have been erased by an earlier failed
  // re-read, so a path without an entry is passed over.
  std::set<std::string> affected;
  std::vector<std::string> pending;
  for (const auto& [path, document] : templateDocuments) pending.push_back(path);
  while (!pending.empty()) {
    std::string path = std::move(pending.back());
    pending.pop_back();
    auto it = entries_.find(path);
    if (it == entries_.end() || !affected.insert(path).second) continue;
    rebuilt.push_back(path);
    for (const std::string& includer : it->second.includers) pending.push_back(includer);
  }
  std::vector<Previous> previous;
  for (const std::string& path : rebuilt) {
    Entry& entry = entries_.find(path)->second;
    auto* target = static_cast<Template*>(entry.asset.get());
    previous.push_back({target, target->root_, target->rootBase_, target->errors_});
    auto document = templateDocuments.find(path);
    if (document != templateDocuments.end()) {
      entry.document = std::make_unique<Json>(std::move(document->second));
    } else {
      // This template's own file is not among the changed ones, and its document was dropped after
      // the last build, so it is read again.
      entry.document = std::make_unique<Json>();
      if (!ParseFile(entry.file, *entry.document)) continue;
    }
    // Cleared for the whole group before any Build runs, so that a Require from one of them
    // rebuilds a nested one instead of returning its old tree.
    entry.built = false;
  }
  // The changed templates first: while one of them is broken, what copies it would only
  // repeat that, so it is left as it was.
  for (const auto& [path, document] : templateDocuments) Build(entries_.find(path)->second);
  for (const std::string& path : added) Build(entries_.find(path)->second);
  if (errors_.empty()) {
    for (const std::string& path : rebuilt) Build(entries_.find(path)->second);
  }
  for (const std::string& path : rebuilt) entries_.find(path)->second.document.reset();
  for (const std::string& path : added) entries_.find(path)->second.document.reset();

  if (errors_.empty()) {
    for (PlainChange& change : plain) {
      // The fields are copied into the existing object instead of replacing it, so pointers to the
      // asset stay valid.
      for (const FieldInfo* field : change.asset->Type().AllFields()) {
        field->type->Copy(field->Address(static_cast<const Object*>(change.fresh.get())),
                          field->Address(static_cast<Object*>(change.asset)));
      }
      // Derived state (a sound's samples) follows the new fields; the fresh copy said it reads.
      change.asset->OnLoaded(*source_);
      result.changed.push_back(change.asset);
    }
    for (Previous& before : previous) {
      // The old tree is destroyed only here, once nothing can fail any more and the undo branch no
      // longer needs it.
      if (GameObject* root = before.root.Get()) prototypes_->DestroyImmediate(*root);
      result.changed.push_back(before.target);
    }
    for (const std::string& path : added) result.changed.push_back(entries_.find(path)->second.asset.get());
  } else {
    for (Previous& before : previous) {
      GameObject* built = before.target->Root();
      // A template that Build never reached still has its old root, which must survive; only a
      // newly built tree is destroyed.
      if (built && built != before.root.Get()) prototypes_->DestroyImmediate(*built);
      before.target->SetBuilt(before.root.Get(), before.rootBase.Get(), std::move(before.errors));
      // The document is gone by now, so the entry must count as built or the next Build would fail
      // its assertion.
      entries_.find(before.target->Path())->second.built = true;
    }
    for (const std::string& path : added) entries_.erase(path);
  }
  // After this swap errors_ holds the load's problems again, and loadErrors those of this re-read.
  std::swap(loadErrors, errors_);
  result.errors = std::move(loadErrors);
  return result;
}

// Keeps the template's path on building_ while the reader works, which tells Require who is
// asking. The entry counts as built even if the reader found errors, so a broken template is not
// tried again for each includer; IsValid tells the two apart.
void AssetDatabase::Build(Entry& entry) {
  if (entry.built) return;
  auto* target = dynamic_cast<Template*>(entry.asset.get());
  if (!target) return;
  building_.push_back(target->Path());
  assert(entry.document && "an unbuilt template keeps its document until it is built");
  TemplateReader(*this, *prototypes_).Build(*target, *entry.document, entry.file, errors_);
  building_.pop_back();
  entry.built = true;
}

Template* AssetDatabase::Require(const std::string& path, FileLoadContext& ctx) {
  auto it = entries_.find(path);
  auto* target = it == entries_.end() ? nullptr : dynamic_cast<Template*>(it->second.asset.get());
  if (!target) {
    ctx.ResolveAsset(path, TypeOf<Template>());  // reports the missing or mistyped asset
    return nullptr;
  }
  Entry& entry = it->second;
  // Recorded before the checks below, so that an includer that fails because of this template is
  // still rebuilt when this one changes.
  if (!building_.empty()) entry.includers.insert(building_.back());
  // Templates being built, outermost first: meeting one of them again is a cycle.
  auto from = std::find(building_.begin(), building_.end(), path);
  if (from != building_.end()) {
    std::string chain;
    // If a includes b and b includes a, the message shows "a -> b -> a".
    for (auto step = from; step != building_.end(); ++step) chain += *step + " -> ";
    ctx.Error("template \"" + path + "\" includes itself (" + chain + path + ")");
    return nullptr;
  }
  Build(entry);
  if (!target->IsValid()) {
    ctx.Error("template \"" + path + "\" has errors of its own (see " + entry.file + ")");
    return nullptr;
  }
  return target;
}

Asset* AssetDatabase::Find(std::string_view path) const {
  auto it = entries_.find(path);
  return it == entries_.end() ? nullptr : it->second.asset.get();
}

// The database keeps ownership; the pointers end with the next Load, which clears the entries.
std::vector<Asset*> AssetDatabase::All() const {
  std::vector<Asset*> out;
  for (const auto& [path, entry] : entries_) out.push_back(entry.asset.get());
  return out;
}

// Only assets of the expected type are candidates, so the suggestion is never one that would be
// refused for its type.
std::string AssetDatabase::NearestPath(std::string_view path, const TypeInfo& expected) const {
  std::vector<std::string> candidates;
  for (const auto& [known, entry] : entries_) {
    if (entry.asset->Type().IsA(expected)) candidates.push_back(known);
  }
  return NearestOf(path, candidates);
}

// Only returns the text and writes no file. A template without a root gives an empty string, which
// a caller must not take for file content.
std::string AssetDatabase::Save(const Asset& asset) const {
  if (auto* t = dynamic_cast<const Template*>(&asset)) {
    if (!t->Root()) return {};
    return SaveTemplateTree(*t, *t->Root());
  }
  Json out = Json::object();
  out["type"] = asset.Type().name;
  FileSaveContext ctx(nullptr);
  SaveObjectFields(asset, ctx, out);
  return WriteJson(out);
}

// The tree comes from `root` but the base from `target`, so both must belong to the same template.
std::string AssetDatabase::SaveTemplateTree(const Template& target, const GameObject& root) const {
  Json out = Json::object();
  out["type"] = "Template";
  out["root"] = TemplateWriter().Root(root, target.RootBase());
  return WriteJson(out);
}

}  // namespace engine
