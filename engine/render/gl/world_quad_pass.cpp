/*
 * Collects pointers to sprite, line and text renderers, then turns them and the particles into
 * blended quads in one batch. Callers clear the lists, add what is visible and call Draw, so the
 * renderers must stay alive until Draw returns. Draw sorts the sprite and text lists in place but
 * does not empty them, while the particle list is rebuilt on each call. The draw order is fixed:
 * sprites, texts, lines, particles.
 */
#include "engine/render/gl/world_quad_pass.h"

#include <algorithm>

#include "engine/camera/camera.h"
#include "engine/render/gl/gl_state.h"
#include "engine/render/line_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_renderer.h"
#include "engine/scene/transform.h"

namespace engine {

// The scratch lists are not touched here, because each is cleared where it is refilled.
void WorldQuadPass::Clear() {
  sprites_.clear();
  lines_.clear();
  texts_.clear();
}

void WorldQuadPass::DrawSprite(const SpriteRenderer& renderer, QuadBatch& batch, TextureCache& textures,
                               MaterialLooks& looks) {
  const Sprite* sprite = renderer.sprite.Get();
  if (!sprite) return;
  const Vec2 size = sprite->WorldSize();
  // The pivot is a fraction of the size, and it lands on the object's origin: with pivot 0.5 and
  // width 2 the quad runs from -1 to 1.
  const float left = -sprite->pivot.x * size.x;
  const float bottom = -sprite->pivot.y * size.y;
  const Mat4 world = renderer.GetTransform().LocalToWorldMatrix();
  auto corner = [&](float x, float y, float u, float v) {
    return QuadCorner{world.MultiplyPoint({left + x * size.x, bottom + y * size.y, 0.0f}), u, v};
  };
  // Image rows run from the top, so the picture's top row is at v = 0.
  const QuadCorner corners[4] = {corner(0, 0, 0, 1), corner(1, 0, 1, 1), corner(1, 1, 1, 0), corner(0, 1, 0, 0)};
  batch.SetTexture(textures.For(sprite));
  batch.Add(corners, looks.Of(renderer.DrawnMaterial(), renderer.color).color);
}

// Needs two points to make a segment. Each segment becomes its own quad with its own sideways
// direction, so neighbouring quads are not joined at a bend.
void WorldQuadPass::DrawLine(const LineRenderer& line, Vec3 cameraPosition, QuadBatch& batch, MaterialLooks& looks) {
  if (line.positions.size() < 2) return;
  points_.clear();
  if (line.useWorldSpace) {
    points_.assign(line.positions.begin(), line.positions.end());
  } else {
    const Mat4 world = line.GetTransform().LocalToWorldMatrix();
    for (Vec3 p : line.positions) points_.push_back(world.MultiplyPoint(p));
  }
  float total = 0.0f;
  for (std::size_t i = 1; i < points_.size(); ++i) total += Vec3::Distance(points_[i - 1], points_[i]);
  const Rgba material = looks.Of(line.DrawnMaterial(), Rgba::White()).color;
  auto colourAt = [&](float t) { return Rgba::Lerp(line.startColor, line.endColor, t) * material; };
  auto widthAt = [&](float t) { return line.startWidth + (line.endWidth - line.startWidth) * t; };

  float along = 0.0f;
  for (std::size_t i = 1; i < points_.size(); ++i) {
    const Vec3 a = points_[i - 1];
    const Vec3 b = points_[i];
    const float length = Vec3::Distance(a, b);
    // Width and colour follow length, not point index: segments of length 1 and 3 cover 0 to 0.25
    // and 0.25 to 1. With widths from 0.1 to 0.5 the shared point is 0.2 wide. The fallbacks avoid
    // dividing by zero when all points coincide.
    const float t0 = total > 0.0f ? along / total : 0.0f;
    along += length;
    const float t1 = total > 0.0f ? along / total : 1.0f;
    if (length <= 0.0f) continue;
    // Across the segment and across the view, so the quad shows its full width.
    Vec3 side = Vec3::Cross(b - a, cameraPosition - (a + b) * 0.5f).Normalized();
    // A segment pointing straight at the camera has a zero cross product, so there is no side to
    // widen it towards.
    if (side == Vec3::Zero()) continue;
    const Vec3 s0 = side * (widthAt(t0) * 0.5f);
    const Vec3 s1 = side * (widthAt(t1) * 0.5f);
    const QuadCorner corners[4] = {{a - s0, 0, 1}, {a + s0, 1, 1}, {b + s1, 1, 0}, {b - s1, 0, 0}};
    const Rgba c0 = colourAt(t0);
    const Rgba c1 = colourAt(t1);
    // The colours match the corner order: the first two corners lie at `a`, the last two at `b`.
    batch.Add(corners, {c0, c0, c1, c1});
  }
}

// Adds quads without choosing a texture; Draw sets the font texture once before the first text.
void WorldQuadPass::DrawText(const TextRenderer& text, QuadBatch& batch, MaterialLooks& looks, const FontAtlas& font) {
  if (text.text.empty() || text.fontSize <= 0.0f) return;
  // Laid out in font pixels about the origin, then scaled down to the line height in units.
  const float pixelSize = FontAtlas::BAKED_PIXEL_HEIGHT;
  const float toUnits = text.fontSize / pixelSize;
  // Allows one line height per byte plus one spare, so five bytes get six. There are never more
  // characters than bytes, so a line wraps only if its glyphs average wider than the line height.
  const float width = static_cast<float>(text.text.size() + 1) * pixelSize;
  glyphs_.clear();
  // The box is centred on the origin, which puts the middle of the text at the object's position.
  // Layout appends, hence the clear before it.
  layout_.Layout(font, text.text, pixelSize, Rect{-width * 0.5f, -pixelSize * 0.5f, width, pixelSize},
                 TextAnchor::MiddleCenter, glyphs_);
  const Mat4 world = text.GetTransform().LocalToWorldMatrix();
  auto corner = [&](float x, float y, float u, float v) {
    return QuadCorner{world.MultiplyPoint({x * toUnits, y * toUnits, 0.0f}), u, v};
  };
  const Rgba color = looks.Of(text.DrawnMaterial(), text.color).color;
  for (const GlyphQuad& g : glyphs_) {
    const Rect& s = g.screen;
    const QuadCorner corners[4] = {corner(s.x, s.y, g.u0, g.v0), corner(s.XMax(), s.y, g.u1, g.v0),
                                   corner(s.XMax(), s.YMax(), g.u1, g.v1), corner(s.x, s.YMax(), g.u0, g.v1)};
    batch.Add(corners, color);
  }
}

void WorldQuadPass::Draw(const Mat4& viewProjection, const Camera& camera,
                         std::span<ParticleDrawSource* const> particles, QuadBatch& batch, TextureCache& textures,
                         MaterialLooks& looks, const FontAtlas& font, GLuint fontTexture) {
  particles_.clear();
  // Particles are gathered before the early return, so that sources with nothing alive cause no GL
  // work.
  for (const ParticleDrawSource* source : particles) source->AppendParticles(particles_);
  if (sprites_.empty() && lines_.empty() && particles_.empty() && texts_.empty()) return;

  BeginBlendedQuadState();
  batch.Begin(viewProjection);

  // Nothing here writes depth, so blending is right only if farther quads come first. The sort is
  // not stable: items at equal distance may come out in either order.
  auto farthestFirst = [](const auto& a, const auto& b) { return a.distance > b.distance; };
  std::sort(sprites_.begin(), sprites_.end(), farthestFirst);
  for (const Item<SpriteRenderer>& s : sprites_) DrawSprite(*s.renderer, batch, textures, looks);
  // With an unbaked font the texts are skipped and the rest is still drawn.
  if (!texts_.empty() && font.IsBaked()) {
    std::sort(texts_.begin(), texts_.end(), farthestFirst);
    batch.SetTexture(fontTexture);
    for (const Item<TextRenderer>& t : texts_) DrawText(*t.renderer, batch, looks, font);
  }

  const Transform& view = camera.GetTransform();
  const Vec3 cameraPosition = view.Position();
  // A white texture leaves the vertex colours unchanged. Lines keep the order in which they were
  // added.
  batch.SetTexture(textures.White());
  for (const LineRenderer* line : lines_) DrawLine(*line, cameraPosition, batch, looks);

  // All particles share the camera's axes, so their squares are parallel to the view plane. They
  // are not sorted, but follow the order of the sources.
  const Vec3 right = view.Right();
  const Vec3 up = view.Up();
  batch.SetTexture(textures.Disc());
  for (const DrawnParticle& p : particles_) {
    const Vec3 r = right * (p.size * 0.5f);
    const Vec3 u = up * (p.size * 0.5f);
    const QuadCorner corners[4] = {
        {p.position - r - u, 0, 1}, {p.position + r - u, 1, 1}, {p.position + r + u, 1, 0}, {p.position - r + u, 0, 0}};
    batch.Add(corners, p.color);
  }
  batch.Flush();
  // Has to come after the flush, so the batched quads are drawn without depth writes. Left off,
  // the mask would also stop a later glClear from clearing depth.
  glDepthMask(GL_TRUE);
}

}  // namespace engine
