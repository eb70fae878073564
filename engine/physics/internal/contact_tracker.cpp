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

// Pairs and their sorting keys alike.
template <class X, class Y>
bool PairLess(const X& x, const Y& y) {
  if (x.a != y.a) return HandleLess(x.a, y.a);
  return HandleLess(x.b, y.b);
}

template <class X, class Y>
bool SamePair(const X& x, const Y& y) {
  return x.a == y.a && x.b == y.b;
}

// A total order: std::sort leaves equal elements in an order of its own, which differs
// between standard libraries (and so would the points a pair keeps).
template <class T>
bool PairThenFound(const T& x, const T& y) {
  if (!SamePair(x, y)) return PairLess(x, y);
  return x.found < y.found;
}

}  // namespace

void ContactTracker::KeepRoomForColliders(std::size_t colliders) {
  KeepRoomFor(previous_, colliders);
  // What a step finds before it is merged into one entry a pair, and the points of those.
  KeepRoomFor(current_, colliders);
  KeepRoomFor(points_, colliders * Collision::MAX_CONTACTS);
  // An event for each pair of the last step and of this one at most.
  KeepRoomFor(events_, 2 * colliders);
}

void ContactTracker::Collect(btDispatcher& dispatcher) {
  current_.clear();
  points_.clear();
  const int manifolds = dispatcher.getNumManifolds();
  for (int m = 0; m < manifolds; ++m) {
    const btPersistentManifold& manifold = *dispatcher.getManifoldByIndexInternal(m);
    if (manifold.getNumContacts() == 0) continue;
    // A manifold holds the points of one pair of parts; a point naming other parts (which
    // Bullet does not do) would start an entry of its own. Between objects of one part each,
    // every point names the same two colliders.
    const bool oneEach = BulletWorld::HasOnePart(manifold.getBody0()) && BulletWorld::HasOnePart(manifold.getBody1());
    const ColliderProxy* first0 = nullptr;
    const ColliderProxy* first1 = nullptr;
    const ColliderProxy* p0 = nullptr;
    const ColliderProxy* p1 = nullptr;
    int index0 = -2;
    int index1 = -2;
    bool swapped = false;
    for (int i = 0; i < manifold.getNumContacts(); ++i) {
      const btManifoldPoint& point = manifold.getContactPoint(i);
      if (point.getDistance() >= CONTACT_OFFSET) continue;
      if (point.m_index0 != index0 || point.m_index1 != index1) {
        index0 = point.m_index0;
        index1 = point.m_index1;
        p0 = BulletWorld::ProxyAt(manifold.getBody0(), index0);
        p1 = BulletWorld::ProxyAt(manifold.getBody1(), index1);
      }
      if (!p0 || !p1 || p0 == p1) continue;
      if (p0 != first0 || p1 != first1) {
        first0 = p0;
        first1 = p1;
        ContactPair& pair = current_.emplace_back();
        pair.found = static_cast<uint32_t>(current_.size() - 1);
        pair.firstContact = static_cast<uint32_t>(points_.size());
        pair.a = p0->handle;
        pair.b = p1->handle;
        swapped = HandleLess(pair.b, pair.a);
        if (swapped) std::swap(pair.a, pair.b);
        pair.trigger = p0->trigger || p1->trigger;
      }
      ContactPair& pair = current_.back();
      // Trigger entries carry no contact points, so the rest of the manifold adds nothing.
      if (pair.trigger) {
        if (oneEach) break;
        continue;
      }
      if (pair.contactCount == Collision::MAX_CONTACTS) continue;
      // Bullet's normal points from body 1 towards body 0.
      ++pair.contactCount;
      ContactPoint& contact = points_.emplace_back();
      contact.point = FromBullet((point.getPositionWorldOnA() + point.getPositionWorldOnB()) * 0.5f);
      contact.normal = FromBullet(swapped ? -point.m_normalWorldOnB : point.m_normalWorldOnB);
      contact.separation = point.getDistance();
    }
  }
  std::sort(current_.begin(), current_.end(), PairThenFound<ContactPair>);
  // One entry per pair, with up to MAX_CONTACTS of its points: a pair found more than once
  // gathers them in the order found, where they lie unless another entry's are in the way.
  auto into = current_.begin();
  for (auto entry = current_.begin(); entry != current_.end(); ++entry) {
    if (into == current_.begin() || !SamePair(into[-1], *entry)) {
      if (into != entry) *into = *entry;
      ++into;
      continue;
    }
    ContactPair& pair = into[-1];
    const int room = Collision::MAX_CONTACTS - pair.contactCount;
    const int added = std::min<int>(entry->contactCount, room);
    if (added == 0) continue;
    if (pair.firstContact + pair.contactCount != entry->firstContact) {
      if (pair.firstContact + pair.contactCount != points_.size()) {
        const uint32_t from = pair.firstContact;
        pair.firstContact = static_cast<uint32_t>(points_.size());
        for (int j = 0; j < pair.contactCount; ++j) points_.push_back(ContactPoint(points_[from + j]));
      }
      for (int j = 0; j < added; ++j) points_.push_back(ContactPoint(points_[entry->firstContact + j]));
    }
    pair.contactCount = static_cast<uint8_t>(pair.contactCount + added);
  }
  current_.erase(into, current_.end());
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
      const ContactPair& pair = current_[c];
      if (!pair.trigger) events_.push_back({ContactEventKind::CollisionStay, &pair, PointsOf(pair)});
      ++p;
      ++c;
    } else if (takeCurrent) {
      const ContactPair& pair = current_[c++];
      events_.push_back({pair.trigger ? ContactEventKind::TriggerEnter : ContactEventKind::CollisionEnter, &pair,
                         PointsOf(pair)});
    } else {
      const ContactPair& pair = previous_[p++];
      if (!pair.trigger) events_.push_back({ContactEventKind::CollisionExit, &pair, nullptr});
    }
  }
  // The events point into both lists and this step's points, which keep their places until
  // the next Update.
  std::swap(previous_, current_);
  return events_;
}

}  // namespace engine
