/*
 * Writes one named float property of a renderer's material, either at once or by a tween that
 * starts from the property's current value. Only the tweened path raises onComplete.
 */
#include "game/utility/material_float_property_setter.h"

#include "engine/scene/services.h"
#include "engine/scene/type_builder.h"
#include "engine/tween/tweens.h"
#include "game/shared/designer_event_type.h"

void MaterialFloatPropertySetter::SetFloat(float value) {
  if (engine::Renderer* r = renderer.Get()) r->GetMaterial().SetFloat(propertyName, value);
}

void MaterialFloatPropertySetter::SetFloatTween(float toValue) {
  engine::Renderer* r = renderer.Get();
  // Without a renderer no tween starts, so onComplete is not raised either.
  if (!r) return;
  // The tween belongs to this component, so it ends with it; the renderer is looked up anew
  // on every step.
  GetServices()
      .Get<engine::Tweens>()
      .To([this] { return renderer ? renderer->GetMaterial().GetFloat(propertyName) : 0.0f; },
          [this](float v) {
            // If the renderer goes away midway, the write is skipped but the tween is not stopped
            // here. The property name is also read on each step, so a change to it applies to the
            // running tween.
            if (engine::Renderer* target = renderer.Get()) target->GetMaterial().SetFloat(propertyName, v);
          },
          toValue, duration)
      .SetEase(ease)
      .SetTarget(*this)
      .OnComplete([this] { onComplete.Invoke(); });
}

void MaterialFloatPropertySetter::Reflect(engine::TypeBuilder<MaterialFloatPropertySetter>& type) {
  type.Field("propertyName", &MaterialFloatPropertySetter::propertyName)
      .Field("duration", &MaterialFloatPropertySetter::duration)
      .Field("ease", &MaterialFloatPropertySetter::ease)
      .Field("renderer", &MaterialFloatPropertySetter::renderer)
      .Field("onComplete", &MaterialFloatPropertySetter::onComplete)
      .Operation("SetFloat", &MaterialFloatPropertySetter::SetFloat)
      .Operation("SetFloatTween", &MaterialFloatPropertySetter::SetFloatTween);
}

// The class is outside any namespace, so it registers without a separate short name.
ENGINE_REGISTER(MaterialFloatPropertySetter, engine::Component)
