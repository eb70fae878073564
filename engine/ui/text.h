// Text: a label in an interface rectangle. SetFormat writes numbers through the label's
// placeholders ("FPS\n{0:0}\n{1:0}\n{2:0}"; see text_format.h).
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/ui/graphic.h"

namespace engine {

class Text final : public Graphic {
 public:
  std::string text;
  int fontSize = 36;

  const std::string& GetText() const { return text; }
  void SetText(std::string value) { text = std::move(value); }
  void SetFormat(std::string_view format, std::initializer_list<double> args);

  static void Reflect(TypeBuilder<Text>& type);
};

}  // namespace engine
