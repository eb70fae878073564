// MeshRenderer: draws one of the engine's built-in shapes, centred on its object, tinted by
// `color` on top of its material's colour. Sizes at unit scale: box 1 × 1 × 1, sphere of
// diameter 1, capsule and cylinder 1 wide and 2 tall, plane 10 × 10 facing up.
#pragma once

#include "engine/core/rgba.h"
#include "engine/render/renderer.h"

namespace engine {

enum class MeshKind { Box, Sphere, Capsule, Cylinder, Plane };

class MeshRenderer final : public Renderer {
 public:
  MeshKind mesh = MeshKind::Box;
  Rgba color = Rgba::White();

  Bounds LocalBounds() const override;
  // Its bounds follow the mesh kind, which a live renderer changes only with BoundsChanged.
  bool KeepsBoundsWhileStill() const override { return true; }

  static void Reflect(TypeBuilder<MeshRenderer>& type);
};

}  // namespace engine
