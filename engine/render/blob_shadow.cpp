#include "engine/render/blob_shadow.h"

#include "engine/core/math_util.h"
#include "engine/scene/transform.h"
#include "engine/scene/type_builder.h"

namespace engine {

namespace {

// Share of the disc's size left when the object is at fadeHeight: a rising object's shadow
// tightens as it fades, as a real one sharpens and shrinks under a high sun.
constexpr float SMALLEST_SHARE = 0.5f;

}  // namespace

BlobShadow::Disc BlobShadow::Current() const {
  const Vec3 position = GetTransform().Position();
  const float height = position.y - groundHeight;
  Disc disc;
  disc.center = {position.x, groundHeight + LIFT, position.z};
  if (height < -EPSILON || fadeHeight <= 0.0f) return disc;
  const float rise = Clamp01(height / fadeHeight);
  disc.radius = radius * LerpUnclamped(1.0f, SMALLEST_SHARE, rise);
  disc.opacity = opacity * (1.0f - rise);
  return disc;
}

Bounds BlobShadow::LocalBounds() const { return {{}, {radius, 0.0f, radius}}; }

Bounds BlobShadow::WorldBounds() const {
  const Vec3 position = GetTransform().Position();
  return {{position.x, groundHeight + LIFT, position.z}, {radius, 0.0f, radius}};
}

void BlobShadow::Reflect(TypeBuilder<BlobShadow>& type) {
  type.Field("radius", &BlobShadow::radius)
      .Field("opacity", &BlobShadow::opacity)
      .Field("groundHeight", &BlobShadow::groundHeight)
      .Field("fadeHeight", &BlobShadow::fadeHeight);
}

}  // namespace engine

ENGINE_REGISTER_AS(engine::BlobShadow, engine::Renderer, "BlobShadow")
