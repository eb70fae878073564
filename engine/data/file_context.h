// The load and save contexts of one data file: errors are collected with the file's name,
// asset references go through the database, object references are paths below the root of
// the template being read or written.
#pragma once

#include <string>
#include <vector>

#include "engine/data/data_error.h"
#include "engine/types/serial_context.h"

namespace engine {

class AssetDatabase;
class Transform;

class FileLoadContext final : public LoadContext {
 public:
  FileLoadContext(const AssetDatabase& db, std::string file, std::vector<DataError>& errors)
      : db_(db), file_(std::move(file)), errors_(errors) {}

  // The template root that object paths start from (none while reading a plain asset).
  void SetRoot(const Transform* root) { root_ = root; }

  void Error(std::string message) override;
  ObjectHandle ResolveAsset(std::string_view path, const TypeInfo& expected) override;
  ObjectHandle ResolveSceneObject(std::string_view path, const TypeInfo& expected) override;
  // The object at `path` below `base` (the template root by default; "." is the base
  // itself), reporting a missing one.
  Transform* FindObject(std::string_view path, const Transform* base = nullptr);

 private:
  const AssetDatabase& db_;
  std::string file_;
  std::vector<DataError>& errors_;
  const Transform* root_ = nullptr;
};

// Writes references relative to a root: object paths below it, asset paths as they are.
// Objects outside the root are written as null, or, with `markOutside`, as a text that
// equals no path (to compare two trees, where such a reference can never be the same).
class FileSaveContext final : public SaveContext {
 public:
  explicit FileSaveContext(const Transform* root, bool markOutside = false) : root_(root), markOutside_(markOutside) {}
  Json AssetPath(ObjectHandle handle) override;
  Json SceneObjectPath(ObjectHandle handle) override;

 private:
  const Transform* root_;
  bool markOutside_;
};

}  // namespace engine
