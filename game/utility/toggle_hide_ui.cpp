/*
 * Stores the wanted state and applies it at once to the listed elements, through Toggle or
 * SetState alike. ApplyState treats the component's own object, if listed, apart from the others.
 */
#include "game/utility/toggle_hide_ui.h"

#include "engine/core/rgba.h"
#include "engine/scene/type_builder.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace Verdane::Utility {

void ToggleHideUI::Toggle() {
  state = !state;
  ApplyState();
}

void ToggleHideUI::SetState(bool isHidden) {
  state = isHidden;
  ApplyState();
}

void ToggleHideUI::ApplyState() {
  for (const engine::Ref<engine::GameObject>& element : images) {
    engine::GameObject* object = element.Get();
    if (!object) continue;
    if (object != &GetGameObject()) {
      _Toggle(*object, state);
      continue;
    }
    // These fixed colours replace whatever the image and label had: shown again, the image is
    // opaque white and the label opaque black. Either may be absent.
    if (auto* image = GetComponent<engine::Image>()) image->SetColor(state ? engine::Rgba{1, 1, 1, 1} : engine::Rgba{0, 0, 0, 0});
    if (auto* label = GetComponentInChildren<engine::Text>()) {
      label->SetColor(state ? engine::Rgba{0, 0, 0, 1} : engine::Rgba{0, 0, 0, 0});
    }
  }
}

void ToggleHideUI::_Toggle(engine::GameObject& object, bool active) {
  object.SetActive(active);
  // Each descendant's own active flag is overwritten, so showing a group also turns on children
  // that were off before it was hidden.
  for (engine::Transform* child : object.GetTransform().Children()) _Toggle(child->GetGameObject(), active);
}

void ToggleHideUI::Reflect(engine::TypeBuilder<ToggleHideUI>& type) {
  type.Field("images", &ToggleHideUI::images)
      .Field("state", &ToggleHideUI::state)
      .Operation("Toggle", &ToggleHideUI::Toggle)
      .Operation("SetState", &ToggleHideUI::SetState);
}

}  // namespace Verdane::Utility

ENGINE_REGISTER_AS(Verdane::Utility::ToggleHideUI, engine::Component, "ToggleHideUI")
