// How a material's shader name and properties turn into what the GL backend draws. The
// shaders it knows:
//   "Standard"  lit by the light and the ambient; the float "_Emission" (0 to 1) blends
//               towards the flat colour, for things that should glow.
//   "Unlit"     the flat colour, not lit.
//   "UI/Fade"   for interface graphics: the float "_Progress" (0 to 1) scales the opacity,
//               so a screen cover driven by progress shows from clear (0) to covered (1).
// Any other name draws as "Standard" (warned about once per name). The colour drawn is the
// material's colour times the renderer's or graphic's own.
#pragma once

#include <set>
#include <string>

#include "engine/core/rgba.h"
#include "engine/render/material.h"

namespace engine {

// Below this opacity nothing is drawn: it would not change a pixel of an 8-bit frame.
inline constexpr float INVISIBLE_ALPHA = 1.0f / 512.0f;

struct SurfaceLook {
  Rgba color;
  float emission = 0.0f;  // 0 lit, 1 flat
};

class MaterialLooks {
 public:
  // For meshes, sprites, lines; `material` may be null (a white "Standard").
  SurfaceLook Of(const Material* material, Rgba tint);
  // For interface graphics, which are never lit.
  static Rgba Interface(const Material* material, Rgba graphicColor);

 private:
  std::set<std::string> warned_;
};

}  // namespace engine
