/*
 * Owns a scene's objects and drives their components from Awake to OnDestroy. A change of activity
 * runs down the tree to ActivateComponent or DeactivateComponent, which queue a first Start or
 * edit the per-hook lists; RunStarts lists components once they have started. Destroy queues an
 * object and FlushDestroyed removes it. Hooks may call back into the scene, so flags are set
 * before the hook they guard, and list entries are nulled at once but compacted after a pass.
 */
#include "engine/scene/scene.h"

#include <algorithm>
#include <cassert>
#include <optional>

#include "engine/core/keep_room.h"
#include "engine/types/type_info.h"

namespace engine {

namespace {

// Refs rather than pointers, because destroying one item can run hooks that destroy another; that
// one then reads as empty.
template <class T>
std::vector<Ref<T>> Snapshot(const std::vector<T*>& items) {
  return std::vector<Ref<T>>(items.begin(), items.end());
}

// Lists a parent before its descendants; DestroyObjectImmediate relies on this when it frees in
// reverse.
void CollectSubtree(GameObject& root, std::vector<GameObject*>& out) {
  out.push_back(&root);
  for (Transform* child : root.GetTransform().Children()) CollectSubtree(child->GetGameObject(), out);
}

}  // namespace

Scene::Scene(SceneMode mode) : mode_(mode) {}

Scene::~Scene() { Clear(); }

// The object is owned from here on but is neither a root nor active, so ActivateComponent does
// nothing for its components until it is placed.
GameObject& Scene::CreateDetached(std::string name) {
  auto object = std::unique_ptr<GameObject>(new GameObject(*this, std::move(name)));
  object->detached_ = true;
  object->activeInHierarchy_ = false;
  object->ownerIndex_ = objects_.size();
  objects_.push_back(std::move(object));
  ++objectsVersion_;
  return *objects_.back();
}

void Scene::AttachNew(GameObject& root, Transform* parent) {
  assert(!parent || &parent->GetGameObject().GetScene() == this);
  root.detached_ = false;
  Transform& t = root.GetTransform();
  t.parent_ = parent;
  if (parent) {
    parent->children_.push_back(&t);
  } else {
    roots_.push_back(&root);
  }
  // Comes last because it can run hooks, which must find the object already linked to its parent
  // or listed as a root.
  root.RefreshActiveInHierarchy();
}

GameObject& Scene::CreateObject(std::string name, Transform* parent) {
  GameObject& object = CreateDetached(std::move(name));
  AttachNew(object, parent);
  return object;
}

void Scene::OnParentChanged(GameObject& object, bool wasRoot) {
  bool isRoot = object.GetTransform().Parent() == nullptr;
  // A move from one parent to another leaves the root list, and so the order of the roots,
  // unchanged.
  if (wasRoot == isRoot) return;
  if (isRoot) {
    roots_.push_back(&object);
  } else {
    roots_.erase(std::find(roots_.begin(), roots_.end(), &object));
  }
}

int Scene::RootIndex(const GameObject& object) const {
  auto it = std::find(roots_.begin(), roots_.end(), &object);
  return it == roots_.end() ? -1 : static_cast<int>(it - roots_.begin());
}

namespace {

GameObject* FindWithTagBelow(GameObject& object, TagId tag) {
  // An inactive object hides its whole subtree from the search.
  if (!object.ActiveInHierarchy()) return nullptr;
  if (object.CompareTag(tag)) return &object;
  for (Transform* child : object.GetTransform().Children()) {
    if (GameObject* found = FindWithTagBelow(child->GetGameObject(), tag)) return found;
  }
  return nullptr;
}

}  // namespace

GameObject* Scene::FindWithTag(std::string_view tag) const {
  // A name no tag was ever made of belongs to no object.
  std::optional<TagId> id = TagId::Find(tag);
  if (!id) return nullptr;
  for (GameObject* root : roots_) {
    if (GameObject* found = FindWithTagBelow(*root, *id)) return found;
  }
  return nullptr;
}

void Scene::OnActiveInHierarchyChanged(GameObject& object, bool active) {
  // By index, looking each one up again: a hook may add or destroy components and children.
  if (RunsLifecycle()) {
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
      Component& c = *object.components_[i];
      if (active) {
        ActivateComponent(c);
      } else {
        DeactivateComponent(c);
        c.StopAllRoutines();
      }
    }
  }
  const auto& children = object.GetTransform().Children();
  for (std::size_t i = 0; i < children.size(); ++i) children[i]->GetGameObject().RefreshActiveInHierarchy();
}

