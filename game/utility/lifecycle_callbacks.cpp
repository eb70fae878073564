/*
 * Exposes the five events to scene data by name. They are fired from the overrides in the class
 * itself, so nothing here decides when they run.
 */
#include "game/utility/lifecycle_callbacks.h"

#include "engine/scene/type_builder.h"
#include "game/shared/designer_event_type.h"

namespace Verdane::Utility {

void LifecycleCallbacks::Reflect(engine::TypeBuilder<LifecycleCallbacks>& type) {
  // These strings are the names data binds to, whatever the members are called.
  type.Field("CreatedCallback", &LifecycleCallbacks::CreatedCallback)
      .Field("EnabledCallback", &LifecycleCallbacks::EnabledCallback)
      .Field("FirstFrameCallback", &LifecycleCallbacks::FirstFrameCallback)
      .Field("DisabledCallback", &LifecycleCallbacks::DisabledCallback)
      .Field("DestroyedCallback", &LifecycleCallbacks::DestroyedCallback);
}

}  // namespace Verdane::Utility

ENGINE_REGISTER_AS(Verdane::Utility::LifecycleCallbacks, engine::Component, "LifecycleCallbacks")
