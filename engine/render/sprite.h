// Sprite: a picture for interface images and sprite renderers: an image file in the data
// folder, or a generated shape when no file is named. Its size is in pixels; the pivot is the
// point (in fractions of the size) that sits on the owner's position.
#pragma once

#include <filesystem>
#include <string>

#include "engine/core/vec2.h"
#include "engine/scene/asset.h"

namespace engine {

template <class T>
class TypeBuilder;

enum class SpriteShape { Square, Circle };

class Sprite final : public Asset {
 public:
  std::string image;  // path of the image file in the data folder; empty: generated
  SpriteShape shape = SpriteShape::Square;
  Vec2 size{100.0f, 100.0f};
  Vec2 pivot{0.5f, 0.5f};
  float pixelsPerUnit = 100.0f;

  bool IsGenerated() const { return image.empty(); }
  // Where `image` is on disk once the data folder is loaded (empty for generated sprites and
  // folders held in memory), for the renderer to read.
  const std::filesystem::path& ImagePath() const { return imagePath_; }
  std::string OnLoaded(const DataSource& source) override;
  // The sprite's size in scene units, for sprite renderers.
  Vec2 WorldSize() const { return pixelsPerUnit > 0.0f ? size / pixelsPerUnit : size; }

  static void Reflect(TypeBuilder<Sprite>& type);

 private:
  std::filesystem::path imagePath_;
};

}  // namespace engine
