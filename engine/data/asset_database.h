// The asset database: every asset of a data folder, one JSON file each, by path. Loading
// checks everything and collects each problem as "FILE: JSON-PATH: message"; a broken file
// never stops the others from loading, and a broken template cannot be instantiated.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/data_error.h"
#include "engine/scene/asset.h"
#include "engine/types/json_fwd.h"

namespace engine {

class DataSource;
class FileLoadContext;
class GameObject;
class Scene;
class Template;
class TypeInfo;

// What a re-read did: the problems that refused it (none: it applied), and the assets it
// changed, the templates rebuilt because they include a changed one among them.
struct RereadResult {
  std::vector<DataError> errors;
  std::vector<Asset*> changed;
};

class AssetDatabase {
 public:
  AssetDatabase();
  ~AssetDatabase();
  AssetDatabase(const AssetDatabase&) = delete;
  AssetDatabase& operator=(const AssetDatabase&) = delete;

  // Loads every file of `source`, which must outlive the database (saving writes to it).
  // Returns every problem found, also kept in Errors().
  const std::vector<DataError>& Load(DataSource& source);
  const std::vector<DataError>& Errors() const { return errors_; }

  // Reads `files` of the source again into the assets loaded from them, so that every Ref
  // to an asset stays valid: a plain asset takes the file's fields in place, a template is
  // rebuilt, and so is every template that includes it (an instance copies the prototype).
  // A file new to the database is added. It applies whole or not at all: with any problem
  // (a file that no longer reads or parses, changes its asset's type or has an error, or a
  // template that breaks with it) every asset stays as it was. Errors() keeps the load's.
  RereadResult Reread(const std::vector<std::string>& files);

  Asset* Find(std::string_view path) const;
  template <class T>
  T* Find(std::string_view path) const {
    return dynamic_cast<T*>(Find(path));
  }
  // Every asset, in path order.
  std::vector<Asset*> All() const;
  // The known path nearest to `path` among assets of the expected type ("did you mean").
  std::string NearestPath(std::string_view path, const TypeInfo& expected) const;

  // The asset as file text in the one saved format.
  std::string Save(const Asset& asset) const;
  // The text of a template whose tree is `root` (an edited copy of the template, say).
  std::string SaveTemplateTree(const Template& target, const GameObject& root) const;
  DataSource* Source() const { return source_; }

  // A template by path, built if it is not yet: what a nested instance needs. Reports a
  // missing, broken or self-including template through `ctx` and returns nullptr.
  Template* Require(const std::string& path, FileLoadContext& ctx);

 private:
  struct Entry {
    std::string file;
    std::unique_ptr<Asset> asset;
    std::unique_ptr<Json> document;  // the file as read, until its asset is built
    bool built = false;
    std::set<std::string, std::less<>> includers;  // templates whose trees copy this one's
  };

  void Clear();
  void ReadFile(const std::string& file);
  // The file's document and its asset type, or nullptr with the problem in errors_.
  const TypeInfo* ParseFile(const std::string& file, Json& document);
  void Build(Entry& entry);

  std::unique_ptr<Scene> prototypes_;  // outlives the entries: templates destroy their roots in it
  std::map<std::string, Entry, std::less<>> entries_;
  std::vector<std::string> building_;
  std::vector<DataError> errors_;
  DataSource* source_ = nullptr;
};

}  // namespace engine
