// Text: a label in an interface rectangle. SetFormat writes numbers through the label's
// placeholders ("FPS\n{0:0}\n{1:0}\n{2:0}"; see text_format.h). Lines break at "\n" and
// wrap at spaces to the rectangle's width; `alignment` places the block in the rectangle.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/ui/graphic.h"

namespace engine {

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

class Text final : public Graphic {
 public:
  std::string text;
  int fontSize = 36;  // pixels at canvas scale 1
  TextAnchor alignment = TextAnchor::UpperLeft;

  const std::string& GetText() const { return text; }
  void SetText(std::string value) { text = std::move(value); }
  void SetFormat(std::string_view format, std::initializer_list<double> args);

  static void Reflect(TypeBuilder<Text>& type);
};

}  // namespace engine
