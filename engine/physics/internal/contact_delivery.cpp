/*
 * Tells each contact event to side a and then side b, in the order the tracker listed them. For
 * each side the listeners are gathered first and called afterwards, so a callback that changes an
 * object's components cannot disturb the walk. They are held as Refs, which are resolved again
 * before each call.
 */
#include "engine/physics/internal/contact_delivery.h"

#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/game_object.h"
#include "engine/types/type_info.h"

namespace engine {

namespace {

// Appends without clearing, so the caller can gather a collider's object and its body's object
// into one list. A component is taken if its type has at least one bit of `hook`.
void AddListenersOf(const GameObject& object, uint32_t hook, std::vector<Ref<Component>>& out) {
  for (const auto& c : object.Components()) {
    if (c->Type().hooks & hook) out.emplace_back(c.get());
  }
}

void FillCollision(const ContactEvent& event, Collider& self, Collider& other, bool flip, Collision& collision) {
  collision.collider = other;
  collision.rigidbody = other.AttachedRigidbody();
  collision.thisCollider = self;
  // An ended pair comes from the last step's list and may still count 3 points, say, but its
  // event's `contacts` is null, so the count must be 0 here.
  collision.contactCount = event.kind == ContactEventKind::CollisionExit ? 0 : event.pair->contactCount;
  for (int i = 0; i < collision.contactCount; ++i) {
    collision.contacts[i] = event.contacts[i];
    // Stored normals run from b towards a, so side a takes them as they are; for side b, (0, 1, 0)
    // becomes (0, -1, 0).
    if (flip) collision.contacts[i].normal = -collision.contacts[i].normal;
  }
}

}  // namespace

void ContactDelivery::Deliver(const std::vector<ContactEvent>& events) {
  for (const ContactEvent& event : events) {
    DeliverSide(event, event.pair->a, event.pair->b, false);
    DeliverSide(event, event.pair->b, event.pair->a, true);
  }
}

void ContactDelivery::DeliverSide(const ContactEvent& event, ObjectHandle selfHandle, ObjectHandle otherHandle,
                                  bool flip) {
  Ref<Collider> selfRef = Ref<Collider>::FromHandle(selfHandle);
  Ref<Collider> otherRef = Ref<Collider>::FromHandle(otherHandle);
  Collider* self = selfRef.Get();
  Collider* other = otherRef.Get();
  // A destroyed side leaves nothing behind; a disabled one reports nothing, though the
  // other side still hears that their contact ended.
  if (!self || !other || !self->IsActiveAndEnabled()) return;
  if (event.kind != ContactEventKind::CollisionExit && !other->IsActiveAndEnabled()) return;

  uint32_t hook = event.kind == ContactEventKind::TriggerEnter ? HOOK_TRIGGER_ENTER : HOOK_COLLISION;
  targets_.clear();
  AddListenersOf(self->GetGameObject(), hook, targets_);
  // When the body sits on the collider's own object, its listeners are already in the list and
  // would be called twice.
  if (Rigidbody* body = self->AttachedRigidbody(); body && &body->GetGameObject() != &self->GetGameObject()) {
    AddListenersOf(body->GetGameObject(), hook, targets_);
  }
  if (targets_.empty()) return;
  if (event.kind == ContactEventKind::TriggerEnter) {
    for (const Ref<Component>& ref : targets_) {
      Component* target = ref.Get();
      // An earlier listener may have destroyed either collider, so the raw pointers are fetched
      // anew before they are dereferenced.
      other = otherRef.Get();
      self = selfRef.Get();
      if (target && other && self && target->IsActiveAndEnabled()) target->OnTriggerEnter(*other, *self);
    }
    return;
  }
  Collision collision;
  FillCollision(event, *self, *other, flip, collision);
  for (const Ref<Component>& ref : targets_) {
    Component* target = ref.Get();
    if (!target || !otherRef || !target->IsActiveAndEnabled()) continue;
    switch (event.kind) {
      case ContactEventKind::CollisionEnter: target->OnCollisionEnter(collision); break;
      case ContactEventKind::CollisionStay: target->OnCollisionStay(collision); break;
      default: target->OnCollisionExit(collision); break;
    }
  }
}

}  // namespace engine
