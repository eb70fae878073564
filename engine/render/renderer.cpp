/*
 * Joins the render system while enabled and reports what makes its bounds stale: transform moves
 * and shape changes both only queue it, and the next render step bounds it anew.
 */
#include "engine/render/renderer.h"

#include "engine/frame/module_membership.h"
#include "engine/render/render_system.h"
#include "engine/scene/transform.h"
#include "engine/scene/type_builder.h"

namespace engine {

Renderer::~Renderer() = default;

// `system` needs no null check: the watcher is added on filing and removed before `system` is
// cleared.
void Renderer::MoveWatch::WorldPlacementChanged() { owner->culling_.system->QueueMove(*owner); }

void Renderer::BoundsChanged() {
  if (culling_.system) culling_.system->QueueMove(*this);
}

Material& Renderer::GetMaterial() {
  if (!instance_) {
    if (Material* shared = material.Get()) {
      instance_ = shared->Copy();
    } else {
      instance_ = std::make_unique<Material>();
      instance_->SetName(Name() + " (Instance)");
    }
  }
  return *instance_;
}

// Dropping the instance lets DrawnMaterial fall back to `shared`; references GetMaterial gave out
// end here.
void Renderer::SetSharedMaterial(Ref<Material> shared) {
  material = shared;
  instance_.reset();
}

Bounds Renderer::WorldBounds() const { return LocalBounds().Transformed(GetTransform().LocalToWorldMatrix()); }

void Renderer::OnEnable() { JoinModule<RenderSystem>(*this); }
void Renderer::OnDisable() { LeaveModule<RenderSystem>(*this); }

void Renderer::Reflect(TypeBuilder<Renderer>& type) { type.Field("material", &Renderer::material); }

}  // namespace engine

ENGINE_REGISTER_AS(engine::Renderer, engine::Component, "Renderer")
