/*
 * Passes each Reload call on to the channel held in the field, keeping no state of its own.
 */
#include "game/interface/ui_pause_menu_reload.h"

#include "engine/scene/type_builder.h"

void UIPauseMenuReload::Reload() {
  RaiseIfAssigned(reload);
}

void UIPauseMenuReload::Reflect(engine::TypeBuilder<UIPauseMenuReload>& type) {
  type.Field("reload", &UIPauseMenuReload::reload).Operation("Reload", &UIPauseMenuReload::Reload);
}

ENGINE_REGISTER(UIPauseMenuReload, engine::Component)
