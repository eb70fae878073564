// The asset database: every asset of a data folder, one JSON file each, by path. Loading
// checks everything and collects each problem as "FILE: JSON-PATH: message"; a broken file
// never stops the others from loading, and a broken template cannot be instantiated.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/asset.h"
#include "engine/data/data_error.h"
#include "engine/data/json.h"

namespace engine {

class DataSource;
class FileLoadContext;
class GameObject;
class Scene;
class Template;
class TypeInfo;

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
    Json document;
    bool built = false;
  };

  void Clear();
  void ReadFile(const std::string& file);
  void Build(Entry& entry);

  std::unique_ptr<Scene> prototypes_;  // outlives the entries: templates destroy their roots in it
  std::map<std::string, Entry, std::less<>> entries_;
  std::vector<std::string> building_;
  std::vector<DataError> errors_;
  DataSource* source_ = nullptr;
};

}  // namespace engine
