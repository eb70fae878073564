// Hands a step's contact events to the components of both colliders' objects (and of the
// objects of their rigid bodies). Callbacks may disable, deactivate or destroy anything:
// every call first checks that both sides still stand.
#pragma once

#include <vector>

#include "engine/physics/internal/contact_tracker.h"
#include "engine/scene/ref.h"

namespace engine {

class Component;

class ContactDelivery {
 public:
  void Deliver(const std::vector<ContactEvent>& events);

 private:
  void DeliverSide(const ContactEvent& event, ObjectHandle self, ObjectHandle other, bool flip);

  std::vector<Ref<Component>> targets_;
};

}  // namespace engine
