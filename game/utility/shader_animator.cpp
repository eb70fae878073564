#include "game/utility/shader_animator.h"

#include "engine/scene/game_object.h"
#include "engine/scene/type_builder.h"
#include "engine/time/game_clock.h"

namespace Verdane {

void ShaderAnimator::Start() {
  paramDisabled.clear();
  for (std::size_t i = 0; i < shaderParams.size(); ++i) paramDisabled.push_back(i);
  if (!meshes.empty()) return;
  for (engine::Renderer* r : GetComponentsInChildren<engine::Renderer>()) meshes.emplace_back(r);
}

void ShaderAnimator::StartTransition(const std::string& paramName) {
  for (std::size_t index : paramDisabled) {
    if (shaderParams[index].param != paramName) continue;
    paramsEnabled.push_back(index);
    SetEnabled(true);
    return;
  }
}

void ShaderAnimator::AddRenderer(engine::Ref<engine::Renderer> renderer) { meshes.push_back(renderer); }

void ShaderAnimator::Update() {
  if (paramsEnabled.empty()) {
    SetEnabled(false);
    return;
  }
  const float step = Time().DeltaTime();
  // From the end, so that a parameter that completes can leave the list during the walk.
  for (std::size_t i = paramsEnabled.size(); i-- > 0;) {
    const std::size_t index = paramsEnabled[i];
    ShaderParamFloat& p = shaderParams[index];
    p.Update(step);
    for (std::size_t m = meshes.size(); m-- > 0;) {
      // A renderer destroyed since it was listed is passed over.
      if (engine::Renderer* r = meshes[m].Get()) r->GetMaterial().SetFloat(p.param, p.CurrentValue());
    }
    // A running parameter never left the startable list, so completing only ends its run.
    if (p.IsCompleted()) paramsEnabled.erase(paramsEnabled.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

void ShaderAnimator::Reflect(engine::TypeBuilder<ShaderAnimator>& type) {
  type.Field("shaderParams", &ShaderAnimator::shaderParams)
      .Field("meshes", &ShaderAnimator::meshes)
      .Operation("StartTransition", &ShaderAnimator::StartTransition)
      .Operation("AddRenderer", &ShaderAnimator::AddRenderer);
}

}  // namespace Verdane

ENGINE_REGISTER_AS(Verdane::ShaderAnimator, engine::Component, "ShaderAnimator")
