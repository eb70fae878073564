#include "engine/render/sprite.h"

#include "engine/data/type_builder.h"

namespace engine {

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
