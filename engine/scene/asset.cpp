/*
 * Sets an asset's path and name together and registers the type.
 */
#include "engine/scene/asset.h"

#include "engine/scene/type_builder.h"

namespace engine {

void Asset::SetPath(std::string path) {
  std::size_t slash = path.rfind('/');
  // Without a slash the whole path is the name.
  SetName(slash == std::string::npos ? path : path.substr(slash + 1));
  path_ = std::move(path);
}

}  // namespace engine

ENGINE_REGISTER_AS(engine::Asset, engine::Object, "Asset")
