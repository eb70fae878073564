// Turns the touching pairs that Bullet's contact manifolds hold after a step into the
// step's events: a trigger entry once per entry, and begin, continue and end for solid
// contacts. Pairs are keyed by the colliders' handles, so a destroyed collider's pairs can
// never be mistaken for a newcomer's.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/physics/collision.h"
#include "engine/scene/object.h"

class btDispatcher;

namespace engine {

struct ContactPair {
  ObjectHandle a;  // the lesser handle
  ObjectHandle b;
  bool trigger = false;
  // The order Bullet reported it in, so that a pair found in several manifolds merges their
  // points in the same order whichever standard library sorts them.
  uint32_t found = 0;
  int contactCount = 0;
  ContactPoint contacts[Collision::MAX_CONTACTS];  // normals point from b towards a
};

enum class ContactEventKind { TriggerEnter, CollisionEnter, CollisionStay, CollisionExit };

// Points into the tracker's lists: valid until its next Update.
struct ContactEvent {
  ContactEventKind kind;
  const ContactPair* pair;
};

class ContactTracker {
 public:
  // Contacts this close count as touching, so bodies resting on each other do not flicker
  // between begin and end.
  static constexpr float CONTACT_OFFSET = 0.01f;

  // The events of the step that just ran, in a stable order (by the pairs' handles).
  const std::vector<ContactEvent>& Update(btDispatcher& dispatcher);
  // Room for as many touching pairs as there are colliders, which a game's steps seldom
  // pass: kept as colliders join, so the first crowded step of a level does not grow the lists.
  void KeepRoomForColliders(std::size_t colliders);

 private:
  void Collect(btDispatcher& dispatcher);

  // The step's entries as found, then their keys in order, then the entries in that order.
  struct Key {
    ObjectHandle a;
    ObjectHandle b;
    uint32_t found;
  };
  std::vector<ContactPair> found_;
  std::vector<Key> order_;
  std::vector<ContactPair> previous_;
  std::vector<ContactPair> current_;
  std::vector<ContactEvent> events_;
};

}  // namespace engine
