// UpdateLabelBehaviour: writes the player's level number into a text label ("level 5") and
// can blank it when the level ends.
#pragma once

#include <string>

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/ui/text.h"
#include "game/shared/shared_constant.h"
#include "game/shared/shared_variable.h"

class UpdateLabelBehaviour : public engine::Component {
 public:
  static constexpr const char* NULL_REF_TEXT = "Error:nullRef";

  std::string prependLabel = "level";
  engine::Ref<engine::Text> label;
  engine::Ref<SharedConstant<bool>> isToHideAtLevelEnd;
  engine::Ref<SharedVariable<int>> levelPlaying;

  // Without a level variable: an error naming the field and this object, and "Error:nullRef"
  // in the label.
  void ShowLabel();
  void HideLabel();

  static void Reflect(engine::TypeBuilder<UpdateLabelBehaviour>& type);
};
