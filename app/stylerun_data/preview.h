// The level preview: a top-down picture of a level's tree for designers. Every shape is drawn
// as its footprint from above in its own colour; drinks, obstacles, spikes, doors, enemies,
// challenges and the score section get a marker in the legend's colours; the editor-only aids
// (creator cells, hook and curve-centre spheres, gizmos) are drawn over them, with the track's
// centre line, the distance along it, a scale bar and a legend that names what could not be
// drawn.
#pragma once

#include <string>
#include <vector>

#include "app/stylerun_data/raster.h"
#include "app/stylerun_data/raster_font.h"
#include "engine/core/rgba.h"
#include "engine/core/vec3.h"
#include "engine/scene/game_object.h"

namespace tool {

// The markers' colours, as the legend shows them. Doors, enemies, enemy creators and
// challenges take their style's colour instead (white without a style).
namespace preview_colour {
inline constexpr engine::Rgba BACKGROUND{0.15f, 0.19f, 0.16f, 1.0f};
inline constexpr engine::Rgba DRINK{0.2f, 0.85f, 1.0f, 1.0f};
inline constexpr engine::Rgba OBSTACLE{1.0f, 0.45f, 0.1f, 1.0f};
inline constexpr engine::Rgba SPIKES{0.78f, 0.78f, 0.88f, 1.0f};
inline constexpr engine::Rgba SCORE{1.0f, 0.85f, 0.2f, 1.0f};
inline constexpr engine::Rgba TRACK_LINE{1.0f, 1.0f, 1.0f, 0.55f};
inline constexpr engine::Rgba HOOK{0.25f, 0.45f, 1.0f, 1.0f};
inline constexpr engine::Rgba CURVE_CENTRE{1.0f, 0.92f, 0.1f, 1.0f};
inline constexpr engine::Rgba OBJECT_CELL{0.55f, 1.0f, 0.55f, 1.0f};
inline constexpr engine::Rgba FORCE_CENTRE{1.0f, 0.3f, 0.9f, 1.0f};
inline constexpr engine::Rgba OUTLINE{0.05f, 0.05f, 0.05f, 1.0f};
inline constexpr engine::Rgba TEXT{0.95f, 0.95f, 0.95f, 1.0f};
inline constexpr engine::Rgba PROBLEM_TEXT{1.0f, 0.55f, 0.5f, 1.0f};
}  // namespace preview_colour

// Where the map lies in the picture: world x to the right, world z upwards (the way the
// runner starts), y (height) flattened.
struct MapView {
  float minX = 0.0f;  // the world x and z at the map's top-left corner
  float maxZ = 0.0f;
  float pixelsPerUnit = 1.0f;
  engine::Vec2 corner;  // the map's top-left corner in the picture
  int width = 0;        // the map's size in pixels
  int height = 0;

  engine::Vec2 ToPixel(engine::Vec3 world) const {
    return {corner.x + (world.x - minX) * pixelsPerUnit, corner.y + (maxZ - world.z) * pixelsPerUnit};
  }
};

struct LevelPreview {
  Raster picture;
  MapView view;
  // The track's length along its centre line, in units (0 without track pieces).
  float trackLength = 0.0f;
};

// Draws `level` (nullptr: nothing of it could be built) under `title`, with `problems` listed
// in the legend. Labels need a loaded `font`; without one the picture has none.
LevelPreview DrawLevelPreview(const engine::GameObject* level, const std::string& title,
                              const std::vector<std::string>& problems, const RasterFont& font);

}  // namespace tool
