// Hands a step's contact events to the components of both colliders' objects (and of the
// objects of their rigid bodies). Callbacks may disable, deactivate or destroy anything:
// every call first checks that both sides still stand.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/physics/internal/contact_tracker.h"
#include "engine/scene/ref.h"

namespace engine {

class Component;

class ContactDelivery {
 public:
  // The listeners on one side of a contact (a collider's object and its body's) seldom pass
  // this: room kept from the start, so the first busy contact of play does not grow it.
  static constexpr std::size_t TARGET_ROOM = 16;

  ContactDelivery() { targets_.reserve(TARGET_ROOM); }

  void Deliver(const std::vector<ContactEvent>& events);

 private:
  void DeliverSide(const ContactEvent& event, ObjectHandle self, ObjectHandle other, bool flip);

  std::vector<Ref<Component>> targets_;
};

}  // namespace engine
