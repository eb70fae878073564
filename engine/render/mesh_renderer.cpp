/*
 * Gives each built-in shape its local bounds and registers the shapes' names along with the
 * renderer's fields.
 */
#include "engine/render/mesh_renderer.h"

#include "engine/scene/type_builder.h"

namespace engine {

Bounds MeshRenderer::LocalBounds() const {
  switch (mesh) {
    case MeshKind::Box:
    // A box is given as centre and half extents, so 0.5 stands for a side of 1.
    case MeshKind::Sphere: return {{}, {0.5f, 0.5f, 0.5f}};
    case MeshKind::Capsule:
    case MeshKind::Cylinder: return {{}, {0.5f, 1.0f, 0.5f}};
    case MeshKind::Plane: return {{}, {5.0f, 0.0f, 5.0f}};
  }
  return {};
}

void MeshRenderer::Reflect(TypeBuilder<MeshRenderer>& type) {
  type.Field("mesh", &MeshRenderer::mesh).Field("color", &MeshRenderer::color);
}

namespace {
// The constant exists for its initializer, which registers the names at start-up. A new mesh kind
// needs an entry here and a case in LocalBounds.
[[maybe_unused]] const bool registered = RegisterEnum<MeshKind>(
    "MeshKind", {{"Box", MeshKind::Box}, {"Sphere", MeshKind::Sphere}, {"Capsule", MeshKind::Capsule},
                 {"Cylinder", MeshKind::Cylinder}, {"Plane", MeshKind::Plane}});
}  // namespace

}  // namespace engine

ENGINE_REGISTER_AS(engine::MeshRenderer, engine::Renderer, "MeshRenderer")
