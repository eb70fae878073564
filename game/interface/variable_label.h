// VariableLabel: shows a whole-number shared variable in a text label through a format
// ("x{0}" shows 4 as "x4"), while it is enabled and whenever the variable changes. The win
// panel shows the score multiplier reached with one.
#pragma once

#include <string>

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/ui/text.h"
#include "game/shared/shared_variable.h"

class VariableLabel : public engine::Component {
 public:
  engine::Ref<SharedVariable<int>> variable;
  engine::Ref<engine::Text> label;
  std::string format = "{0}";  // the placeholders of text labels, the value as argument 0

  void ShowValue();

  void OnEnable() override;
  void OnDisable() override;

  static void Reflect(engine::TypeBuilder<VariableLabel>& type);

 private:
  engine::Ref<SharedVariable<int>> listening_;
  SharedVariable<int>::Listeners::Id id_ = 0;
};
