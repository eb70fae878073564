// SceneField: a scene's name as a designer value, usable wherever the name's text is
// expected (a scene-loading call takes it as it is).
#pragma once

#include <string>

namespace engine {
template <class T>
class TypeBuilder;
}

namespace Verdane::Utility {

struct SceneField {
  std::string sceneName;

  operator const std::string&() const { return sceneName; }  // NOLINT: converts like the text it names
  bool operator==(const SceneField&) const = default;

  static void Reflect(engine::TypeBuilder<SceneField>& type);
};

}  // namespace Verdane::Utility
