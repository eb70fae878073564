/*
 * Writes or blanks a label on request. It does not listen to the level variable, so a new level
 * number appears only at the next ShowLabel.
 */
#include "game/interface/update_label_behaviour.h"

#include "engine/core/log.h"
#include "engine/scene/type_builder.h"

void UpdateLabelBehaviour::ShowLabel() {
  engine::Text* text = label.Get();
  const SharedVariable<int>* level = levelPlaying.Get();
  // Checked before the label is used, so the error is logged even when no label is assigned.
  if (!level) {
    engine::Log::Error("UpdateLabelBehaviour: connect the levelPlaying variable on the level label \"" + Name() +
                       "\"");
    if (text) text->SetText(NULL_REF_TEXT);
    return;
  }
  // The space is added here, so the prefix needs none: "level" and 12 give "level 12".
  if (text) text->SetText(prependLabel + " " + std::to_string(level->GetValue()));
}

void UpdateLabelBehaviour::HideLabel() {
  // A missing constant counts as false and leaves the text standing.
  if (!isToHideAtLevelEnd || !isToHideAtLevelEnd->GetValue()) return;
  if (engine::Text* text = label.Get()) text->SetText("");
}

void UpdateLabelBehaviour::Reflect(engine::TypeBuilder<UpdateLabelBehaviour>& type) {
  type.Field("prependLabel", &UpdateLabelBehaviour::prependLabel)
      .Field("label", &UpdateLabelBehaviour::label)
      .Field("isToHideAtLevelEnd", &UpdateLabelBehaviour::isToHideAtLevelEnd)
      .Field("levelPlaying", &UpdateLabelBehaviour::levelPlaying)
      .Operation("ShowLabel", &UpdateLabelBehaviour::ShowLabel)
      .Operation("HideLabel", &UpdateLabelBehaviour::HideLabel);
}

ENGINE_REGISTER(UpdateLabelBehaviour, engine::Component)
