// What a value needs from its surroundings while it is read from or written to JSON:
// where it sits in the file (for errors), and how references become paths and back.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/types/json_fwd.h"
#include "engine/types/object_handle.h"

namespace engine {

class TypeInfo;

class LoadContext {
 public:
  virtual ~LoadContext() = default;

  // Reports a problem at the current JSON path.
  virtual void Error(std::string message) = 0;
  // An asset by its path ("styles/karate"); reports the error itself and returns null on failure.
  virtual ObjectHandle ResolveAsset(std::string_view path, const TypeInfo& expected) = 0;
  // An object (or a component on it) inside the template being read, by hierarchy path.
  virtual ObjectHandle ResolveSceneObject(std::string_view path, const TypeInfo& expected) = 0;

  const std::vector<std::string>& PathParts() const { return path_; }
  void SetPathParts(std::vector<std::string> parts) { path_ = std::move(parts); }
  void Push(std::string key) { path_.push_back(std::move(key)); }
  void Push(std::size_t index) { path_.push_back(std::to_string(index)); }
  void Pop() { path_.pop_back(); }
  // The current location as a JSON pointer: /root/children/3/components/0/fightingStyle.
  std::string JsonPath() const;

 private:
  std::vector<std::string> path_;
};

// Enters one level of the JSON path for as long as it lives.
class PathScope {
 public:
  PathScope(LoadContext& ctx, std::string key) : ctx_(ctx) { ctx_.Push(std::move(key)); }
  PathScope(LoadContext& ctx, std::size_t index) : ctx_(ctx) { ctx_.Push(index); }
  ~PathScope() { ctx_.Pop(); }
  PathScope(const PathScope&) = delete;
  PathScope& operator=(const PathScope&) = delete;

 private:
  LoadContext& ctx_;
};

class SaveContext {
 public:
  virtual ~SaveContext() = default;
  // JSON for a reference: an asset path, a hierarchy path, or null.
  virtual Json AssetPath(ObjectHandle handle) = 0;
  virtual Json SceneObjectPath(ObjectHandle handle) = 0;
};

}  // namespace engine
