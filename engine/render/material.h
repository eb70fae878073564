// Material: how a surface is drawn: a shader name, a colour, and named float and integer
// properties the shader reads ("_Progress", a depth-test mode). Materials are assets shared by
// the renderers that name them; a renderer that changes its material gets its own instance.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/rgba.h"
#include "engine/scene/asset.h"

namespace engine {

template <class T>
class TypeBuilder;

struct MaterialFloat {
  std::string name;
  float value = 0.0f;
  bool operator==(const MaterialFloat&) const = default;
  static void Reflect(TypeBuilder<MaterialFloat>& type);
};

struct MaterialInt {
  std::string name;
  int value = 0;
  bool operator==(const MaterialInt&) const = default;
  static void Reflect(TypeBuilder<MaterialInt>& type);
};

class Material final : public Asset {
 public:
  std::string shader = "Standard";
  Rgba color = Rgba::White();
  std::vector<MaterialFloat> floats;
  std::vector<MaterialInt> ints;

  // Whether the material has a float or integer property of that name.
  bool HasProperty(std::string_view name) const;
  // A missing property reads as 0; setting one that is missing adds it.
  float GetFloat(std::string_view name) const;
  void SetFloat(std::string_view name, float value);
  int GetInt(std::string_view name) const;
  void SetInt(std::string_view name, int value);
  void SetColor(Rgba value) { color = value; }

  // A copy with the same shader, colour and properties, named "<name> (Instance)".
  std::unique_ptr<Material> Copy() const;

  static void Reflect(TypeBuilder<Material>& type);
};

}  // namespace engine
