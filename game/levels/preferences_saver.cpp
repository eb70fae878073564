/*
 * Offers Save as a registered operation that writes the preferences out; where no preferences
 * service is found, the call does nothing.
 */
#include "game/levels/preferences_saver.h"

#include "engine/platform/preferences.h"
#include "engine/scene/services.h"
#include "engine/scene/type_builder.h"

void PreferencesSaver::Save() {
  if (auto* preferences = GetServices().Find<engine::Preferences>()) preferences->Save();
}

void PreferencesSaver::Reflect(engine::TypeBuilder<PreferencesSaver>& type) {
  type.Operation("Save", &PreferencesSaver::Save);
}

ENGINE_REGISTER(PreferencesSaver, engine::Component)
