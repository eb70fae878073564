// PauseMangerBehaviour: drives the pause button: flips the shared pause-open flag, swaps the
// button's sprite and raises the open or close channel. It restores the sound and haptics
// switches from the preferences ("audioON", "vibrationON") when created and saves them back.
#pragma once

#include "engine/render/sprite.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/ui/image.h"
#include "game/shared/event_channel.h"
#include "game/shared/shared_constant.h"
#include "game/shared/shared_variable.h"

namespace engine {
class Preferences;
}

class PauseMangerBehaviour : public engine::Component {
 public:
  static constexpr const char* AUDIO_KEY = "audioON";
  static constexpr const char* VIBRATION_KEY = "vibrationON";

  engine::Ref<EventChannel<>> onOpenPanel;
  engine::Ref<EventChannel<>> onClosePanel;
  engine::Ref<SharedVariable<bool>> isOpen;
  engine::Ref<SharedVariable<bool>> AudioStatus;
  engine::Ref<SharedVariable<bool>> VibrationStatus;
  engine::Ref<SharedConstant<bool>> isToHideOnEndScreen;
  engine::Ref<engine::Sprite> spritePauseUp;
  engine::Ref<engine::Sprite> spritePauseDown;
  engine::Ref<engine::Image> imageButtonPause;

  void ClickedPauseButton();
  engine::Ref<engine::Sprite> GetPauseButtonSprite() const;
  void ResetPauseButton();
  void HideOnEndScreen();
  // Writes both switches and has the preferences saved at once, so a setting survives the
  // app being killed before the next level change.
  void Save();

  void Awake() override;

  static void Reflect(engine::TypeBuilder<PauseMangerBehaviour>& type);

 private:
  engine::Preferences* Prefs() const;
};