// Awake depends on the object being active but not on enabled_, so a disabled component still gets
// it. OnEnable needs both.
void Scene::ActivateComponent(Component& c) {
  GameObject& object = c.GetGameObject();
  if (!RunsLifecycle() || object.destroying_) return;
  if (!c.awoken_) {
    if (!object.activeInHierarchy_) return;
    c.awoken_ = true;
    c.Awake();
  }
  // Checked after Awake, which may have disabled the component, deactivated its object or begun
  // its destruction.
  if (!c.enabled_ || c.live_ || !object.activeInHierarchy_ || object.destroying_) return;
  c.live_ = true;
  c.OnEnable();
  if (!c.live_) return;  // OnEnable disabled it again
  if (c.started_) {
    // A component that has already started goes straight back to its lists. Otherwise
    // startPending_ keeps it to one queue entry, even when it is disabled and enabled again before
    // RunStarts.
    Register(c);
  } else if (!c.startPending_) {
    c.startPending_ = true;
    pendingStarts_.emplace_back(&c);
  }
}

void Scene::DeactivateComponent(Component& c) {
  if (!c.live_) return;
  // Cleared before OnDisable, so a nested call from the hook returns at once.
  c.live_ = false;
  Unregister(c);
  c.OnDisable();
}

void Scene::Register(Component& c) {
  uint32_t hooks = c.Type().hooks;
  const uint32_t bits[3] = {HOOK_UPDATE, HOOK_LATE_UPDATE, HOOK_FIXED_UPDATE};
  for (int list = 0; list < 3; ++list) {
    if ((hooks & bits[list]) && c.listIndex_[list] == Component::NOT_LISTED) {
      c.listIndex_[list] = static_cast<uint32_t>(lists_[list].size());
      lists_[list].push_back(&c);
    }
  }
}

void Scene::CountHooked(const Component& c, int change) {
  uint32_t hooks = c.Type().hooks;
  const uint32_t bits[3] = {HOOK_UPDATE, HOOK_LATE_UPDATE, HOOK_FIXED_UPDATE};
  for (int list = 0; list < 3; ++list) {
    if (!(hooks & bits[list])) continue;
    // A change of -1 wraps to the largest size_t, and unsigned addition wraps back: a count of 5
    // becomes 4.
    hooked_[list] += static_cast<std::size_t>(change);
    KeepRoomFor(lists_[list], hooked_[list]);
  }
}

void Scene::Unregister(Component& c) {
  for (int list = 0; list < 3; ++list) {
    uint32_t index = c.listIndex_[list];
    if (index == Component::NOT_LISTED) continue;
    // The entry is nulled, not erased, because RunList may be walking this list by index; erasing
    // would shift the next component into a place already passed.
    lists_[list][index] = nullptr;
    listHoles_[list] = true;
    c.listIndex_[list] = Component::NOT_LISTED;
  }
}

template <void (Component::*Hook)()>
void Scene::RunList(int list) {
  std::vector<Component*>& items = lists_[list];
  // Components registered during the pass start with the next frame's pass.
  const std::size_t count = items.size();
  // Goes by index because a hook may register components, and the push_back can reallocate the
  // vector.
  for (std::size_t i = 0; i < count; ++i) {
    if (Component* c = items[i]) (c->*Hook)();
  }
  if (listHoles_[list]) CompactList(list);
}

// Closes the gaps in order: [A, null, C] becomes [A, C], and C's listIndex_ changes from 2 to 1.
void Scene::CompactList(int list) {
  std::vector<Component*>& items = lists_[list];
  std::size_t kept = 0;
  for (Component* c : items) {
    if (!c) continue;
    c->listIndex_[list] = static_cast<uint32_t>(kept);
    items[kept++] = c;
  }
  items.resize(kept);
  listHoles_[list] = false;
}

void Scene::RunFixedUpdate() { RunList<&Component::FixedUpdate>(FIXED_LIST); }
void Scene::RunUpdate() { RunList<&Component::Update>(UPDATE_LIST); }
void Scene::RunLateUpdate() { RunList<&Component::LateUpdate>(LATE_LIST); }

void Scene::RunStarts() {
  // Components that become live during this pass start in the next frame.
  std::swap(startsRunning_, pendingStarts_);
  for (const Ref<Component>& ref : startsRunning_) {
    Component* c = ref.Get();
    if (!c) continue;
    // Cleared even when the component is skipped below, so one that was disabled while waiting can
    // be queued again by its next activation.
    c->startPending_ = false;
    if (!c->live_ || c->started_) continue;
    c->started_ = true;
    c->Start();
    // Start may have disabled the component. If it also enabled it again, ActivateComponent has
    // listed it already, and Register skips lists that hold it.
    if (c->live_) Register(*c);
  }
  startsRunning_.clear();
}

// Queuing an object twice does no harm: after the first entry destroys it, the second Ref resolves
// to nothing.
void Scene::Destroy(Object& object) { pendingDestroy_.emplace_back(&object); }

