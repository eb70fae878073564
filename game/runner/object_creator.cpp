/*
 * Fills a grid of xCount by zCount cells with randomly chosen templates, each shifted by a random
 * horizontal offset, and places them under this object's parent. Create ends by destroying the
 * tool's own object, so the results must not be its children.
 */
#include "game/runner/object_creator.h"

#include <cmath>

#include "engine/core/math_util.h"
#include "engine/core/portable_math.h"
#include "engine/core/random.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/scene/type_builder.h"

namespace {

engine::Vec2 InsideUnitCircle(engine::Random& random) {
  float angle = random.Range(0.0f, 2.0f * engine::PI);
  // The square root spreads points evenly over the disc: a draw of 0.25 gives radius 0.5, which
  // encloses a quarter of the area. Without it they would crowd the centre.
  float radius = std::sqrt(random.Value());
  return {radius * engine::Cos(angle), radius * engine::Sin(angle)};
}

}  // namespace

engine::Vec3 ObjectCreator::GetPosition(int x, int z) const {
  // Centres the row on this object: three columns lie at -1, 0 and 1, four at -1.5 to 1.5.
  float column = static_cast<float>(x) - static_cast<float>(xCount - 1) / 2.0f;
  engine::Vec3 local{offset * static_cast<float>(z) + xSpacing * column, 0.0f, zSpacing * static_cast<float>(z)};
  return GetTransform().TransformPoint(local);
}

void ObjectCreator::Create() {
  // With nothing to place, the tool leaves itself in the scene.
  if (templates.empty()) return;
  engine::Scene& scene = GetScene();
  engine::Random& random = Rng();
  engine::Transform* parent = GetTransform().Parent();
  engine::Quat rotation = GetTransform().Rotation();
  for (int z = 0; z < zCount; ++z) {
    for (int x = 0; x < xCount; ++x) {
      // The upper bound is exclusive, so each index up to size - 1 can be drawn.
      const engine::Template* chosen = templates[static_cast<std::size_t>(random.Range(0, static_cast<int>(templates.size())))].Get();
      if (!chosen || !chosen->IsValid()) continue;  // an empty cell
      engine::Vec2 jitter = InsideUnitCircle(random) * noise;
      engine::Vec3 cell = GetPosition(x, z);
      engine::GameObject& placed = chosen->Instantiate(scene, parent);
      // The jitter is added in world axes after the cell was transformed, so this object's scale
      // does not stretch it.
      placed.GetTransform().SetPositionAndRotation(cell + engine::Vec3{jitter.x, 0.0f, jitter.y}, rotation);
    }
  }
  // Must stay last, since it destroys the object that owns this component.
  scene.DestroyImmediate(GetGameObject());
}

void ObjectCreator::Reflect(engine::TypeBuilder<ObjectCreator>& type) {
  type.Field("templates", &ObjectCreator::templates)
      .Field("xCount", &ObjectCreator::xCount)
      .Field("zCount", &ObjectCreator::zCount)
      .Field("xSpacing", &ObjectCreator::xSpacing)
      .Field("zSpacing", &ObjectCreator::zSpacing)
      .Field("offset", &ObjectCreator::offset)
      .Field("noise", &ObjectCreator::noise)
      .Operation("Create", &ObjectCreator::Create);
}

ENGINE_REGISTER(ObjectCreator, engine::Component)
