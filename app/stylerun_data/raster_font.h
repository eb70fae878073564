// RasterFont: labels on a Raster, with the glyphs of the font atlas the game's renderer bakes
// (DejaVu Sans), scaled down to the label's height by averaging the atlas pixels each
// picture pixel covers.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "app/stylerun_data/raster.h"
#include "engine/render/font_atlas.h"

namespace tool {

class RasterFont {
 public:
  // False, with the reason in `error`, when the font cannot be read; labels then draw nothing.
  bool Load(const std::filesystem::path& fontFile, std::string* error);
  bool IsLoaded() const { return atlas_.IsBaked(); }

  // The width in pixels of `text` (UTF-8) at a line height of `height` pixels.
  float Width(std::string_view text, float height) const;
  // Draws `text` with the top of its line at `topLeft`.
  void Draw(Raster& raster, engine::Vec2 topLeft, std::string_view text, float height, engine::Rgba colour) const;

 private:
  float Scale(float height) const;

  engine::FontAtlas atlas_;
};

}  // namespace tool
