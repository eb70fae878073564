// A load and save context for tests that read values from JSON without an asset folder:
// collects errors with their JSON paths and resolves no references.
#pragma once

#include <string>
#include <vector>

#include "engine/types/json.h"
#include "engine/types/serial_context.h"

namespace test {

class TestLoadContext final : public engine::LoadContext {
 public:
  std::vector<std::string> errors;

  void Error(std::string message) override { errors.push_back(JsonPath() + ": " + message); }
  engine::ObjectHandle ResolveAsset(std::string_view path, const engine::TypeInfo&) override {
    Error("no asset \"" + std::string(path) + "\"");
    return {};
  }
  engine::ObjectHandle ResolveSceneObject(std::string_view path, const engine::TypeInfo&) override {
    Error("no object \"" + std::string(path) + "\"");
    return {};
  }
};

class TestSaveContext final : public engine::SaveContext {
 public:
  engine::Json AssetPath(engine::ObjectHandle) override { return nullptr; }
  engine::Json SceneObjectPath(engine::ObjectHandle) override { return nullptr; }
};

}  // namespace test
