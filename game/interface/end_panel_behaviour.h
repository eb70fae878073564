// EndPanelBehaviour: shows the win or the lose panel a designer-set time of game time after
// the level ends, by raising the channel the panel answers. Pause and slow motion stretch the
// wait; a wait once started always ends in its channel unless the component's object goes.
#pragma once

#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "game/shared/event_channel.h"
#include "game/shared/value_ref.h"

namespace Verdane::Managers {

class EndPanelBehaviour : public engine::Component {
 public:
  static constexpr const char* MISSING_REFERENCES = "Missing references: EndPanelBehaviour";

  ValueRef<float> delayToShowWinPanel;
  ValueRef<float> delayToShowLosePanel;
  engine::Ref<EventChannel<>> OnActivateWinScreen;
  engine::Ref<EventChannel<>> OnActivateLoseScreen;

  void ShowWinPanel();
  void ShowLosePanel();

  static void Reflect(engine::TypeBuilder<EndPanelBehaviour>& type);

 private:
  void ShowPanel(const engine::Ref<EventChannel<>>& showEvent, const ValueRef<float>& delay);
  engine::Routine ShowPanelAfterDelay(engine::Ref<EventChannel<>> showEvent, float delay);
};

}  // namespace Verdane::Managers
