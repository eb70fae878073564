/*
 * Keeps a graphic joined to InterfaceSystem's module between OnEnable and OnDisable, and registers
 * its fields.
 */
#include "engine/ui/graphic.h"

#include "engine/frame/module_membership.h"
#include "engine/scene/type_builder.h"
#include "engine/ui/interface_system.h"
#include "engine/ui/rect_transform.h"

namespace engine {

RectTransform* Graphic::Rect() const { return GetComponent<RectTransform>(); }

// A derived class that overrides OnEnable or OnDisable must call these too, or its membership no
// longer follows its enabled state.
void Graphic::OnEnable() { JoinModule<InterfaceSystem>(*this); }
void Graphic::OnDisable() { LeaveModule<InterfaceSystem>(*this); }

void Graphic::Reflect(TypeBuilder<Graphic>& type) {
  type.Field("color", &Graphic::color)
      .Field("material", &Graphic::material)
      .Field("raycastTarget", &Graphic::raycastTarget)
      .Operation("SetColor", &Graphic::SetColor);
}

}  // namespace engine

ENGINE_REGISTER_AS(engine::Graphic, engine::Component, "Graphic")
