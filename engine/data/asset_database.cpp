#include "engine/data/asset_database.h"

#include <algorithm>

#include "engine/data/data_source.h"
#include "engine/data/file_context.h"
#include "engine/data/json_text.h"
#include "engine/data/object_fields.h"
#include "engine/data/template.h"
#include "engine/data/template_reader.h"
#include "engine/data/template_writer.h"
#include "engine/data/type_registry.h"
#include "engine/data/value_types.h"
#include "engine/scene/scene.h"

namespace engine {

AssetDatabase::AssetDatabase() : prototypes_(std::make_unique<Scene>(SceneMode::Edit)) {}

AssetDatabase::~AssetDatabase() { Clear(); }

void AssetDatabase::Clear() {
  entries_.clear();
  prototypes_->Clear();
  errors_.clear();
  building_.clear();
}

const std::vector<DataError>& AssetDatabase::Load(DataSource& source) {
  Clear();
  source_ = &source;
  for (const std::string& file : source.List()) ReadFile(file);
  // Plain assets first: templates refer to them, and they only refer to each other by path.
  for (auto& [path, entry] : entries_) {
    if (dynamic_cast<Template*>(entry.asset.get())) continue;
    FileLoadContext ctx(*this, entry.file, errors_);
    LoadObjectFields(*entry.asset, entry.document, {"type"}, ctx);
    entry.built = true;
  }
  for (auto& [path, entry] : entries_) Build(entry);
  for (auto& [path, entry] : entries_) {
    entry.document = Json();  // no longer needed once built
    std::string problem = entry.asset->OnLoaded(source);
    if (!problem.empty()) errors_.push_back({entry.file, "/", problem});
  }
  return errors_;
}

void AssetDatabase::ReadFile(const std::string& file) {
  std::optional<std::string> text = source_->Read(file);
  if (text && text->size() > MAX_DATA_FILE_BYTES) {
    errors_.push_back({file, "/", "the file has " + std::to_string(text->size()) + " bytes; a data file may have " +
                                      std::to_string(MAX_DATA_FILE_BYTES) + " (16 MB) at most"});
    return;
  }
  if (!text) {
    std::string problem = source_->ReadProblem(file);
    errors_.push_back({file, "/", problem.empty() ? "cannot read the file" : problem});
    return;
  }
  ParseFailure failure;
  std::optional<Json> document = ParseJson(*text, failure);
  if (!document) {
    errors_.push_back({file, "/",
                       "malformed JSON at line " + std::to_string(failure.line) + ", column " +
                           std::to_string(failure.column) + ": " + failure.message});
    return;
  }
  if (!document->is_object() || !document->contains("type") || !(*document)["type"].is_string()) {
    errors_.push_back({file, "/type", "expected an object with the asset's \"type\", such as {\"type\": \"EventChannel\"}"});
    return;
  }
  const std::string& typeName = (*document)["type"].get_ref<const std::string&>();
  const TypeInfo* type = TypeRegistry::Find(typeName);
  auto isAsset = [](const TypeInfo& t) { return t.kind == TypeKind::Asset && !t.IsAbstract(); };
  if (!type || !isAsset(*type)) {
    std::string nearest = TypeRegistry::Nearest(typeName, isAsset);
    errors_.push_back({file, "/type", "unknown asset type \"" + typeName + "\"" +
                                          DidYouMean(nearest)});
    return;
  }
  std::unique_ptr<Asset> asset(static_cast<Asset*>(type->create()));
  std::string path = AssetPathOf(file);
  asset->SetPath(path);
  Entry& entry = entries_[path];
  entry.file = file;
  entry.asset = std::move(asset);
  entry.document = std::move(*document);
}

void AssetDatabase::Build(Entry& entry) {
  if (entry.built) return;
  auto* target = dynamic_cast<Template*>(entry.asset.get());
  if (!target) return;
  building_.push_back(target->Path());
  TemplateReader(*this, *prototypes_).Build(*target, entry.document, entry.file, errors_);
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
  // Templates being built, outermost first: meeting one of them again is a cycle.
  auto from = std::find(building_.begin(), building_.end(), path);
  if (from != building_.end()) {
    std::string chain;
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

std::vector<Asset*> AssetDatabase::All() const {
  std::vector<Asset*> out;
  for (const auto& [path, entry] : entries_) out.push_back(entry.asset.get());
  return out;
}

std::string AssetDatabase::NearestPath(std::string_view path, const TypeInfo& expected) const {
  std::vector<std::string> candidates;
  for (const auto& [known, entry] : entries_) {
    if (entry.asset->Type().IsA(expected)) candidates.push_back(known);
  }
  return NearestOf(path, candidates);
}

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

std::string AssetDatabase::SaveTemplateTree(const Template& target, const GameObject& root) const {
  Json out = Json::object();
  out["type"] = "Template";
  out["root"] = TemplateWriter().Root(root, target.RootBase());
  return WriteJson(out);
}

}  // namespace engine
