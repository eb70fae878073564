// LifecycleCallbacks: designer-bound events for the moments of a component's life (created,
// enabled, first frame, disabled, destroyed), so a scene can react to them as data.
#pragma once

#include "engine/scene/component.h"
#include "game/shared/designer_event.h"

namespace Verdane::Utility {

class LifecycleCallbacks : public engine::Component {
 public:
  DesignerEvent<> CreatedCallback;
  DesignerEvent<> EnabledCallback;
  DesignerEvent<> FirstFrameCallback;
  DesignerEvent<> DisabledCallback;
  DesignerEvent<> DestroyedCallback;

  void Awake() override { CreatedCallback.Invoke(); }
  void OnEnable() override { EnabledCallback.Invoke(); }
  void Start() override { FirstFrameCallback.Invoke(); }
  void OnDisable() override { DisabledCallback.Invoke(); }
  void OnDestroy() override { DestroyedCallback.Invoke(); }

  static void Reflect(engine::TypeBuilder<LifecycleCallbacks>& type);
};

}  // namespace Verdane::Utility
