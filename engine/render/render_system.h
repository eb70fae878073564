// RenderSystem: the module that knows the live renderers. In the frame's render step, after
// every camera has been placed, it decides which renderers some camera sees (bounds against
// each camera's view, the same with or without a display), tells the objects whose renderers
// became visible or invisible, and hands the frame to its backend.
//
// An object is seen while some renderer on it or below it is seen: its components that
// listen hear OnBecameVisible when the first of those comes into view and OnBecameInvisible
// when the last leaves, so a component beside a model built of child renderers is told too.
#pragma once

#include <memory>
#include <vector>

#include "engine/camera/camera.h"
#include "engine/core/live_list.h"
#include "engine/frame/engine_module.h"
#include "engine/render/render_backend.h"
#include "engine/scene/ref.h"

namespace engine {

class Component;
class GameObject;
class ParticleDrawSource;
class Renderer;
class Scene;

class RenderSystem final : public EngineModule {
 public:
  explicit RenderSystem(std::unique_ptr<RenderBackend> backend = std::make_unique<NullRenderBackend>());
  ~RenderSystem() override;

  void Attach(Scene& scene) override;
  void Render() override;

  RenderBackend& Backend() { return *backend_; }
  // Draws with `backend` from the next render step on (null: draws nothing). A display may
  // come up after its scene is built: the game loads while its window opens.
  void SetBackend(std::unique_ptr<RenderBackend> backend);
  void Add(Renderer& renderer);
  void Remove(Renderer& renderer);
  // Particle effects join while they are live; they are drawn without a visibility test.
  void AddParticleSource(ParticleDrawSource& source);
  void RemoveParticleSource(ParticleDrawSource& source);

 private:
  void Notify(Renderer& renderer, bool visible);
  // Tells `from` and the objects above it that now see no renderer (or the first one),
  // leaving `changed` out of the count.
  void TellObjectsAbove(GameObject& from, bool visible, const Renderer* changed);

  struct Stopped {
    Ref<Renderer> renderer;
    // Where to start telling when the renderer itself is gone by then.
    Ref<GameObject> object;
    Ref<GameObject> parent;
  };

  Scene* scene_ = nullptr;
  std::unique_ptr<RenderBackend> backend_;
  LiveList<Renderer> renderers_;
  // Renderers that stopped while seen: told they are invisible in the next render step, out
  // of the deactivation that stopped them.
  std::vector<Stopped> stoppedWhileVisible_;
  std::vector<Camera*> cameras_;
  std::vector<ViewVolume> volumes_;  // the cameras' views, once per render step
  std::vector<Renderer*> visible_;
  std::vector<ParticleDrawSource*> particleSources_;
  std::vector<Ref<Component>> notified_;
};

}  // namespace engine
