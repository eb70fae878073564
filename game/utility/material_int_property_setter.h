// MaterialIntPropertySetter: sets one integer property of one renderer's own material (a
// depth-test mode, a variant index) for designer-bound events to call.
#pragma once

#include <string>

#include "engine/render/renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"

class MaterialIntPropertySetter : public engine::Component {
 public:
  std::string propertyName;

  // Nothing without a renderer.
  void SetInt(int value);

  static void Reflect(engine::TypeBuilder<MaterialIntPropertySetter>& type);

 private:
  engine::Ref<engine::Renderer> renderer;
};
