/*
 * Walks a list of interface graphics and swaps their materials for copies that carry the chosen
 * depth comparison. The original material is left as it was, so graphics outside the list that use
 * it draw as before. CopyOf records which copy belongs to which original, and that record also
 * owns the copies the graphics refer to.
 */
#include "game/utility/world_space_overlay_ui.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/scene/type_builder.h"
#include "engine/types/type_info.h"
#include "engine/ui/text.h"

namespace Verdane::Utility {

void WorldSpaceOverlayUI::ApplyOverlayMode() {
  if (uiElementsToApplyTo.empty()) {
    // The graphics found stay in the list, so a later call works on them without searching again.
    for (engine::Graphic* graphic : GetComponentsInChildren<engine::Graphic>(true)) uiElementsToApplyTo.emplace_back(graphic);
  }
  for (const engine::Ref<engine::Graphic>& element : uiElementsToApplyTo) {
    // A designer's entry whose graphic has since been destroyed has nothing to change.
    engine::Graphic* graphic = element.Get();
    if (!graphic || graphic->GetComponent<engine::Text>()) continue;
    engine::Material* material = graphic->material.Get();
    if (!material) {
      engine::Log::Error("WorldSpaceOverlayUI: skipping target without material " + graphic->Name() + "." +
                         graphic->Type().name);
      continue;
    }
    engine::Material& copy = CopyOf(*material);
    copy.SetInt(engine::INTERFACE_DEPTH_TEST, static_cast<int>(desiredUIComparison));
    graphic->material = copy;
  }
}

engine::Material& WorldSpaceOverlayUI::CopyOf(engine::Material& original) {
  auto found = std::find_if(materialMappings.begin(), materialMappings.end(),
                            [&](const MaterialMapping& m) { return m.original == &original; });
  // Matched by identity, not content: three graphics on one material share one entry, while two
  // equal but separate materials get one each.
  if (found != materialMappings.end()) return *found->copy;
  materialMappings.push_back({original, original.Copy()});
  // The reference survives later growth of the vector, because the copy sits on the heap and only
  // the unique_ptr to it moves.
  return *materialMappings.back().copy;
}

void WorldSpaceOverlayUI::Reflect(engine::TypeBuilder<WorldSpaceOverlayUI>& type) {
  type.Field("desiredUIComparison", &WorldSpaceOverlayUI::desiredUIComparison)
      .Field("uiElementsToApplyTo", &WorldSpaceOverlayUI::uiElementsToApplyTo)
      .Operation("ApplyOverlayMode", &WorldSpaceOverlayUI::ApplyOverlayMode);
}

}  // namespace Verdane::Utility

ENGINE_REGISTER_AS(Verdane::Utility::WorldSpaceOverlayUI, engine::Component, "WorldSpaceOverlayUI")
