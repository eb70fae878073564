#include "engine/render/render_system.h"

#include "engine/camera/camera.h"
#include "engine/camera/camera_system.h"
#include "engine/frame/module_membership.h"
#include "engine/render/particle_draw_source.h"
#include "engine/data/type_info.h"
#include "engine/render/renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"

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
  if (!renderer.visible_) return;
  GameObject& object = renderer.GetGameObject();
  Transform* parent = object.GetTransform().Parent();
  stoppedWhileVisible_.push_back({&renderer, &object, parent ? &parent->GetGameObject() : nullptr});
}

void RenderSystem::AddParticleSource(ParticleDrawSource& source) { particleSources_.push_back(&source); }

void RenderSystem::RemoveParticleSource(ParticleDrawSource& source) { std::erase(particleSources_, &source); }

void RenderSystem::Notify(Renderer& renderer, bool visible) {
  renderer.visible_ = visible;
  TellObjectsAbove(renderer.GetGameObject(), visible, &renderer);
}

namespace {

bool HasVisibilityListener(const GameObject& object) {
  for (const auto& c : object.Components()) {
    if (c->Type().hooks & HOOK_VISIBILITY) return true;
  }
  return false;
}

bool SeesAnyOtherBelow(const GameObject& object, const Renderer* changed) {
  bool seen = false;
  object.ForEachComponentInChildren<Renderer>([&](const Renderer& r) { seen = seen || (&r != changed && r.IsVisible()); },
                                              /*includeInactive=*/true);
  return seen;
}

}  // namespace

void RenderSystem::TellObjectsAbove(GameObject& from, bool visible, const Renderer* changed) {
  // Collected first: what a listener does may change the hierarchy being walked.
  notified_.clear();
  for (Transform* t = &from.GetTransform(); t; t = t->Parent()) {
    const GameObject& object = t->GetGameObject();
    if (!HasVisibilityListener(object) || SeesAnyOtherBelow(object, changed)) continue;
    // Every listener of the object hears it, enabled or not: a component may wake itself up.
    for (const auto& c : object.Components()) {
      if (c->Type().hooks & HOOK_VISIBILITY) notified_.emplace_back(c.get());
    }
  }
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
    const Stopped& stopped = stoppedWhileVisible_[i];
    if (Renderer* r = stopped.renderer.Get()) {
      if (r->visible_ && !r->IsActiveAndEnabled()) Notify(*r, false);
    } else if (GameObject* object = stopped.object.Get()) {
      TellObjectsAbove(*object, false, nullptr);
    } else if (GameObject* parent = stopped.parent.Get()) {
      TellObjectsAbove(*parent, false, nullptr);
    }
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
