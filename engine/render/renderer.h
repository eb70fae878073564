// Renderer: the base of everything drawn in the scene. It names a shared material, hands out
// its own instance of it when asked to change it, knows its bounds, and hears from the render
// system whether any camera sees it (the components on its object are told as it changes).
#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/bounds.h"
#include "engine/render/material.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/scene/transform.h"

namespace engine {

class RenderSystem;

class Renderer : public Component {
 public:
  Ref<Material> material;  // shared

  ~Renderer() override;

  // The material drawn with: the renderer's own instance once it has one, else the shared.
  Material* DrawnMaterial() const { return instance_ ? instance_.get() : material.Get(); }
  // This renderer's own material, made from the shared one (or a plain one) on first use;
  // changes to it affect only this renderer.
  Material& GetMaterial();
  void SetSharedMaterial(Ref<Material> shared);

  // Whether some camera saw the renderer in the last frame drawn.
  bool IsVisible() const { return visible_; }
  virtual Bounds LocalBounds() const = 0;
  // Local bounds through the transform; renderers placed in world space override it.
  virtual Bounds WorldBounds() const;
  // True when the world bounds change only with the transform's placement, because what else
  // they depend on (a mesh kind, a sprite) is set before the renderer goes live: the render
  // system then keeps them from one move to the next, and files a renderer that stays put by
  // its place. Others (a line's points, a text) are bounded anew every frame.
  virtual bool KeepsBoundsWhileStill() const { return false; }
  // For a renderer that keeps its bounds: false when it overrides WorldBounds. Otherwise the
  // render system keeps its local bounds (until BoundsChanged) and bounds it as it moves
  // without reading the renderer.
  virtual bool BoundsFollowTransform() const { return true; }
  // For a renderer that keeps its bounds: what they depend on besides the transform changed
  // while it was live.
  void BoundsChanged();

  void OnEnable() override;
  void OnDisable() override;

  static void Reflect(TypeBuilder<Renderer>& type);

 private:
  friend class RenderSystem;
  friend class VisibilityGrid;

  // Hears the transform move and tells the render system, from whichever thread moved it,
  // while the renderer is filed by place.
  struct MoveWatch final : TransformWatcher {
    void WorldPlacementChanged() override;
    Renderer* owner = nullptr;
  };
  static constexpr uint32_t NO_SLOT = UINT32_MAX;
  // What the render system keeps of a renderer while it is live there. What it reads of a
  // moving renderer every frame is in its own list of them (RenderSystem::Moving).
  struct Culling {
    RenderSystem* system = nullptr;
    Bounds bounds;            // in the world, as of the last time it was bounded, while filed
    uint64_t joinOrder = 0;   // the order renderers joined in, for telling them in that order
    uint32_t movingSlot = NO_SLOT;  // in the render system's list of renderers bounded every frame
    uint32_t shownSlot = NO_SLOT;   // in its list of renderers seen
    bool keeps = false;       // KeepsBoundsWhileStill, as it was on joining
    bool follows = false;     // and BoundsFollowTransform
    bool queued = false;      // a move is waiting for the next render step
    // Where the grid filed it: a cell's block, or its list of wide renderers.
    bool inGrid = false;
    bool wide = false;
    uint8_t block = 0;
    uint32_t cell = 0;
    uint32_t chunk = 0;       // of the block's that holds it
    uint32_t slot = NO_SLOT;  // in that chunk or in the wide list
  };

  std::unique_ptr<Material> instance_;
  bool visible_ = false;
  MoveWatch watch_;
  Culling culling_;
};

}  // namespace engine
