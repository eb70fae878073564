/*
 * Resolves a sprite's image name to a file on disk once its data is loaded, and registers its
 * fields and shape names.
 */
#include "engine/render/sprite.h"

#include "engine/data/data_source.h"
#include "engine/scene/type_builder.h"

namespace engine {

std::string Sprite::OnLoaded(const DataSource& source) {
  // Cleared first, so a reload that returns early leaves no stale path.
  imagePath_.clear();
  if (image.empty()) return {};
  std::optional<std::filesystem::path> path = source.PathOnDisk(image);
  if (!path) return {};
  std::error_code ec;
  // With `ec`, a failed file query yields false rather than throwing, so it reports a missing
  // image too.
  if (!std::filesystem::is_regular_file(*path, ec)) return "no image file \"" + image + "\" in the data folder";
  imagePath_ = *path;
  return {};
}

void Sprite::Reflect(TypeBuilder<Sprite>& type) {
  type.Field("image", &Sprite::image)
      .Field("shape", &Sprite::shape)
      .Field("size", &Sprite::size)
      .Field("pivot", &Sprite::pivot)
      .Field("pixelsPerUnit", &Sprite::pixelsPerUnit);
}

namespace {
[[maybe_unused]] const bool registered =
    RegisterEnum<SpriteShape>("SpriteShape", {{"Square", SpriteShape::Square}, {"Circle", SpriteShape::Circle}});
}  // namespace

}  // namespace engine

ENGINE_REGISTER_AS(engine::Sprite, engine::Asset, "Sprite")
