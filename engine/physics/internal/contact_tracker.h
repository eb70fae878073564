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

// One touching pair of a step: small, so that sorting the step's pairs and comparing them
// with the last step's moves few bytes. Its points lie in the tracker's list of points.
struct ContactPair {
  ObjectHandle a;  // the lesser handle
  ObjectHandle b;
  // The order Bullet reported it in, so that a pair found in several manifolds merges their
  // points in the same order whichever standard library sorts them.
  uint32_t found = 0;
  uint32_t firstContact = 0;  // where its points start in the step's points
  uint8_t contactCount = 0;   // trigger entries carry none
  bool trigger = false;
};

enum class ContactEventKind { TriggerEnter, CollisionEnter, CollisionStay, CollisionExit };

// Points into the tracker's lists: valid until its next Update.
struct ContactEvent {
  ContactEventKind kind;
  const ContactPair* pair;
  const ContactPoint* contacts;  // pair->contactCount of them, normals from b towards a; none for an end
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
  const ContactPoint* PointsOf(const ContactPair& pair) const { return points_.data() + pair.firstContact; }

  // The last step's pairs, and this step's entries as found, sorted and merged in place into
  // one a pair. Points are kept for solid entries only, each written once as it is read (a
  // pair found in several manifolds gathers its points after them, unless they follow on).
  std::vector<ContactPair> previous_;
  std::vector<ContactPair> current_;
  std::vector<ContactPoint> points_;
  std::vector<ContactEvent> events_;
};

}  // namespace engine
