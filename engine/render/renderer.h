// Renderer: the base of everything drawn in the scene. It names a shared material, hands out
// its own instance of it when asked to change it, knows its bounds, and hears from the render
// system whether any camera sees it (the components on its object are told as it changes).
#pragma once

#include <memory>

#include "engine/core/bounds.h"
#include "engine/render/material.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace engine {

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

  void OnEnable() override;
  void OnDisable() override;

  static void Reflect(TypeBuilder<Renderer>& type);

 private:
  friend class RenderSystem;
  std::unique_ptr<Material> instance_;
  bool visible_ = false;
};

}  // namespace engine
