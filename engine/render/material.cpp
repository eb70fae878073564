/*
 * Keeps a material's named values in two separate lists, one for floats and one for ints, searched
 * by name through shared templates. Reading never adds an entry; setting does.
 */
#include "engine/render/material.h"

#include <algorithm>

#include "engine/scene/type_builder.h"

namespace engine {

namespace {

// A linear search that returns the first match, or null. The pointer goes stale once the list
// grows.
template <class P>
auto* FindProperty(std::vector<P>& list, std::string_view name) {
  auto it = std::find_if(list.begin(), list.end(), [name](const P& p) { return p.name == name; });
  return it == list.end() ? nullptr : &*it;
}

template <class P>
const P* FindProperty(const std::vector<P>& list, std::string_view name) {
  // Casting const away is harmless here, because the other overload only reads and the result
  // becomes const again.
  return FindProperty(const_cast<std::vector<P>&>(list), name);
}

// Updating in place keeps names unique within the list, as long as entries are added through here.
template <class P, class V>
void SetProperty(std::vector<P>& list, std::string_view name, V value) {
  if (P* p = FindProperty(list, name)) {
    p->value = value;
  } else {
    list.push_back({std::string(name), value});
  }
}

}  // namespace

bool Material::HasProperty(std::string_view name) const {
  return FindProperty(floats, name) != nullptr || FindProperty(ints, name) != nullptr;
}

// Looks only at floats: after SetInt("_Mode", 2), HasProperty("_Mode") is true but
// GetFloat("_Mode") is still 0.
float Material::GetFloat(std::string_view name) const {
  const MaterialFloat* p = FindProperty(floats, name);
  return p ? p->value : 0.0f;
}

void Material::SetFloat(std::string_view name, float value) { SetProperty(floats, name, value); }

int Material::GetInt(std::string_view name) const {
  const MaterialInt* p = FindProperty(ints, name);
  return p ? p->value : 0;
}

void Material::SetInt(std::string_view name, int value) { SetProperty(ints, name, value); }

// The lists are copied by value, so changing the copy leaves the original alone. Copying a copy
// adds the suffix a second time.
std::unique_ptr<Material> Material::Copy() const {
  auto copy = std::make_unique<Material>();
  copy->shader = shader;
  copy->color = color;
  copy->floats = floats;
  copy->ints = ints;
  copy->SetName(Name() + " (Instance)");
  return copy;
}

void MaterialFloat::Reflect(TypeBuilder<MaterialFloat>& type) {
  type.Field("name", &MaterialFloat::name).Field("value", &MaterialFloat::value);
}

void MaterialInt::Reflect(TypeBuilder<MaterialInt>& type) {
  type.Field("name", &MaterialInt::name).Field("value", &MaterialInt::value);
}

void Material::Reflect(TypeBuilder<Material>& type) {
  type.Field("shader", &Material::shader)
      .Field("color", &Material::color)
      .Field("floats", &Material::floats)
      .Field("ints", &Material::ints)
      .Operation("SetColor", &Material::SetColor);
}

}  // namespace engine

ENGINE_REGISTER_AS(engine::MaterialFloat, void, "MaterialFloat")
ENGINE_REGISTER_AS(engine::MaterialInt, void, "MaterialInt")
ENGINE_REGISTER_AS(engine::Material, engine::Asset, "Material")
