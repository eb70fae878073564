#include "engine/physics/internal/contact_tracker.h"

#include <BulletCollision/BroadphaseCollision/btDispatcher.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

#include <algorithm>

#include "engine/core/keep_room.h"
#include "engine/physics/internal/bullet_convert.h"
#include "engine/physics/internal/bullet_world.h"
#include "engine/physics/collider.h"

namespace engine {

namespace {

bool HandleLess(ObjectHandle x, ObjectHandle y) {
  return x.index != y.index ? x.index < y.index : x.generation < y.generation;
}

bool PairLess(const ContactPair& x, const ContactPair& y) {
  if (x.a != y.a) return HandleLess(x.a, y.a);
  return HandleLess(x.b, y.b);
}

bool SamePair(const ContactPair& x, const ContactPair& y) { return x.a == y.a && x.b == y.b; }

// A total order: std::sort leaves equal elements in an order of its own, which differs
// between standard libraries (and so would the points a pair keeps).
bool PairThenFound(const ContactPair& x, const ContactPair& y) {
  if (!SamePair(x, y)) return PairLess(x, y);
  return x.found < y.found;
}

}  // namespace

void ContactTracker::KeepRoomForColliders(std::size_t colliders) {
  KeepRoomFor(previous_, colliders);
  KeepRoomFor(current_, colliders);
  // An event for each pair of the last step and of this one at most.
  KeepRoomFor(events_, 2 * colliders);
}

void ContactTracker::Collect(btDispatcher& dispatcher) {
  current_.clear();
  const int manifolds = dispatcher.getNumManifolds();
  for (int m = 0; m < manifolds; ++m) {
    const btPersistentManifold& manifold = *dispatcher.getManifoldByIndexInternal(m);
    // A manifold holds the points of one pair of parts; a point naming other parts (which
    // Bullet does not do) would start an entry of its own.
    const Collider* first0 = nullptr;
    const Collider* first1 = nullptr;
    Collider* c0 = nullptr;
    Collider* c1 = nullptr;
    int index0 = -2;
    int index1 = -2;
    bool swapped = false;
    for (int i = 0; i < manifold.getNumContacts(); ++i) {
      const btManifoldPoint& point = manifold.getContactPoint(i);
      if (point.getDistance() >= CONTACT_OFFSET) continue;
      if (point.m_index0 != index0 || point.m_index1 != index1) {
        index0 = point.m_index0;
        index1 = point.m_index1;
        c0 = BulletWorld::ColliderAt(manifold.getBody0(), index0);
        c1 = BulletWorld::ColliderAt(manifold.getBody1(), index1);
      }
      if (!c0 || !c1 || c0 == c1) continue;
      if (c0 != first0 || c1 != first1) {
        first0 = c0;
        first1 = c1;
        ContactPair& pair = current_.emplace_back();
        pair.found = static_cast<uint32_t>(current_.size() - 1);
        pair.a = c0->Handle();
        pair.b = c1->Handle();
        swapped = HandleLess(pair.b, pair.a);
        if (swapped) std::swap(pair.a, pair.b);
        pair.trigger = c0->IsTrigger() || c1->IsTrigger();
      }
      ContactPair& pair = current_.back();
      // Trigger entries carry no contact points.
      if (pair.trigger || pair.contactCount == Collision::MAX_CONTACTS) continue;
      // Bullet's normal points from body 1 towards body 0.
      ContactPoint& contact = pair.contacts[pair.contactCount++];
      contact.point = FromBullet((point.getPositionWorldOnA() + point.getPositionWorldOnB()) * 0.5f);
      contact.normal = FromBullet(swapped ? -point.m_normalWorldOnB : point.m_normalWorldOnB);
      contact.separation = point.getDistance();
    }
  }
  std::sort(current_.begin(), current_.end(), PairThenFound);
  // One entry per pair, with up to MAX_CONTACTS of its points.
  std::size_t kept = 0;
  for (std::size_t i = 0; i < current_.size(); ++i) {
    if (kept > 0 && SamePair(current_[kept - 1], current_[i])) {
      ContactPair& into = current_[kept - 1];
      for (int j = 0; j < current_[i].contactCount && into.contactCount < Collision::MAX_CONTACTS; ++j) {
        into.contacts[into.contactCount++] = current_[i].contacts[j];
      }
      continue;
    }
    current_[kept++] = current_[i];
  }
  current_.resize(kept);
}

const std::vector<ContactEvent>& ContactTracker::Update(btDispatcher& dispatcher) {
  Collect(dispatcher);
  events_.clear();
  std::size_t p = 0;
  std::size_t c = 0;
  while (p < previous_.size() || c < current_.size()) {
    bool takeCurrent = p == previous_.size() || (c < current_.size() && !PairLess(previous_[p], current_[c]));
    bool both = takeCurrent && p < previous_.size() && SamePair(previous_[p], current_[c]);
    if (both) {
      if (!current_[c].trigger) events_.push_back({ContactEventKind::CollisionStay, &current_[c]});
      ++p;
      ++c;
    } else if (takeCurrent) {
      const ContactPair& pair = current_[c++];
      events_.push_back({pair.trigger ? ContactEventKind::TriggerEnter : ContactEventKind::CollisionEnter, &pair});
    } else {
      const ContactPair& pair = previous_[p++];
      if (!pair.trigger) events_.push_back({ContactEventKind::CollisionExit, &pair});
    }
  }
  // The events point into both lists, which keep their places until the next Update.
  std::swap(previous_, current_);
  return events_;
}

}  // namespace engine
