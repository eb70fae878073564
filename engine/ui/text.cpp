/*
 * Writes formatted numbers into a label and registers the label's fields and alignment names.
 */
#include "engine/ui/text.h"

#include "engine/scene/type_builder.h"
#include "engine/ui/text_format.h"

namespace engine {

void Text::SetFormat(std::string_view format, std::initializer_list<double> args) {
  // Reuses the storage of `text`. The format must not be a view of `text` itself, since the output
  // is cleared before the format is read.
  FormatTextInto(text, format, args);
}

void Text::Reflect(TypeBuilder<Text>& type) {
  type.Field("text", &Text::text)
      .Field("fontSize", &Text::fontSize)
      .Field("alignment", &Text::alignment)
      .Operation("SetText", &Text::SetText);
}

namespace {
// The constant exists for its initialiser, which registers the names; nothing here reads it, hence
// maybe_unused.
[[maybe_unused]] const bool registered = RegisterEnum<TextAnchor>(
    "TextAnchor", {{"UpperLeft", TextAnchor::UpperLeft},
                   {"UpperCenter", TextAnchor::UpperCenter},
                   {"UpperRight", TextAnchor::UpperRight},
                   {"MiddleLeft", TextAnchor::MiddleLeft},
                   {"MiddleCenter", TextAnchor::MiddleCenter},
                   {"MiddleRight", TextAnchor::MiddleRight},
                   {"LowerLeft", TextAnchor::LowerLeft},
                   {"LowerCenter", TextAnchor::LowerCenter},
                   {"LowerRight", TextAnchor::LowerRight}});
}  // namespace

}  // namespace engine

ENGINE_REGISTER_AS(engine::Text, engine::Graphic, "Text")
