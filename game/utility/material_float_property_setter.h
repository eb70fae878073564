// MaterialFloatPropertySetter: sets one float property of one renderer's own material, at
// once or through a tween that announces its end, for designer-bound events to call.
#pragma once

#include <string>

#include "engine/render/renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/tween/ease.h"
#include "game/shared/designer_event.h"

class MaterialFloatPropertySetter : public engine::Component {
 public:
  std::string propertyName;
  float duration = 1.0f;
  engine::Ease ease = engine::DEFAULT_EASE;

  // Nothing without a renderer.
  void SetFloat(float value);
  // From the property's present value to `toValue` over `duration` seconds of game time,
  // then `onComplete`. Without a renderer there is nothing to tween and nothing to announce;
  // a renderer destroyed meanwhile ends the writes but not the announcement.
  void SetFloatTween(float toValue);

  static void Reflect(engine::TypeBuilder<MaterialFloatPropertySetter>& type);

 private:
  engine::Ref<engine::Renderer> renderer;
  DesignerEvent<> onComplete;
};
