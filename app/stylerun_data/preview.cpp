/*
 * Draws a level as a map seen from above, with a title bar on top and a legend panel at its right.
 * One walk over the object tree sorts what it finds into lists; these first fix the map's extent
 * and scale and are then painted in layers: shapes, track line, markers, editor aids, scale bar.
 * Later layers cover earlier ones, so the order of the calls decides what stays visible. World
 * positions reach the picture through Painter, which drops the height and applies the map's scale.
 * The legend is laid out twice, since the picture's height depends on it before the track length
 * is known.
 */
#include "app/stylerun_data/preview.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>

#include "engine/core/math_util.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/transform.h"
#include "game/challenges/challenge.h"
#include "game/challenges/fight_challenge.h"
#include "game/challenges/score_section.h"
#include "game/challenges/task_challenge.h"
#include "game/challenges/task_object.h"
#include "game/challenges/task_with_interaction.h"
#include "game/runner/door.h"
#include "game/runner/enemy_creator.h"
#include "game/runner/enemy_fight.h"
#include "game/runner/object_creator.h"
#include "game/runner/spikes.h"
#include "game/runner/track.h"
#include "game/runner/track_piece.h"
#include "game/utility/gizmo_canvas.h"

namespace tool {

namespace {

using engine::Rgba;
using engine::Vec2;
using engine::Vec3;

constexpr float MAX_MAP_PIXELS = 2400.0f;  // the map's longer side at most
constexpr float MAX_PIXELS_PER_UNIT = 24.0f;
// This floor wins over MAX_MAP_PIXELS: ground 3000 units long is drawn 3000 pixels long.
constexpr float MIN_PIXELS_PER_UNIT = 1.0f;
constexpr float WORLD_MARGIN = 3.0f;  // units of ground around what is drawn
constexpr int HEADER = 30;
constexpr int LEGEND_WIDTH = 360;
constexpr int LEGEND_PADDING = 14;
constexpr float LABEL_HEIGHT = 13.0f;
constexpr float LEGEND_LINE = 18.0f;
// Sizes from the editor's aids, in units; each is drawn at least MIN_AID_PIXELS across.
constexpr float HOOK_RADIUS = 0.08f;
constexpr float CELL_EDGE = 0.1f;
constexpr float FORCE_CENTRE_RADIUS = 0.1f;
constexpr float MIN_AID_PIXELS = 5.0f;
constexpr float ENEMY_RADIUS = 0.45f;
// Callers pass it doubled, as Painter::Disc takes a least width.
constexpr float MIN_MARKER_RADIUS = 3.5f;  // pixels

// What the walk over the level found, by kind.
struct Found {
  // Borrowed pointers into the level's tree, valid as long as the level is. One object can stand
  // in several lists, a drink with a renderer for example.
  std::vector<const engine::MeshRenderer*> renderers;
  std::vector<const engine::GameObject*> drinks;
  std::vector<const engine::GameObject*> obstacles;
  std::vector<const Spikes*> spikes;
  std::vector<const Door*> doors;
  std::vector<const EnemyFight*> enemies;
  std::vector<const FightingStylizedObject*> challenges;
  std::vector<const ScoreSection*> scoreSections;
  std::vector<const Track*> tracks;
  std::vector<const TrackPiece*> pieces;
  std::vector<const EnemyCreator*> enemyCreators;
  std::vector<const ObjectCreator*> objectCreators;
  std::vector<const TaskObject*> taskObjects;
  std::vector<const Verdane::Utility::Gizmo*> gizmos;
};

// Objects that do not show in the game (inactive ones) are left out, as the game leaves them.
void Walk(const engine::GameObject& object, Found& found) {
  // Returning here also skips the children, so an inactive object takes its whole subtree with it.
  if (!object.ActiveInHierarchy()) return;
  if (object.CompareTag("Drink")) found.drinks.push_back(&object);
  // Spikes tagged as obstacles go into their own list alone; otherwise they would be drawn and
  // counted twice.
  bool spikes = object.GetComponent<Spikes>() != nullptr;
  if (object.CompareTag("Obstacle") && !spikes) found.obstacles.push_back(&object);
  for (const auto& owned : object.Components()) {
    const engine::Component* c = owned.get();
    // Renderers have to be enabled as well; the other kinds are taken whether enabled or not. The
    // tests are independent, so one component can enter more than one list.
    if (auto* r = dynamic_cast<const engine::MeshRenderer*>(c); r && r->Enabled()) found.renderers.push_back(r);
    if (auto* s = dynamic_cast<const Spikes*>(c)) found.spikes.push_back(s);
    if (auto* d = dynamic_cast<const Door*>(c)) found.doors.push_back(d);
    if (auto* e = dynamic_cast<const EnemyFight*>(c)) found.enemies.push_back(e);
    if (dynamic_cast<const Challenge*>(c) || dynamic_cast<const TaskWithInteraction*>(c)) {
      // An unchecked cast: it relies on both Challenge and TaskWithInteraction deriving from
      // FightingStylizedObject. A new kind added to the test has to do so too.
      found.challenges.push_back(static_cast<const FightingStylizedObject*>(c));
    }
    if (auto* s = dynamic_cast<const ScoreSection*>(c)) found.scoreSections.push_back(s);
    if (auto* t = dynamic_cast<const Track*>(c)) found.tracks.push_back(t);
    if (auto* p = dynamic_cast<const TrackPiece*>(c)) found.pieces.push_back(p);
    if (auto* e = dynamic_cast<const EnemyCreator*>(c)) found.enemyCreators.push_back(e);
    if (auto* o = dynamic_cast<const ObjectCreator*>(c)) found.objectCreators.push_back(o);
    if (auto* t = dynamic_cast<const TaskObject*>(c)) found.taskObjects.push_back(t);
    if (auto* g = dynamic_cast<const Verdane::Utility::Gizmo*>(c)) found.gizmos.push_back(g);
  }
  // Depth first, parents before children. Chain falls back on this order when no track lists its
  // pieces.
  for (const engine::Transform* child : object.GetTransform().Children()) Walk(child->GetGameObject(), found);
}

// On the ground a Vec2's y holds the world's z.
Vec2 Flat(Vec3 p) { return {p.x, p.z}; }

// Above zero when the path o, a, b turns left, below when it turns right, zero when the three lie
// on one line.
float Cross(Vec2 o, Vec2 a, Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// The convex hull of points on the ground (x, z), in order round it.
std::vector<Vec2> Hull(std::vector<Vec2> points) {
  // The two passes below need the points ordered by x, then y. Fewer than three points are their
  // own hull.
  std::sort(points.begin(), points.end(), [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  if (points.size() < 3) return points;
  std::vector<Vec2> hull(points.size() * 2);
  std::size_t k = 0;
  // Lower side, left to right: a point is dropped when the next one makes no left turn there,
  // which also removes duplicates and points within an edge.
  for (std::size_t i = 0; i < points.size(); ++i) {
    while (k >= 2 && Cross(hull[k - 2], hull[k - 1], points[i]) <= 0.0f) --k;
    hull[k++] = points[i];
  }
  // Upper side, right to left. `lower` keeps this pass from removing points of the finished lower
  // side.
  for (std::size_t i = points.size() - 1, lower = k + 1; i > 0; --i) {
    while (k >= lower && Cross(hull[k - 2], hull[k - 1], points[i - 1]) <= 0.0f) --k;
    hull[k++] = points[i - 1];
  }
  // The second pass ends on the starting point, which is cut off here. The unit square's corners
  // come out as (0,0), (1,0), (1,1), (0,1); points all on one line leave just its two ends.
  hull.resize(k - 1);
  return hull;
}

// The ground footprint of a box of `size` about `centre` in the space `m` places.
std::vector<Vec2> BoxFootprint(const engine::Mat4& m, Vec3 centre, Vec3 size) {
  std::vector<Vec2> corners;
  // The three bits of `i` choose the side on x, y and z: 5 is binary 101, so +x, -y, +z. All eight
  // corners are needed because a tilted box can show any of them at its outline.
  for (int i = 0; i < 8; ++i) {
    Vec3 local{centre.x + size.x * ((i & 1) ? 0.5f : -0.5f), centre.y + size.y * ((i & 2) ? 0.5f : -0.5f),
               centre.z + size.z * ((i & 4) ? 0.5f : -0.5f)};
    corners.push_back(Flat(m.MultiplyPoint(local)));
  }
  return Hull(std::move(corners));
}

// Points on the surface of a built-in shape at unit scale, enough for its outline from above.
const std::vector<Vec3>& ShapePoints(engine::MeshKind kind) {
  // Filled once, on the first call, and shared by later calls.
  static const std::map<engine::MeshKind, std::vector<Vec3>> shapes = [] {
    std::map<engine::MeshKind, std::vector<Vec3>> out;
    constexpr int SIDES = 24;
    auto ring = [](std::vector<Vec3>& into, float y, float radius) {
      for (int i = 0; i < SIDES; ++i) {
        float a = 2.0f * engine::PI * static_cast<float>(i) / SIDES;
        into.push_back({radius * std::cos(a), y, radius * std::sin(a)});
      }
    };
    auto& sphere = out[engine::MeshKind::Sphere];
    // Seven rings between the poles, the fourth being the equator with radius 0.5. The poles are
    // added as single points.
    for (int i = 1; i < 8; ++i) {
      float polar = engine::PI * static_cast<float>(i) / 8.0f;
      ring(sphere, 0.5f * std::cos(polar), 0.5f * std::sin(polar));
    }
    sphere.push_back({0, 0.5f, 0});
    sphere.push_back({0, -0.5f, 0});
    auto& capsule = out[engine::MeshKind::Capsule];
    // The sphere's halves moved half a unit apart, which makes the capsule 2 units high. `sphere`
    // stays valid although `out` has grown, as std::map does not move its entries.
    for (Vec3 p : sphere) capsule.push_back({p.x, p.y + (p.y >= 0.0f ? 0.5f : -0.5f), p.z});
    auto& cylinder = out[engine::MeshKind::Cylinder];
    // The two end rings are enough, as the hull spans the side between them.
    ring(cylinder, 1.0f, 0.5f);
    ring(cylinder, -1.0f, 0.5f);
    out[engine::MeshKind::Plane] = {{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}};
    return out;
  }();
  // Throws std::out_of_range for a kind without an entry. Box has none; RendererFootprint handles
  // it before coming here.
  return shapes.at(kind);
}

std::vector<Vec2> RendererFootprint(const engine::MeshRenderer& r) {
  const engine::Mat4& m = r.GetTransform().LocalToWorldMatrix();
  if (r.mesh == engine::MeshKind::Box) return BoxFootprint(m, Vec3::Zero(), Vec3::One());
  std::vector<Vec2> points;
  // The points are transformed first and the hull taken afterwards, so turned, tilted and
  // stretched shapes get their true outline.
  for (Vec3 p : ShapePoints(r.mesh)) points.push_back(Flat(m.MultiplyPoint(p)));
  return Hull(std::move(points));
}

Rgba RendererColour(const engine::MeshRenderer& r) {
  const engine::Material* material = r.DrawnMaterial();
  // The renderer's own colour acts as a tint multiplied onto the material's.
  return material ? material->color * r.color : r.color;
}

// The footprints of an object's own colliders (boxes turned with it, others as their bounds).
std::vector<std::vector<Vec2>> ColliderFootprints(const engine::GameObject& object) {
  std::vector<std::vector<Vec2>> out;
  for (const engine::Collider* c : object.GetComponents<engine::Collider>()) {
    if (auto* box = dynamic_cast<const engine::BoxCollider*>(c)) {
      out.push_back(BoxFootprint(object.GetTransform().LocalToWorldMatrix(), box->Center(), box->Size()));
    } else {
      engine::Bounds b = c->GetBounds();
      // Listed in order round the rectangle, as polygon drawing needs, so no Hull call is
      // required.
      out.push_back({{b.Min().x, b.Min().z}, {b.Max().x, b.Min().z}, {b.Max().x, b.Max().z}, {b.Min().x, b.Max().z}});
    }
  }
  return out;
}

// The editor's colour of a styled object: its style's, white without one.
Rgba StyleColour(const FightingStyle* style) { return style ? style->color.WithAlpha(1.0f) : Rgba::White(); }

std::string StyleName(const FightingStyle* style) {
  if (!style) return "no style";
  const std::string& path = style->Path();
  // Without a slash find_last_of returns npos, and npos + 1 wraps to 0, which keeps the whole
  // path.
  return path.substr(path.find_last_of('/') + 1);
}

// The centre line of the chain of pieces: each straight from its origin to its end hook, each
// turn round its curve centre.
std::vector<Vec3> CentreLine(const std::vector<const TrackPiece*>& chain) {
  std::vector<Vec3> line;
  // Where a piece starts at the end of the one before, the shared point would appear twice and
  // give a segment of no length.
  auto add = [&line](Vec3 p) {
    if (line.empty() || Vec3::Distance(line.back(), p) > 1e-4f) line.push_back(p);
  };
  for (const TrackPiece* piece : chain) {
    const engine::Transform& t = piece->GetTransform();
    const engine::Transform* hook = piece->EndHook();
    Vec3 start = t.Position();
    add(start);
    // Without an end hook a piece adds its start alone, and the line runs straight on to the next
    // piece.
    if (!hook) continue;
    Vec3 end = hook->Position();
    if (!piece->isTurn) {
      add(end);
      continue;
    }
    Vec3 centre = t.TransformPoint({piece->curveCenter, 0.0f, 0.0f});
    Vec2 from = Flat(start - centre);
    Vec2 to = Flat(end - centre);
    float a0 = std::atan2(from.y, from.x);
    // remainder brings the difference into -180 to 180 degrees, so the arc takes the shorter way
    // round: from 170 to -170 degrees the raw difference is -340 and the sweep becomes 20.
    float sweep = std::remainder(std::atan2(to.y, to.x) - a0, 2.0f * engine::PI);
    constexpr int STEPS = 24;
    for (int i = 1; i <= STEPS; ++i) {
      float s = static_cast<float>(i) / STEPS;
      // Start and end may lie at different distances from the centre; blending the radius, and the
      // height below, makes the arc end exactly on the hook.
      float radius = engine::LerpUnclamped(from.Length(), to.Length(), s);
      float angle = a0 + sweep * s;
      add({centre.x + radius * std::cos(angle), engine::LerpUnclamped(start.y, end.y, s), centre.z + radius * std::sin(angle)});
    }
  }
  return line;
}

// The pieces in chain order: the track's list where there is a track, else as they stand in
// the level.
std::vector<const TrackPiece*> Chain(const Found& found) {
  std::vector<const TrackPiece*> chain;
  for (const Track* track : found.tracks) {
    for (const engine::Ref<TrackPiece>& piece : track->pieces) {
      // Empty references and inactive pieces are passed over, in line with what Walk collects.
      if (const TrackPiece* p = piece.Get(); p && p->GetGameObject().ActiveInHierarchy()) chain.push_back(p);
    }
  }
  return chain.empty() ? found.pieces : chain;
}

// 1, 2 or 5 times a power of ten, at least `least`.
float NiceStep(float least) {
  // The lower limit of 0.001 keeps the logarithm finite for zero or negative input. For 7 the
  // power is 1 and the result 10; for 2.9 it is 5.
  float power = std::pow(10.0f, std::floor(std::log10(std::max(least, 1e-3f))));
  for (float m : {1.0f, 2.0f, 5.0f, 10.0f}) {
    if (m * power >= least) return m * power;
  }
  // A fallback for when rounding leaves 10 times the power just short of `least`.
  return 10.0f * power;
}

std::string Number(float v) {
  char text[32];
  // %g drops trailing zeros and keeps six significant digits: 50 gives "50", 12.5 gives "12.5".
  std::snprintf(text, sizeof text, "%g", static_cast<double>(v));
  return text;
}

// Turns world positions and sizes into pixels before drawing on the raster. As a GizmoCanvas it
// can also be handed to gizmos that draw themselves. It holds references to raster, view and font,
// which must outlive it.
class Painter final : public Verdane::Utility::GizmoCanvas {
 public:
  Painter(Raster& raster, const MapView& view, const RasterFont& font) : raster_(raster), view_(view), font_(font) {}

  void Polygon(const std::vector<Vec2>& ground, Rgba fill) {
    std::vector<Vec2> pixels = ToPixels(ground);
    raster_.FillPolygon(pixels, fill);
  }
  void Outline(const std::vector<Vec2>& ground, float width, Rgba colour) {
    std::vector<Vec2> pixels = ToPixels(ground);
    raster_.StrokePolygon(pixels, width, colour);
  }
  // A disc of `radius` units, at least `minPixels` across.
  void Disc(Vec3 world, float radius, float minPixels, Rgba fill, bool outlined) {
    // `minPixels` is a width, hence the half. A hook of radius 0.08 at 10 pixels per unit would be
    // 0.8 pixels; the least width of 5 makes it 2.5.
    float r = std::max(radius * view_.pixelsPerUnit, minPixels * 0.5f);
    Vec2 p = view_.ToPixel(world);
    // The outline is a larger disc underneath, showing as a rim of 1.5 pixels.
    if (outlined) raster_.FillCircle(p, r + 1.5f, preview_colour::OUTLINE);
    raster_.FillCircle(p, r, fill);
  }
  // A small square aid (a creator cell, a marker) of `edge` units, at least MIN_AID_PIXELS.
  void Cell(Vec3 world, float edge, Rgba colour) {
    float half = std::max(edge * view_.pixelsPerUnit, MIN_AID_PIXELS) * 0.5f;
    Vec2 p = view_.ToPixel(world);
    raster_.FillRect({p.x - half - 1, p.y - half - 1}, {p.x + half + 1, p.y + half + 1}, preview_colour::OUTLINE);
    raster_.FillRect({p.x - half, p.y - half}, {p.x + half, p.y + half}, colour);
  }
  // `shift` is in pixels, so the label keeps its distance from the point at every scale. The dark
  // backing is sized from the measured text.
  void Label(Vec3 world, Vec2 shift, const std::string& text, Rgba colour) {
    Vec2 p = view_.ToPixel(world) + shift;
    float w = font_.Width(text, LABEL_HEIGHT);
    raster_.FillRect({p.x - 2, p.y - 1}, {p.x + w + 2, p.y + LABEL_HEIGHT + 1}, Rgba{0, 0, 0, 0.55f});
    font_.Draw(raster_, p, text, LABEL_HEIGHT, colour);
  }
  void Line(Vec3 a, Vec3 b, float width, Rgba colour) { raster_.DrawLine(view_.ToPixel(a), view_.ToPixel(b), width, colour); }
  void PixelLine(Vec2 a, Vec2 b, float width, Rgba colour) { raster_.DrawLine(a, b, width, colour); }

  void SolidBox(const engine::Mat4& localToWorld, Vec3 centre, Vec3 size, Rgba colour) override {
    std::vector<Vec2> footprint = BoxFootprint(localToWorld, centre, size);
    Polygon(footprint, colour);
    // The rim is opaque even when the fill is translucent, so a faint box can still be made out.
    Outline(footprint, 1.0f, colour.WithAlpha(1.0f));
  }
  void WireSphere(Vec3 centre, float radius, Rgba colour) override {
    raster_.StrokeCircle(view_.ToPixel(centre), std::max(radius * view_.pixelsPerUnit, MIN_AID_PIXELS * 0.5f), 1.5f,
                         colour.WithAlpha(1.0f));
  }

 private:
  std::vector<Vec2> ToPixels(const std::vector<Vec2>& ground) const {
    std::vector<Vec2> out;
    out.reserve(ground.size());
    // The reverse of Flat, with the lost height set to zero.
    for (Vec2 g : ground) out.push_back(view_.ToPixel({g.x, 0.0f, g.y}));
    return out;
  }

  Raster& raster_;
  const MapView& view_;
  const RasterFont& font_;
};

struct Extent {
  // The bounds start inside out, so the first point sets all four, and Empty can tell that none
  // was added.
  float minX = 1e30f, maxX = -1e30f, minZ = 1e30f, maxZ = -1e30f;
  void Add(Vec2 p) {
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minZ = std::min(minZ, p.y);
    maxZ = std::max(maxZ, p.y);
  }
  bool Empty() const { return minX > maxX; }
};

MapView PlaceMap(const Found& found, const std::vector<Vec3>& centreLine) {
  Extent e;
  for (const engine::MeshRenderer* r : found.renderers) {
    for (Vec2 p : RendererFootprint(*r)) e.Add(p);
  }
  for (Vec3 p : centreLine) e.Add(Flat(p));
  for (const TrackPiece* p : found.pieces) {
    e.Add(Flat(p->GetTransform().Position()));
    // The centre of a turn lies off the piece itself and could fall outside the map although
    // DrawAids marks it.
    if (p->isTurn) e.Add(Flat(p->GetTransform().TransformPoint({p->curveCenter, 0.0f, 0.0f})));
  }
  // The aids stand where nothing may be drawn yet (an empty grid still to be filled).
  for (const EnemyCreator* c : found.enemyCreators) {
    for (int row = 0; row < c->gridSize.y; ++row) {
      for (int column = 0; column < c->gridSize.x; ++column) e.Add(Flat(c->GetPosition(column, row)));
    }
  }
  for (const ObjectCreator* c : found.objectCreators) {
    for (int z = 0; z < c->zCount; ++z) {
      for (int x = 0; x < c->xCount; ++x) e.Add(Flat(c->GetPosition(x, z)));
    }
  }
  for (const Verdane::Utility::Gizmo* g : found.gizmos) {
    // Counts a gizmo's position, not how far its drawing reaches. The cast leads from the Gizmo
    // interface back to the component that has the transform.
    if (auto* c = dynamic_cast<const engine::Component*>(g)) e.Add(Flat(c->GetTransform().Position()));
  }
  // With nothing to show, a ground of 10 by 10 units stands in, so the scale below has real sizes
  // to work with.
  if (e.Empty()) e = {-5.0f, 5.0f, -5.0f, 5.0f};
  MapView view;
  float width = e.maxX - e.minX + 2 * WORLD_MARGIN;
  float depth = e.maxZ - e.minZ + 2 * WORLD_MARGIN;
  // Ground 394 by 20 units grows to 400 by 26 with margins and gets 2400 / 400 = 6 pixels per
  // unit. At 60 units the result would be 40, which is cut to 24.
  view.pixelsPerUnit = engine::Clamp(MAX_MAP_PIXELS / std::max(width, depth), MIN_PIXELS_PER_UNIT, MAX_PIXELS_PER_UNIT);
  view.minX = e.minX - WORLD_MARGIN;
  view.maxZ = e.maxZ + WORLD_MARGIN;
  view.width = static_cast<int>(std::ceil(width * view.pixelsPerUnit));
  view.height = static_cast<int>(std::ceil(depth * view.pixelsPerUnit));
  // The map starts below the title bar.
  view.corner = {0.0f, static_cast<float>(HEADER)};
  return view;
}

void DrawShapes(Painter& painter, const Found& found) {
  // Lower shapes first, so what stands higher covers them, as seen from above.
  std::vector<std::pair<float, const engine::MeshRenderer*>> byTop;
  for (const engine::MeshRenderer* r : found.renderers) byTop.push_back({r->WorldBounds().Max().y, r});
  // The stable sort keeps shapes with equal tops in the order of the walk, so the picture does not
  // vary between runs.
  std::stable_sort(byTop.begin(), byTop.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [top, r] : byTop) painter.Polygon(RendererFootprint(*r), RendererColour(*r));
}

// Returns the line's length.
float DrawTrackLine(Painter& painter, const MapView& view, const std::vector<Vec3>& line, float step) {
  // The line is drawn in full before any tick, so that no later segment covers a tick or its
  // label.
  float length = 0.0f;
  for (std::size_t i = 1; i < line.size(); ++i) {
    painter.Line(line[i - 1], line[i], 1.5f, preview_colour::TRACK_LINE);
    length += Vec3::Distance(line[i - 1], line[i]);
  }
  if (line.size() < 2) return length;
  // `walked` is the track length up to the current segment, `next` where the next tick is due.
  // With a step of 5 and segments of 4 and 8, the first segment gets the tick at 0, the second
  // those at 5 and 10, at 1/8 and 6/8 of its length.
  float walked = 0.0f;
  float next = 0.0f;
  for (std::size_t i = 1; i < line.size(); ++i) {
    float segment = Vec3::Distance(line[i - 1], line[i]);
    // A loop, as a long segment can hold several ticks. The check on `segment` guards the
    // division.
    while (segment > 0.0f && next <= walked + segment) {
      Vec3 at = Vec3::Lerp(line[i - 1], line[i], (next - walked) / segment);
      Vec2 dir = (view.ToPixel(line[i]) - view.ToPixel(line[i - 1])).Normalized();
      // At right angles to the track in the picture: the tick reaches 6 pixels to both sides and
      // the label stands beyond it.
      Vec2 side{-dir.y, dir.x};
      Vec2 p = view.ToPixel(at);
      painter.PixelLine(p - side * 6.0f, p + side * 6.0f, 2.0f, preview_colour::TEXT);
      painter.Label(at, side * 10.0f + Vec2{2.0f, -LABEL_HEIGHT * 0.5f}, Number(next), preview_colour::TEXT);
      next += step;
    }
    walked += segment;
  }
  return length;
}

void DrawMarkers(Painter& painter, const Found& found) {
  for (const engine::GameObject* drink : found.drinks) {
    float radius = 0.3f;
    if (auto* sphere = drink->GetComponent<engine::SphereCollider>()) {
      // Radius() is taken in the object's own space and scaled here by x alone.
      radius = sphere->Radius() * drink->GetTransform().LossyScale().x;
    }
    painter.Disc(drink->GetTransform().Position(), radius, 2.0f * MIN_MARKER_RADIUS, preview_colour::DRINK, true);
  }
  auto shapes = [&painter](const engine::GameObject& object, Rgba fill) {
    auto footprints = ColliderFootprints(object);
    // An object without colliders still gets a mark, a disc at its position.
    if (footprints.empty()) {
      painter.Disc(object.GetTransform().Position(), 0.4f, 2.0f * MIN_MARKER_RADIUS, fill, true);
      return;
    }
    // All outlines come before the fills, so where colliders of one object overlap, no outline
    // cuts through the joint shape.
    for (const auto& f : footprints) painter.Outline(f, 3.0f, preview_colour::OUTLINE);
    for (const auto& f : footprints) painter.Polygon(f, fill);
  };
  for (const engine::GameObject* obstacle : found.obstacles) shapes(*obstacle, preview_colour::OBSTACLE);
  for (const Spikes* s : found.spikes) shapes(s->GetGameObject(), preview_colour::SPIKES);
  for (const Door* door : found.doors) {
    // Doors stand in pairs too close for a label each: the legend names the colours.
    shapes(door->GetGameObject(), StyleColour(door->FightingStyleOf().Get()));
  }
  for (const EnemyFight* enemy : found.enemies) {
    painter.Disc(enemy->GetTransform().Position(), ENEMY_RADIUS, 2.0f * MIN_MARKER_RADIUS,
                 StyleColour(enemy->FightingStyleOf().Get()), true);
  }
  for (const FightingStylizedObject* challenge : found.challenges) {
    const FightingStyle* style = challenge->FightingStyleOf().Get();
    // Everything Walk collected as a challenge that is neither of the two tested kinds is labelled
    // "Task game".
    const char* kind = dynamic_cast<const FightChallenge*>(challenge)  ? "Fight"
                       : dynamic_cast<const TaskChallenge*>(challenge) ? "Task"
                                                                       : "Task game";
    // Outlined without a fill, so what stands inside the area stays visible. The label is drawn
    // even when there is no collider.
    for (const auto& f : ColliderFootprints(challenge->GetGameObject())) painter.Outline(f, 3.0f, StyleColour(style));
    painter.Label(challenge->GetTransform().Position(), {14.0f, -LABEL_HEIGHT}, std::string(kind) + ": " + StyleName(style),
                  StyleColour(style));
  }
  for (const ScoreSection* score : found.scoreSections) {
    for (const auto& f : ColliderFootprints(score->GetGameObject())) painter.Outline(f, 3.0f, preview_colour::SCORE);
    painter.Label(score->GetTransform().Position(), {14.0f, -LABEL_HEIGHT}, "Score section", preview_colour::SCORE);
  }
}

void DrawAids(Painter& painter, const Found& found) {
  for (const TrackPiece* piece : found.pieces) {
    if (const engine::Transform* hook = piece->EndHook()) {
      painter.Disc(hook->Position(), HOOK_RADIUS, MIN_AID_PIXELS, preview_colour::HOOK, true);
    }
    if (piece->isTurn) {
      painter.Disc(piece->GetTransform().TransformPoint({piece->curveCenter, 0.0f, 0.0f}), HOOK_RADIUS, MIN_AID_PIXELS,
                   preview_colour::CURVE_CENTRE, true);
    }
  }
  for (const EnemyCreator* creator : found.enemyCreators) {
    // The same grid positions as in PlaceMap, which is why the cells fit on the map. The two loops
    // have to change together.
    for (int row = 0; row < creator->gridSize.y; ++row) {
      for (int column = 0; column < creator->gridSize.x; ++column) {
        painter.Cell(creator->GetPosition(column, row), CELL_EDGE, StyleColour(creator->style.Get()));
      }
    }
  }
  for (const ObjectCreator* creator : found.objectCreators) {
    for (int z = 0; z < creator->zCount; ++z) {
      for (int x = 0; x < creator->xCount; ++x) painter.Cell(creator->GetPosition(x, z), CELL_EDGE, preview_colour::OBJECT_CELL);
    }
  }
  for (const TaskObject* task : found.taskObjects) {
    // forceCenter is given in the task object's own space and has to follow its turn and scale.
    painter.Disc(task->GetTransform().TransformPoint(task->forceCenter), FORCE_CENTRE_RADIUS, MIN_AID_PIXELS,
                 preview_colour::FORCE_CENTRE, true);
  }
  for (const ScoreSection* score : found.scoreSections) {
    // Yellow when the markers do not match the tiles, as in the editor.
    Rgba colour = score->texts.size() == ScoreSection::TILE_COUNT ? Rgba::White() : preview_colour::SCORE;
    // Surplus markers are left out, and empty entries are skipped in the loop.
    std::size_t shown = std::min<std::size_t>(score->texts.size(), ScoreSection::TILE_COUNT);
    for (std::size_t i = 0; i < shown; ++i) {
      if (const engine::Transform* marker = score->texts[i].Get()) painter.Cell(marker->Position(), CELL_EDGE, colour);
    }
  }
  // The designer's picture shows every aid, as if each object were selected.
  for (const Verdane::Utility::Gizmo* gizmo : found.gizmos) gizmo->DrawGizmo(painter, true);
}

void DrawScaleBar(Raster& raster, const MapView& view, const RasterFont& font) {
  // The shortest round length of at least 100 pixels. At 6 pixels per unit that is 16.7 units,
  // rounded up to 20, so the bar is 120 pixels long.
  float units = NiceStep(100.0f / view.pixelsPerUnit);
  float length = units * view.pixelsPerUnit;
  Vec2 start{view.corner.x + 14.0f, view.corner.y + static_cast<float>(view.height) - 14.0f};
  raster.FillRect(start + Vec2{-4, -24}, start + Vec2{length + 4, 6}, Rgba{0, 0, 0, 0.55f});
  raster.DrawLine(start, start + Vec2{length, 0}, 3.0f, preview_colour::TEXT);
  raster.DrawLine(start + Vec2{0, -5}, start + Vec2{0, 3}, 2.0f, preview_colour::TEXT);
  raster.DrawLine(start + Vec2{length, -5}, start + Vec2{length, 3}, 2.0f, preview_colour::TEXT);
  font.Draw(raster, start + Vec2{0, -22}, Number(units) + " units", LABEL_HEIGHT, preview_colour::TEXT);
}

// One row of the panel: plain text in its own colour, or, with `swatch` set, a colour key in front
// of the text.
struct LegendLine {
  std::string text;
  Rgba colour = preview_colour::TEXT;
  bool swatch = false;
  Rgba swatchColour;
};

// Breaks `text` at spaces (or anywhere, for a word longer than the line) to `width` pixels.
std::vector<std::string> Wrap(const std::string& text, float width, const RasterFont& font) {
  std::vector<std::string> lines;
  std::string line;
  std::size_t i = 0;
  while (i < text.size()) {
    std::size_t end = text.find(' ', i);
    std::string word = text.substr(i, end == std::string::npos ? std::string::npos : end - i);
    i = end == std::string::npos ? text.size() : end + 1;
    std::string tried = line.empty() ? word : line + " " + word;
    // A single character on an empty line is accepted even if too wide, as it cannot be split
    // further.
    if (font.Width(tried, LABEL_HEIGHT) <= width || (line.empty() && word.size() <= 1)) {
      line = tried;
      continue;
    }
    if (!line.empty()) lines.push_back(line);
    line.clear();
    // Cuts an overlong word into the longest pieces that fit. At least one character goes each
    // time, so the loop ends even at a tiny width.
    while (font.Width(word, LABEL_HEIGHT) > width && word.size() > 1) {
      std::size_t fit = word.size() - 1;
      while (fit > 1 && font.Width(word.substr(0, fit), LABEL_HEIGHT) > width) --fit;
      lines.push_back(word.substr(0, fit));
      word = word.substr(fit);
    }
    // What is left opens the next line, and following words can still join it.
    line = word;
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

// The number of lines does not depend on `trackLength`, which is why DrawLevelPreview can measure
// the legend with 0 before the track is drawn.
std::vector<LegendLine> Legend(const Found& found, float trackLength, float tickStep, const std::vector<std::string>& problems,
                               const RasterFont& font) {
  using namespace preview_colour;
  std::vector<LegendLine> lines;
  auto key = [&lines](Rgba colour, std::string text) { lines.push_back({std::move(text), TEXT, true, colour}); };
  auto say = [&lines](std::string text, Rgba colour = TEXT) { lines.push_back({std::move(text), colour, false, Rgba{}}); };
  say("Legend");
  key(DRINK, "drink (" + std::to_string(found.drinks.size()) + ")");
  key(OBSTACLE, "obstacle or wall (" + std::to_string(found.obstacles.size()) + ")");
  key(SPIKES, "spikes (" + std::to_string(found.spikes.size()) + ")");
  // Keyed by name, so a style used by doors and enemies alike is listed once, in alphabetical
  // order. Of two styles with the same name the last one added sets the colour.
  std::map<std::string, Rgba> styles;
  auto addStyle = [&styles](const FightingStyle* style) { styles[StyleName(style)] = StyleColour(style); };
  for (const Door* d : found.doors) addStyle(d->FightingStyleOf().Get());
  for (const EnemyFight* e : found.enemies) addStyle(e->FightingStyleOf().Get());
  for (const FightingStylizedObject* c : found.challenges) addStyle(c->FightingStyleOf().Get());
  for (const EnemyCreator* c : found.enemyCreators) addStyle(c->style.Get());
  say("doors (" + std::to_string(found.doors.size()) + "), enemies (" + std::to_string(found.enemies.size()) +
      "), challenges (" + std::to_string(found.challenges.size()) + ") by style:");
  for (const auto& [name, colour] : styles) key(colour, "  " + name);
  key(SCORE, "score section and its tile markers");
  // Rounded to a tenth: 123.456 becomes 1235 / 10 = 123.5.
  key(TRACK_LINE, "track centre, " + Number(std::round(trackLength * 10.0f) / 10.0f) + " units; ticks every " + Number(tickStep));
  say("Editor aids");
  key(HOOK, "end hook");
  key(CURVE_CENTRE, "curve centre of a turn");
  key(OBJECT_CELL, "object creator cell (enemy creator: its style)");
  key(FORCE_CENTRE, "task object's force centre");
  say("");
  if (problems.empty()) {
    say("No problems");
  } else {
    say("Not drawn (" + std::to_string(problems.size()) + "):", PROBLEM_TEXT);
    for (const std::string& problem : problems) {
      // The text has to fit between the paddings: 360 - 2 * 14 = 332 pixels.
      for (std::string& part : Wrap(problem, LEGEND_WIDTH - 2 * LEGEND_PADDING, font)) say(std::move(part), PROBLEM_TEXT);
    }
  }
  return lines;
}

}  // namespace

LevelPreview DrawLevelPreview(const engine::GameObject* level, const std::string& title,
                              const std::vector<std::string>& problems, const RasterFont& font) {
  Found found;
  // A null `level` leaves the lists empty; the picture then consists of the default ground, the
  // legend with the problems and a message.
  if (level) Walk(*level, found);
  std::vector<Vec3> centreLine = CentreLine(Chain(found));
  LevelPreview preview;
  preview.view = PlaceMap(found, centreLine);
  const MapView& view = preview.view;
  // Ticks stand at least 70 pixels apart to leave room for their labels: at 24 pixels per unit 2.9
  // units are needed, which gives a step of 5.
  const float tickStep = NiceStep(70.0f / view.pixelsPerUnit);
  // This first legend serves to find the height; its track length is a placeholder.
  std::vector<LegendLine> legend = Legend(found, 0.0f, tickStep, problems, font);
  // Fourteen lines, for instance, need 14 * 18 + 28 = 280 pixels. The picture is as tall as the
  // longer of map and legend, plus the title bar.
  int legendHeight = static_cast<int>(static_cast<float>(legend.size()) * LEGEND_LINE) + 2 * LEGEND_PADDING;
  int height = HEADER + std::max(view.height, legendHeight);
  preview.picture = Raster(view.width + LEGEND_WIDTH, height, preview_colour::BACKGROUND);
  // `raster` and `view` refer to members of `preview`, so everything is drawn straight into the
  // result.
  Raster& raster = preview.picture;

  Painter painter(raster, view, font);
  DrawShapes(painter, found);
  preview.trackLength = DrawTrackLine(painter, view, centreLine, tickStep);
  DrawMarkers(painter, found);
  DrawAids(painter, found);
  DrawScaleBar(raster, view, font);

  // Title bar and panel are filled after the map, covering labels and shapes that run past its
  // upper or right edge.
  raster.FillRect({0, 0}, {static_cast<float>(raster.Width()), static_cast<float>(HEADER)}, Rgba{0.08f, 0.08f, 0.1f, 1});
  font.Draw(raster, {10, 8}, title, 15.0f, preview_colour::TEXT);
  Vec2 panel{static_cast<float>(view.width), static_cast<float>(HEADER)};
  raster.FillRect(panel, {static_cast<float>(raster.Width()), static_cast<float>(height)}, Rgba{0.1f, 0.1f, 0.12f, 1});
  // Built again with the measured length; the lines match the first pass in number, so they fit
  // the height reserved.
  legend = Legend(found, preview.trackLength, tickStep, problems, font);
  Vec2 pen = panel + Vec2{LEGEND_PADDING, LEGEND_PADDING};
  for (const LegendLine& line : legend) {
    float x = pen.x;
    if (line.swatch) {
      raster.FillRect({x, pen.y + 1}, {x + 14, pen.y + 14}, preview_colour::OUTLINE);
      raster.FillRect({x + 1, pen.y + 2}, {x + 13, pen.y + 13}, line.swatchColour);
      // Moves the text clear of the 14 pixel swatch; plain lines start at the padding.
      x += 20;
    }
    font.Draw(raster, {x, pen.y}, line.text, LABEL_HEIGHT, line.colour);
    pen.y += LEGEND_LINE;
  }
  if (!level) {
    font.Draw(raster, view.corner + Vec2{14, 14}, "Nothing of the level could be drawn", 15.0f, preview_colour::PROBLEM_TEXT);
  }
  return preview;
}

}  // namespace tool
