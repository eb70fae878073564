#include "engine/render/render_system.h"

#include "engine/camera/camera.h"
#include "engine/camera/camera_system.h"
#include "engine/frame/module_membership.h"
#include "engine/render/particle_draw_source.h"
#include "engine/render/renderer.h"

namespace engine {

RenderSystem::RenderSystem(std::unique_ptr<RenderBackend> backend) : backend_(std::move(backend)) {}

RenderSystem::~RenderSystem() = default;

void RenderSystem::Attach(Scene& scene) {
  scene_ = &scene;
  AddLiveComponents<Renderer>(scene, *this);
  for (Component* c : scene.FindObjectsOfType<Component>()) {
    auto* source = dynamic_cast<ParticleDrawSource*>(c);
    if (source && c->IsActiveAndEnabled()) AddParticleSource(*source);
  }
}

void RenderSystem::SetBackend(std::unique_ptr<RenderBackend> backend) {
  backend_ = backend ? std::move(backend) : std::make_unique<NullRenderBackend>();
}

void RenderSystem::Add(Renderer& renderer) { renderers_.Add(renderer); }

void RenderSystem::Remove(Renderer& renderer) {
  renderers_.Remove(renderer);
  if (renderer.visible_) stoppedWhileVisible_.emplace_back(&renderer);
}

void RenderSystem::AddParticleSource(ParticleDrawSource& source) { particleSources_.push_back(&source); }

void RenderSystem::RemoveParticleSource(ParticleDrawSource& source) { std::erase(particleSources_, &source); }

void RenderSystem::Notify(Renderer& renderer, bool visible) {
  renderer.visible_ = visible;
  // Every component of the object hears it, enabled or not: a component may wake itself up.
  notified_.clear();
  for (const auto& c : renderer.GetGameObject().Components()) notified_.emplace_back(c.get());
  for (const Ref<Component>& ref : notified_) {
    if (Component* c = ref.Get()) {
      if (visible) {
        c->OnBecameVisible();
      } else {
        c->OnBecameInvisible();
      }
    }
  }
}

void RenderSystem::Render() {
  for (std::size_t i = 0; i < stoppedWhileVisible_.size(); ++i) {
    Renderer* r = stoppedWhileVisible_[i].Get();
    if (r && r->visible_ && !r->IsActiveAndEnabled()) Notify(*r, false);
  }
  stoppedWhileVisible_.clear();

  cameras_.clear();
  if (auto* system = scene_->GetServices().Find<CameraSystem>()) {
    system->Cameras().ForEach([this](Camera& c) { cameras_.push_back(&c); });
  }
  volumes_.clear();
  for (const Camera* c : cameras_) volumes_.push_back(c->Volume());
  visible_.clear();
  bool told = false;
  renderers_.ForEach([this, &told](Renderer& r) {
    bool seen = false;
    if (!volumes_.empty()) {
      Bounds bounds = r.WorldBounds();
      for (const ViewVolume& v : volumes_) {
        if (v.SeesBounds(bounds)) {
          seen = true;
          break;
        }
      }
    }
    if (seen != r.visible_) {
      Notify(r, seen);
      told = true;
    }
    if (seen) visible_.push_back(&r);
  });
  if (told) {
    // What the notified objects did may have stopped renderers already listed.
    visible_.clear();
    renderers_.ForEach([this](Renderer& r) {
      if (r.visible_) visible_.push_back(&r);
    });
  }
  backend_->Draw({cameras_, visible_, particleSources_, scene_});
}

}  // namespace engine
