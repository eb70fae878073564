// UIPauseMenuReload: gives the pause menu's reload button a channel to raise.
#pragma once

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "game/shared/event_channel.h"

class UIPauseMenuReload : public engine::Component {
 public:
  engine::Ref<EventChannel<>> reload;

  void Reload();

  static void Reflect(engine::TypeBuilder<UIPauseMenuReload>& type);
};
