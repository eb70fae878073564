#include "engine/ui/text.h"

#include "engine/data/type_builder.h"
#include "engine/ui/text_format.h"

namespace engine {

void Text::SetFormat(std::string_view format, std::initializer_list<double> args) { text = FormatText(format, args); }

void Text::Reflect(TypeBuilder<Text>& type) {
  type.Field("text", &Text::text).Field("fontSize", &Text::fontSize).Operation("SetText", &Text::SetText);
}

}  // namespace engine

ENGINE_REGISTER_AS(engine::Text, engine::Graphic, "Text")
