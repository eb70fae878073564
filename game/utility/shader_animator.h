// ShaderAnimator: runs named float shader parameters. StartTransition sets one going; each
// frame every running parameter steps by the frame time (one unit per second of game time)
// and is written into the materials of the animator's renderers, until it reaches its final
// value. The animator switches itself off when nothing runs, so an idle one costs nothing.
#pragma once

#include <string>
#include <vector>

#include "engine/render/renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "game/utility/shader_param_float.h"

namespace Verdane {

class ShaderAnimator : public engine::Component {
 public:
  std::vector<ShaderParamFloat> shaderParams;  // every parameter this animator can run
  // The renderers whose own materials receive the values; when the designer lists none, the
  // renderers on this object and its active descendants.
  std::vector<engine::Ref<engine::Renderer>> meshes;

  // Starts the first startable parameter of that name, from where it last stood (it is not
  // reset to its initial value). A name no parameter has changes nothing.
  void StartTransition(const std::string& paramName);
  void AddRenderer(engine::Ref<engine::Renderer> renderer);

  // Running and startable parameters, as positions in `shaderParams`.
  const std::vector<std::size_t>& ParamsEnabled() const { return paramsEnabled; }
  const std::vector<std::size_t>& ParamDisabled() const { return paramDisabled; }

  void Start() override;
  void Update() override;

  static void Reflect(engine::TypeBuilder<ShaderAnimator>& type);

 private:
  std::vector<std::size_t> paramsEnabled;
  std::vector<std::size_t> paramDisabled;
};

}  // namespace Verdane
