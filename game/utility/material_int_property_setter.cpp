/*
 * Hands each integer it receives straight to the bound renderer's material under `propertyName`,
 * which is read at every call; registration exposes SetInt and both fields by name.
 */
#include "game/utility/material_int_property_setter.h"

#include "engine/scene/type_builder.h"

void MaterialIntPropertySetter::SetInt(int value) {
  if (engine::Renderer* r = renderer.Get()) r->GetMaterial().SetInt(propertyName, value);
}

void MaterialIntPropertySetter::Reflect(engine::TypeBuilder<MaterialIntPropertySetter>& type) {
  type.Field("propertyName", &MaterialIntPropertySetter::propertyName)
      .Field("renderer", &MaterialIntPropertySetter::renderer)
      .Operation("SetInt", &MaterialIntPropertySetter::SetInt);
}

ENGINE_REGISTER(MaterialIntPropertySetter, engine::Component)
