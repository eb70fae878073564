/*
 * Ties a label to a shared number between OnEnable, which shows it and subscribes, and OnDisable,
 * which unsubscribes.
 */
#include "game/interface/variable_label.h"

#include "engine/scene/type_builder.h"

void VariableLabel::ShowValue() {
  engine::Text* text = label.Get();
  if (!text) return;
  // A missing variable is shown as 0.
  double value = variable ? variable->GetValue() : 0;
  text->SetFormat(format, {value});
}

void VariableLabel::OnEnable() {
  ShowValue();
  if (SharedVariable<int>* v = variable.Get()) {
    // Remembers which variable the id belongs to, so OnDisable unsubscribes from that one even if
    // `variable` has been reassigned since.
    listening_ = variable;
    id_ = v->AddChangeListener([this](const int&) { ShowValue(); });
  }
}

void VariableLabel::OnDisable() {
  if (SharedVariable<int>* v = listening_.Get()) v->RemoveChangeListener(id_);
  listening_.Reset();
}

void VariableLabel::Reflect(engine::TypeBuilder<VariableLabel>& type) {
  type.Field("variable", &VariableLabel::variable)
      .Field("label", &VariableLabel::label)
      .Field("format", &VariableLabel::format)
      .Operation("ShowValue", &VariableLabel::ShowValue);
}

ENGINE_REGISTER(VariableLabel, engine::Component)
