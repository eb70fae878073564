// Loading a level for the preview. A level whose template has problems is loaded again without
// the parts its problems name (a field, a component, an object), for as long as that helps, so
// the picture shows as much of it as can be built and the legend names what was left out.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/data/asset_database.h"
#include "engine/data/data_source.h"
#include "engine/scene/game_object.h"

namespace tool {

// The level set a numbered level is taken from.
inline constexpr const char* LEVEL_SET = "levels/levelSet";

struct PreviewLevel {
  std::string path;  // the level template's path
  // The problems found in the level as it is, "FILE: JSON-PATH: message".
  std::vector<std::string> problems;
  // The level's tree (without what its problems name), nullptr when none could be built.
  const engine::GameObject* root = nullptr;

  // The data the tree lives in (the source outlives the database).
  std::unique_ptr<engine::MemorySource> source;
  std::unique_ptr<engine::AssetDatabase> db;
};

// `level` is a template path (levels/level-03, ".json" allowed) or a 1-based index into
// LEVEL_SET. Nullopt, with the reason in `error`, when the folder or the level is missing.
std::optional<PreviewLevel> LoadPreviewLevel(const std::string& dataDir, const std::string& level, std::string* error);

}  // namespace tool
