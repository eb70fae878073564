/*
 * Draws the interface's graphics as blended quads, in the order the interface system lists them.
 * Draw fetches that order, sets the GL state and a projection in screen pixels, and sends each
 * image or text label to its helper. The helpers share one batch, so each sets its own texture
 * before adding quads; the batch is begun before the first graphic and flushed after the last.
 */
#include "engine/render/gl/interface_pass.h"

#include "engine/render/gl/gl_state.h"
#include "engine/render/gl/material_look.h"
#include "engine/scene/component_cast.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/interface_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace engine {

namespace {


QuadCorner Corner(float x, float y, float u, float v) { return {{x, y, 0.0f}, u, v}; }

}  // namespace

void InterfacePass::DrawImage(const Image& image, QuadBatch& batch, TextureCache& textures) {
  const Rgba color = MaterialLooks::Interface(image.material.Get(), image.DrawnColor());
  const float fill = image.FillAmount();
  if (color.a < INVISIBLE_ALPHA || fill <= 0.0f) return;
  const Rect r = image.Rect()->ScreenRect();
  // Width and u are cut by the same fraction: an image 200 wide at x = 10, filled to 0.25, ends at
  // 60 with u = 0.25.
  const float right = r.x + r.width * fill;
  // Image rows run from the top, so the picture's top row is at v = 0.
  const QuadCorner corners[4] = {Corner(r.x, r.y, 0, 1), Corner(right, r.y, fill, 1), Corner(right, r.YMax(), fill, 0),
                                 Corner(r.x, r.YMax(), 0, 0)};
  batch.SetTexture(textures.For(image.ActiveSprite()));
  batch.Add(corners, color);
}

void InterfacePass::DrawText(const Text& text, QuadBatch& batch, const FontAtlas& font, GLuint fontTexture) {
  const Rgba color = MaterialLooks::Interface(text.material.Get(), text.DrawnColor());
  if (color.a < INVISIBLE_ALPHA || text.text.empty() || !font.IsBaked()) return;
  const RectTransform& rect = *text.Rect();
  const Canvas* canvas = rect.GetCanvas();
  // Size 40 on a canvas scaled by 1.5 is laid out at 60 pixels; without a canvas the scale is 1.
  const float pixelSize = static_cast<float>(text.fontSize) * (canvas ? canvas->ScaleFactor() : 1.0f);
  // A member, so its storage is reused from label to label; the last label's glyphs must go first.
  glyphs_.clear();
  layout_.Layout(font, text.text, pixelSize, rect.ScreenRect(), text.alignment, glyphs_);
  batch.SetTexture(fontTexture);
  for (const GlyphQuad& g : glyphs_) {
    const Rect& s = g.screen;
    const QuadCorner corners[4] = {Corner(s.x, s.y, g.u0, g.v0), Corner(s.XMax(), s.y, g.u1, g.v0),
                                   Corner(s.XMax(), s.YMax(), g.u1, g.v1), Corner(s.x, s.YMax(), g.u0, g.v1)};
    batch.Add(corners, color);
  }
}

void InterfacePass::Draw(InterfaceSystem& interface, QuadBatch& batch, TextureCache& textures, const FontAtlas& font,
                         GLuint fontTexture) {
  interface.CollectDrawOrder(graphics_);
  if (graphics_.empty()) return;
  const Vec2 screen = interface.ScreenSize();
  // The world quads' state, with everything on the near plane so the depth test always passes.
  BeginBlendedQuadState();
  batch.Begin(Mat4::Orthographic(0.0f, screen.x, 0.0f, screen.y, 0.0f, 1.0f));
  for (Graphic* g : graphics_) {
    if (const auto* image = ComponentCast<Image>(*g)) {
      DrawImage(*image, batch, textures);
    } else if (const auto* text = ComponentCast<Text>(*g)) {
      DrawText(*text, batch, font, fontTexture);
    }
  }
  batch.Flush();
  // BeginBlendedQuadState turned depth writes off. The early return above comes before that call,
  // so it has nothing to restore.
  glDepthMask(GL_TRUE);
}

}  // namespace engine
