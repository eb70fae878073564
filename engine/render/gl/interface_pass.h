// InterfacePass: the interface on top of the scene, in the interface system's drawing order,
// in screen pixels over the game area, blended, in front of everything. Images show their sprite (or
// a plain rectangle without one) in their colour; the fill amount fills horizontally from
// the left edge (the only fill the game uses: bars), cutting the picture, not squeezing it.
// Text labels lay out with the font atlas at fontSize × the canvas's scale factor.
#pragma once

#include <GLES3/gl3.h>

#include <vector>

#include "engine/core/vec2.h"
#include "engine/render/font_atlas.h"
#include "engine/render/gl/quad_batch.h"
#include "engine/render/gl/text_layout.h"
#include "engine/render/gl/texture_cache.h"

namespace engine {

class Graphic;
class Image;
class InterfaceSystem;
class Text;

class InterfacePass {
 public:
  // `font` may be unbaked (no font file): text is then not drawn.
  void Draw(InterfaceSystem& interface, QuadBatch& batch, TextureCache& textures, const FontAtlas& font,
            GLuint fontTexture);

 private:
  void DrawImage(const Image& image, QuadBatch& batch, TextureCache& textures);
  void DrawText(const Text& text, QuadBatch& batch, const FontAtlas& font, GLuint fontTexture);

  std::vector<Graphic*> graphics_;
  std::vector<GlyphQuad> glyphs_;
  TextLayout layout_;
};

}  // namespace engine
