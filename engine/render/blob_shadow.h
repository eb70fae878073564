// BlobShadow: a soft dark disc on the ground under its object, which grounds a figure without
// a shadow map (a phone's budget, and a software rasteriser's). The disc lies flat just above
// a fixed world height (the floor) below the object, shrinks and fades as the object rises
// above it, and is gone at `fadeHeight`; the object's rotation and scale do not change it. Display backends draw it
// after the shapes; it is culled like any renderer.
#pragma once

#include "engine/core/vec3.h"
#include "engine/render/renderer.h"

namespace engine {

class BlobShadow final : public Renderer {
 public:
  float radius = 0.5f;       // scene units, with the object on the ground
  float opacity = 0.35f;     // darkness at the centre, with the object on the ground
  float groundHeight = 0.0f;  // world y of the floor the disc lies on
  // How far above the floor the disc is drawn, clear of the floor's depth.
  static constexpr float LIFT = 0.02f;
  float fadeHeight = 6.0f;   // height above the ground where the disc has faded out

  struct Disc {
    Vec3 center;
    float radius = 0.0f;
    float opacity = 0.0f;  // 0: nothing to draw
  };
  // The disc as it lies now. An object below the floor casts none.
  Disc Current() const;

  Bounds LocalBounds() const override;
  Bounds WorldBounds() const override;
  // The disc's bounds follow its object's place and its own fields: a script that changes
  // `radius` or `groundHeight` while it is live says BoundsChanged().
  bool KeepsBoundsWhileStill() const override { return true; }
  bool BoundsFollowTransform() const override { return false; }

  static void Reflect(TypeBuilder<BlobShadow>& type);
};

}  // namespace engine
