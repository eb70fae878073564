// ShaderParamFloat: a float shader parameter stepped towards its final value by what each
// frame adds, landing on the final value exactly.
#pragma once

#include "game/utility/shader_param_info.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace Verdane {

class ShaderParamFloat : public ShaderParamInfo<float> {
 public:
  // Back to the initial value.
  void Start() override;
  // Adds `value`; a sum whose magnitude passes the final value's lands on the final value.
  // The step is only ever added, and magnitudes are compared, so a final value is reached
  // from 0 by positive steps whichever its sign.
  void Update(float value) override;
  bool IsCompleted() const override;

  bool operator==(const ShaderParamFloat&) const = default;

  static void Reflect(engine::TypeBuilder<ShaderParamFloat>& type);
};

}  // namespace Verdane
