// RenderSystem: the module that knows the live renderers. In the frame's render step, after
// every camera has been placed, it decides which renderers some camera sees (bounds against
// each camera's view, the same with or without a display), tells the objects whose renderers
// became visible or invisible, and hands the frame to its backend.
//
// An object is seen while some renderer on it or below it is seen: its components that
// listen hear OnBecameVisible when the first of those comes into view and OnBecameInvisible
// when the last leaves, so a component beside a model built of child renderers is told too.
//
// What does not move costs next to nothing: a renderer that keeps its bounds
// (`Renderer::KeepsBoundsWhileStill`) is bounded when it joins and when it moved (also
// through a parent), and while it stays put it is filed in a grid (visibility_grid.h), whose
// cells that stay wholly in view or out of every view from one step to the next are passed
// over whole: their renderers keep what they were told. A filed renderer hears of its moves
// from its transform (a watcher); one that moved is bounded every frame it moves and tested
// on its own until it has been still for SETTLE_FRAMES render steps. Meanwhile each render
// step sees from its transform's world version whether it moved, so the moves of moving
// renderers (floating drinks), on whichever thread, tell nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/camera/camera.h"
#include "engine/core/bounds.h"
#include "engine/frame/engine_module.h"
#include "engine/render/render_backend.h"
#include "engine/render/visibility_grid.h"
#include "engine/scene/ref.h"

namespace engine {

class Component;
class GameObject;
class ParticleDrawSource;
class Renderer;
class Scene;
class Transform;

class RenderSystem final : public EngineModule {
 public:
  static constexpr uint32_t SETTLE_FRAMES = 30;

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
  // A live renderer moved or changed its shape: it is bounded again in the next render step.
  // Any thread may call it while the main thread waits for its jobs.
  void QueueMove(Renderer& renderer);

  // For tests: how many live renderers are filed by place, how many are tested alone, and
  // how many filed ones the last render step tested.
  std::size_t FiledCount() const { return filed_; }
  std::size_t MovingCount() const { return moving_.size(); }
  std::size_t TestedFiledCount() const { return grid_.TestedCount(); }

 private:
  void Notify(Renderer& renderer, bool visible);
  // Tells `from` and the objects above it that now see no renderer (or the first one),
  // leaving `changed` out of the count.
  void TellObjectsAbove(GameObject& from, bool visible, const Renderer* changed);
  void TellStopped();
  // Bounds moved renderers anew, files the ones that settled and tests the others against
  // the views.
  void TakeMoves();
  // What the render step reads of a renderer that is bounded and tested every frame, in a
  // list of its own rather than in the renderer: a level's floating objects are thousands of
  // renderers, too many for a core's cache, and each place in memory the step reads of each
  // is a wait. The step reads this and the transform's version and matrix; the renderer only
  // when it is seen or unseen, or when its bounds are its own (Renderer::BoundsFollowTransform).
  struct Moving {
    Renderer* renderer = nullptr;
    const Transform* transform = nullptr;
    Bounds bounds;  // in the world, as of the last time it was bounded
    Bounds local;   // the renderer's, with `follows`, read when it was last bounded after a tell
    uint32_t worldVersion = 0;  // of the transform's matrix, as of the last time it was bounded
    uint32_t stillFrames = 0;
    bool keeps = false;    // the renderer's, as it was on joining
    bool follows = false;  // it keeps its bounds, and they are its local bounds through its transform
    bool stale = true;     // moved since it was bounded
    // Joined, came back from the grid or was told of a change since it was last bounded: its
    // local bounds are read anew (what they depend on may be set until then).
    bool told = true;
    bool visible = false;  // the renderer's `visible_`, kept in step by Notify
  };
  void Bound(Moving& moving);
  // For a renderer that keeps its bounds: whether its world placement was worked out anew
  // (so it or a parent moved) since it was last bounded.
  static bool MovedSinceBounded(const Moving& moving);
  void File(Moving& moving);
  void Unfile(Renderer& renderer);
  void AddMoving(Renderer& renderer, uint32_t stillFrames);
  void RemoveMoving(Renderer& renderer);
  // Tests the filed renderers.
  void Cull();
  // Notes a renderer whose visibility changes, to be told once every renderer was tested.
  void Tell(Renderer& renderer, bool seen);
  void SetShown(Renderer& renderer, bool shown);

  struct Stopped {
    Ref<Renderer> renderer;
    // Where to start telling when the renderer itself is gone by then.
    Ref<GameObject> object;
    Ref<GameObject> parent;
  };

  Scene* scene_ = nullptr;
  std::unique_ptr<RenderBackend> backend_;
  uint64_t joined_ = 0;  // renderers that ever joined, for their order
  VisibilityGrid grid_;
  std::size_t filed_ = 0;
  std::vector<Moving> moving_;     // bounded and tested every frame
  std::vector<Renderer*> shown_;   // seen in the last render step (their `visible_` is set)
  std::mutex queueLock_;           // for moves told by job workers
  std::vector<Renderer*> queued_;
  std::vector<Renderer*> taken_;
  struct Change {
    uint64_t joinOrder;
    Ref<Renderer> renderer;
    bool visible;
  };
  std::vector<Change> changes_;
  // Renderers that stopped while seen: told they are invisible in the next render step, out
  // of the deactivation that stopped them.
  std::vector<Stopped> stoppedWhileVisible_;
  std::vector<Camera*> cameras_;
  std::vector<ViewVolume> volumes_;  // the cameras' views, once per render step
  std::vector<ParticleDrawSource*> particleSources_;
  std::vector<Ref<Component>> notified_;
};

}  // namespace engine
