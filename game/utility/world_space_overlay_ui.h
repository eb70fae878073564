// WorldSpaceOverlayUI: makes interface graphics that live in the world draw over everything
// by giving them copies of their materials with the interface shader's depth test set to
// `desiredUIComparison` (always pass, to start with). Graphics that share a material share
// one copy; text labels keep theirs.
#pragma once

#include <memory>
#include <vector>

#include "engine/render/compare_function.h"
#include "engine/render/material.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/ui/graphic.h"

namespace Verdane::Utility {

class WorldSpaceOverlayUI : public engine::Component {
 public:
  engine::CompareFunction desiredUIComparison = engine::CompareFunction::Always;

  void Start() override { ApplyOverlayMode(); }

  void ApplyOverlayMode();

  static void Reflect(engine::TypeBuilder<WorldSpaceOverlayUI>& type);

 private:
  // A material and the copy made of it; the copies live as long as this component.
  struct MaterialMapping {
    engine::Ref<engine::Material> original;
    std::unique_ptr<engine::Material> copy;
  };

  engine::Material& CopyOf(engine::Material& original);

  // Empty: every graphic on this object and below, inactive ones included.
  std::vector<engine::Ref<engine::Graphic>> uiElementsToApplyTo;
  std::vector<MaterialMapping> materialMappings;
};

}  // namespace Verdane::Utility
