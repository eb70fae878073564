/*
 * Moves state between stored preferences, shared variables and the pause button. Awake copies the
 * stored switches into their variables and Save copies the variables back; no other method here
 * touches the store, so a changed switch lasts only if Save is called. A click takes a separate
 * path through the flag, the sprite and then the channel, and the later steps read the flag again
 * instead of being handed the new value.
 */
#include "game/interface/pause_manger_behaviour.h"

#include "engine/platform/preferences.h"
#include "engine/scene/game_object.h"
#include "engine/scene/services.h"
#include "engine/scene/type_builder.h"

namespace {

// A switch is on exactly when its stored value is 1; a new install has both on.
bool ReadSwitch(const engine::Preferences* prefs, const char* key) {
  // Both fallbacks are 1, so a missing service and a missing key read as on, while a stored 0 or 2
  // reads as off.
  return (prefs ? prefs->GetInt(key, 1) : 1) == 1;
}

void SetIfGiven(const engine::Ref<SharedVariable<bool>>& variable, bool value) {
  if (SharedVariable<bool>* v = variable.Get()) v->SetValue(value);
}

}  // namespace

engine::Preferences* PauseMangerBehaviour::Prefs() const { return GetServices().Find<engine::Preferences>(); }

void PauseMangerBehaviour::Awake() {
  const engine::Preferences* prefs = Prefs();
  SetIfGiven(AudioStatus, ReadSwitch(prefs, AUDIO_KEY));
  SetIfGiven(VibrationStatus, ReadSwitch(prefs, VIBRATION_KEY));
}

void PauseMangerBehaviour::ClickedPauseButton() {
  SharedVariable<bool>* open = isOpen.Get();
  // Without the flag there is no state to flip, so the click swaps no sprite and raises nothing.
  if (!open) return;
  open->SetValue(!open->GetValue());
  // The flag must be flipped before this, because the sprite is chosen from it: false becomes
  // true, the down sprite is set, and then onOpenPanel is chosen.
  ResetPauseButton();
  RaiseIfAssigned(open->GetValue() ? onOpenPanel : onClosePanel);
}

engine::Ref<engine::Sprite> PauseMangerBehaviour::GetPauseButtonSprite() const {
  // A missing flag counts as closed and gives the up sprite.
  return isOpen && isOpen->GetValue() ? spritePauseDown : spritePauseUp;
}

void PauseMangerBehaviour::ResetPauseButton() {
  if (engine::Image* image = imageButtonPause.Get()) image->SetSprite(GetPauseButtonSprite());
}

void PauseMangerBehaviour::HideOnEndScreen() {
  if (!isToHideOnEndScreen || !isToHideOnEndScreen->GetValue()) return;
  // Switches off the image's whole object, and no method here switches it on again.
  if (engine::Image* image = imageButtonPause.Get()) image->GetGameObject().SetActive(false);
}

void PauseMangerBehaviour::Save() {
  engine::Preferences* prefs = Prefs();
  if (!prefs) return;
  // An unassigned switch is skipped, which leaves its stored value as it was.
  if (const SharedVariable<bool>* audio = AudioStatus.Get()) prefs->SetInt(AUDIO_KEY, audio->GetValue() ? 1 : 0);
  if (const SharedVariable<bool>* vibration = VibrationStatus.Get()) {
    prefs->SetInt(VIBRATION_KEY, vibration->GetValue() ? 1 : 0);
  }
  prefs->Save();
}

void PauseMangerBehaviour::Reflect(engine::TypeBuilder<PauseMangerBehaviour>& type) {
  type.Field("onOpenPanel", &PauseMangerBehaviour::onOpenPanel)
      .Field("onClosePanel", &PauseMangerBehaviour::onClosePanel)
      .Field("isOpen", &PauseMangerBehaviour::isOpen)
      .Field("AudioStatus", &PauseMangerBehaviour::AudioStatus)
      .Field("VibrationStatus", &PauseMangerBehaviour::VibrationStatus)
      .Field("isToHideOnEndScreen", &PauseMangerBehaviour::isToHideOnEndScreen)
      .Field("spritePauseUp", &PauseMangerBehaviour::spritePauseUp)
      .Field("spritePauseDown", &PauseMangerBehaviour::spritePauseDown)
      .Field("imageButtonPause", &PauseMangerBehaviour::imageButtonPause)
      .Operation("ClickedPauseButton", &PauseMangerBehaviour::ClickedPauseButton)
      .Operation("GetPauseButtonSprite", &PauseMangerBehaviour::GetPauseButtonSprite)
      .Operation("ResetPauseButton", &PauseMangerBehaviour::ResetPauseButton)
      .Operation("HideOnEndScreen", &PauseMangerBehaviour::HideOnEndScreen)
      .Operation("Save", &PauseMangerBehaviour::Save);
}

ENGINE_REGISTER(PauseMangerBehaviour, engine::Component)
