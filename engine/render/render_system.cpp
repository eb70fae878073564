#include "engine/render/render_system.h"

#include <algorithm>

#include "engine/camera/camera.h"
#include "engine/camera/camera_system.h"
#include "engine/core/keep_room.h"
#include "engine/frame/module_membership.h"
#include "engine/render/particle_draw_source.h"
#include "engine/render/renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/types/type_info.h"

namespace engine {

RenderSystem::RenderSystem(std::unique_ptr<RenderBackend> backend) : backend_(std::move(backend)) {}

RenderSystem::~RenderSystem() {
  // Only filed renderers watch their transforms.
  for (Moving& m : moving_) m.renderer->culling_.system = nullptr;
  grid_.ForEach([](Renderer& r) {
    r.GetTransform().RemoveWatcher(r.watch_);
    r.culling_.system = nullptr;
  });
}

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

void RenderSystem::Add(Renderer& renderer) {
  Renderer::Culling& c = renderer.culling_;
  if (c.system) return;
  c = {};
  c.system = this;
  c.joinOrder = joined_++;
  c.keeps = renderer.KeepsBoundsWhileStill();
  c.follows = c.keeps && renderer.BoundsFollowTransform();
  renderer.watch_.owner = &renderer;
  // Each of these lists holds a renderer once at most.
  const std::size_t renderers = moving_.size() + filed_ + 1;
  for (auto* list : {&shown_, &queued_, &taken_}) KeepRoomFor(*list, renderers);
  KeepRoomFor(moving_, renderers);
  KeepRoomFor(changes_, renderers);
  KeepRoomFor(stoppedWhileVisible_, renderers);
  grid_.KeepRoomFor(renderers);
  // A newcomer is filed once it has been bounded, unless its bounds change by then.
  AddMoving(renderer, SETTLE_FRAMES);
  // Back before the render step that would have told it it stopped: still seen until then.
  if (renderer.visible_) SetShown(renderer, true);
}

void RenderSystem::Remove(Renderer& renderer) {
  Renderer::Culling& c = renderer.culling_;
  if (c.system != this) return;
  if (c.queued) {
    std::lock_guard lock(queueLock_);
    std::erase(queued_, &renderer);
    c.queued = false;
  }
  if (c.inGrid) {
    Unfile(renderer);
  } else {
    RemoveMoving(renderer);
  }
  SetShown(renderer, false);
  c.system = nullptr;
  if (!renderer.visible_) return;
  GameObject& object = renderer.GetGameObject();
  Transform* parent = object.GetTransform().Parent();
  stoppedWhileVisible_.push_back({&renderer, &object, parent ? &parent->GetGameObject() : nullptr});
}

void RenderSystem::QueueMove(Renderer& renderer) {
  std::lock_guard lock(queueLock_);
  if (renderer.culling_.queued) return;
  renderer.culling_.queued = true;
  queued_.push_back(&renderer);
}

void RenderSystem::AddMoving(Renderer& renderer, uint32_t stillFrames) {
  renderer.culling_.movingSlot = static_cast<uint32_t>(moving_.size());
  Moving& m = moving_.emplace_back();
  m.renderer = &renderer;
  m.transform = &renderer.GetTransform();
  m.stillFrames = stillFrames;
  m.keeps = renderer.culling_.keeps;
  m.follows = renderer.culling_.follows;
  m.visible = renderer.visible_;
}

void RenderSystem::RemoveMoving(Renderer& renderer) {
  uint32_t slot = renderer.culling_.movingSlot;
  moving_[slot] = moving_.back();
  moving_[slot].renderer->culling_.movingSlot = slot;
  moving_.pop_back();
  renderer.culling_.movingSlot = Renderer::NO_SLOT;
}

void RenderSystem::File(Moving& moving) {
  Renderer& renderer = *moving.renderer;
  renderer.culling_.bounds = moving.bounds;  // what the grid files it by
  RemoveMoving(renderer);
  grid_.Insert(renderer);
  ++filed_;
  // Its matrix was worked out in this render step, so the transform's next move tells.
  renderer.GetTransform().AddWatcher(renderer.watch_);
}

void RenderSystem::Unfile(Renderer& renderer) {
  renderer.GetTransform().RemoveWatcher(renderer.watch_);
  grid_.Remove(renderer);
  --filed_;
}

void RenderSystem::SetShown(Renderer& renderer, bool shown) {
  uint32_t& slot = renderer.culling_.shownSlot;
  if (shown == (slot != Renderer::NO_SLOT)) return;
  if (shown) {
    slot = static_cast<uint32_t>(shown_.size());
    shown_.push_back(&renderer);
    return;
  }
  Renderer* last = shown_.back();
  shown_[slot] = last;
  last->culling_.shownSlot = slot;
  shown_.pop_back();
  slot = Renderer::NO_SLOT;
}

void RenderSystem::AddParticleSource(ParticleDrawSource& source) { particleSources_.push_back(&source); }

void RenderSystem::RemoveParticleSource(ParticleDrawSource& source) { std::erase(particleSources_, &source); }

void RenderSystem::Notify(Renderer& renderer, bool visible) {
  renderer.visible_ = visible;
  const bool here = renderer.culling_.system == this;
  if (here && renderer.culling_.movingSlot != Renderer::NO_SLOT) moving_[renderer.culling_.movingSlot].visible = visible;
  SetShown(renderer, visible && here);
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

void RenderSystem::TellStopped() {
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
}

void RenderSystem::Bound(Moving& m) {
  if (!m.keeps) {
    m.bounds = m.renderer->WorldBounds();
  } else {
    // Worked out first, so the version read is the matrix's the bounds are taken from.
    const Mat4& world = m.transform->LocalToWorldMatrix();
    m.worldVersion = m.transform->WorldVersion();
    if (!m.follows) {
      m.bounds = m.renderer->WorldBounds();
    } else {
      if (m.told) m.local = m.renderer->LocalBounds();
      // As Renderer::WorldBounds works them out.
      m.bounds = m.local.Transformed(world);
    }
  }
  m.stale = false;
  m.told = false;
}

bool RenderSystem::MovedSinceBounded(const Moving& m) {
  m.transform->LocalToWorldMatrix();
  return m.transform->WorldVersion() != m.worldVersion;
}

void RenderSystem::TakeMoves() {
  {
    std::lock_guard lock(queueLock_);
    taken_.swap(queued_);
  }
  // Workers tell in no fixed order; the lists below are kept in one. Moves told on one thread
  // mostly come in it already.
  auto joinedFirst = [](const Renderer* a, const Renderer* b) { return a->culling_.joinOrder < b->culling_.joinOrder; };
  if (!std::is_sorted(taken_.begin(), taken_.end(), joinedFirst)) std::sort(taken_.begin(), taken_.end(), joinedFirst);
  for (Renderer* r : taken_) {
    Renderer::Culling& c = r->culling_;
    c.queued = false;
    if (c.inGrid) {
      Unfile(*r);
      AddMoving(*r, 0);  // stale, as a newcomer is
      continue;
    }
    Moving& m = moving_[c.movingSlot];
    m.stale = true;
    m.told = true;  // of a move, or that its bounds changed
    m.stillFrames = 0;
  }
  taken_.clear();
  for (std::size_t i = 0; i < moving_.size();) {
    Moving& m = moving_[i];
    // A moving renderer is not told of its moves: it is looked at here every step anyway.
    if (m.keeps && !m.stale && MovedSinceBounded(m)) {
      m.stale = true;
      m.stillFrames = 0;
    }
    if (m.stale || !m.keeps) {
      Bound(m);
    } else {
      ++m.stillFrames;
    }
    if (m.keeps && m.stillFrames >= SETTLE_FRAMES) {
      File(m);  // the last one takes this slot
      continue;
    }
    // Tested while it is at hand rather than in a pass of its own.
    bool seen = false;
    for (const ViewVolume& v : volumes_) {
      if ((seen = v.SeesBounds(m.bounds))) break;
    }
    if (seen != m.visible) Tell(*m.renderer, seen);
    ++i;
  }
}

void RenderSystem::Tell(Renderer& renderer, bool seen) {
  if (seen != renderer.visible_) changes_.push_back({renderer.culling_.joinOrder, &renderer, seen});
}

void RenderSystem::Cull() {
  // What the grid does not tell is seen as it was, which is what its renderers were told.
  grid_.Test(volumes_, [this](Renderer& r, bool seen) { Tell(r, seen); });
}

void RenderSystem::Render() {
  TellStopped();
  cameras_.clear();
  if (auto* system = scene_->GetServices().Find<CameraSystem>()) {
    system->Cameras().ForEach([this](Camera& c) { cameras_.push_back(&c); });
  }
  volumes_.clear();
  for (const Camera* c : cameras_) volumes_.push_back(c->Volume());
  changes_.clear();
  TakeMoves();
  Cull();
  // Told in the order the renderers joined. What a listener does may stop or change renderers
  // further on, so each is looked up afresh and told only what is still news.
  std::sort(changes_.begin(), changes_.end(),
            [](const Change& a, const Change& b) { return a.joinOrder < b.joinOrder; });
  for (const Change& change : changes_) {
    Renderer* r = change.renderer.Get();
    if (r && r->culling_.system == this && r->visible_ != change.visible) Notify(*r, change.visible);
  }
  backend_->Draw({cameras_, shown_, particleSources_, scene_});
}

}  // namespace engine