void Scene::FlushDestroyed() {
  // By index and with a fresh size check, so objects queued by OnDestroy during the flush go in
  // the same flush.
  for (std::size_t i = 0; i < pendingDestroy_.size(); ++i) {
    if (Object* object = pendingDestroy_[i].Get()) DestroyImmediate(*object);
  }
  pendingDestroy_.clear();
}

void Scene::DestroyImmediate(Object& object) {
  if (auto* go = dynamic_cast<GameObject*>(&object)) {
    DestroyObjectImmediate(*go);
  } else if (auto* c = dynamic_cast<Component*>(&object)) {
    DestroyComponentImmediate(*c);
  }
}

void Scene::DestroyComponentImmediate(Component& component) {
  assert(dynamic_cast<Transform*>(&component) == nullptr && "a Transform goes with its GameObject");
  if (dynamic_cast<Transform*>(&component)) return;
  GameObject& object = component.GetGameObject();
  if (object.destroying_) return;  // it goes with its object
  DeactivateComponent(component);
  component.StopAllRoutines();
  if (component.awoken_) component.OnDestroy();
  auto& list = object.components_;
  auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &component; });
  if (it == list.end()) return;
  CountHooked(component, -1);
  list.erase(it);
}

void Scene::DestroyObjectImmediate(GameObject& object) {
  if (object.destroying_) return;
  auto lease = destroyedSubtree_.Borrow();
  std::vector<GameObject*>& subtree = *lease;
  CollectSubtree(object, subtree);
  // The whole subtree is marked before any hook runs: ActivateComponent then refuses its
  // components, and nested destroy calls on its objects return early.
  for (GameObject* o : subtree) o->destroying_ = true;
  // An edit scene's components never go live nor awake, so without a routine in the scene
  // there is nothing to stop or tell, and its objects (templates' trees, rebuilt when their
  // files change) go without two more visits of every component.
  bool hooks = RunsLifecycle();
  if (hooks || scheduler_.RunningCount() > 0) {
    // By index: a hook may add a component to an object that is going anyway.
    for (GameObject* o : subtree) {
      for (std::size_t i = 0; i < o->components_.size(); ++i) {
        Component& c = *o->components_[i];
        DeactivateComponent(c);
        c.StopAllRoutines();
      }
    }
  }
  if (hooks) {
    // A second pass, so OnDisable has run across the subtree before the first OnDestroy.
    // Components that never had Awake get no OnDestroy.
    for (GameObject* o : subtree) {
      for (std::size_t i = 0; i < o->components_.size(); ++i) {
        Component& c = *o->components_[i];
        if (c.awoken_) c.OnDestroy();
      }
    }
  }
  Transform& t = object.GetTransform();
  if (t.Parent()) {
    t.DetachFromParent();
  } else {
    auto it = std::find(roots_.begin(), roots_.end(), &object);
    if (it != roots_.end()) roots_.erase(it);
  }
  // Children first, so no object outlives the parent it points at.
  for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) RemoveOwned(**it);
}

// Removes in constant time by moving the last object into the gap. Removing index 1 of 4 moves the
// object at 3 to 1 and updates its ownerIndex_; the order of objects_ is not kept.
void Scene::RemoveOwned(GameObject& object) {
  std::size_t index = object.ownerIndex_;
  assert(objects_[index].get() == &object);
  std::unique_ptr<GameObject> owned = std::move(objects_[index]);
  if (index + 1 != objects_.size()) {
    objects_[index] = std::move(objects_.back());
    objects_[index]->ownerIndex_ = index;
  }
  objects_.pop_back();
  ++objectsVersion_;
  // These children were freed earlier in the reverse pass, so the pointers must not be used again.
  owned->GetTransform().children_.clear();
  owned.reset();
}

void Scene::DontDestroyOnLoad(GameObject& object) { object.GetTransform().Root().GetGameObject().persistent_ = true; }

void Scene::DestroyNonPersistent() {
  // Looking at roots is enough, since DontDestroyOnLoad marks the root of the tree it is given.
  for (const Ref<GameObject>& root : Snapshot(roots_)) {
    if (root && !root->persistent_) DestroyObjectImmediate(*root);
  }
}

// Ignores persistent_: kept objects go as well.
void Scene::Clear() {
  pendingDestroy_.clear();
  while (!roots_.empty()) DestroyObjectImmediate(*roots_.back());
  // Objects still detached (an Instantiate interrupted by a bug) go too.
  while (!objects_.empty()) DestroyObjectImmediate(*objects_.back());
}

void Scene::NotifyApplicationQuit() {
  // Collected first, because a hook may create or destroy objects and so change the lists being
  // walked.
  std::vector<Ref<Component>> live;
  for (const auto& o : objects_) {
    for (const auto& c : o->components_) {
      if (c->live_) live.emplace_back(c.get());
    }
  }
  for (const Ref<Component>& c : live) {
    if (c) c->OnApplicationQuit();
  }
}

}  // namespace engine
