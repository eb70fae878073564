/*
 * Multiplies a material's colour by the caller's own and lets the shader name decide how flat a
 * surface looks, or how opaque an interface graphic is.
 */
#include "engine/render/gl/material_look.h"

#include "engine/core/log.h"
#include "engine/core/math_util.h"

namespace engine {

namespace {

constexpr const char* STANDARD = "Standard";
constexpr const char* UNLIT = "Unlit";
constexpr const char* UI_FADE = "UI/Fade";

}  // namespace

SurfaceLook MaterialLooks::Of(const Material* material, Rgba tint) {
  if (!material) return {tint, 0.0f};
  SurfaceLook look{material->color * tint, 0.0f};
  if (material->shader == UNLIT) {
    look.emission = 1.0f;
  } else {
    // insert reports true only for a name not yet in the set, so a material drawn every frame
    // warns once.
    if (material->shader != STANDARD && warned_.insert(material->shader).second) {
      Log::Warning("Render: unknown shader \"" + material->shader + "\" on material \"" + material->Name() +
                   "\", drawn as Standard");
    }
    look.emission = Clamp01(material->GetFloat("_Emission"));
  }
  return look;
}

Rgba MaterialLooks::Interface(const Material* material, Rgba graphicColor) {
  if (!material) return graphicColor;
  Rgba color = material->color * graphicColor;
  // Alpha 0.8 at progress 0.5 gives 0.4.
  if (material->shader == UI_FADE) color.a *= Clamp01(material->GetFloat("_Progress"));
  return color;
}

}  // namespace engine
