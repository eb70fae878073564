/*
 * Announces the creation and destruction of canvases to RectTransform and registers the canvas's
 * fields and render modes for loading and saving.
 */
#include "engine/ui/canvas.h"

#include "engine/scene/type_builder.h"
#include "engine/ui/rect_transform.h"

namespace engine {

Canvas::Canvas() { RectTransform::InterfaceTreeChanged(); }

Canvas::~Canvas() { RectTransform::InterfaceTreeChanged(); }

void Canvas::Reflect(TypeBuilder<Canvas>& type) {
  type.Field("renderMode", &Canvas::renderMode)
      .Field("scaleFactor", &Canvas::scaleFactor)
      .Field("sortingOrder", &Canvas::sortingOrder)
      .Operation("SetScaleFactor", &Canvas::SetScaleFactor);
}

namespace {
// The variable exists so that its initialiser fills the enum's table at program start. Data holds
// these names, not numbers, so the enumerators can be reordered but not renamed freely.
[[maybe_unused]] const bool registered = RegisterEnum<RenderMode>(
    "RenderMode", {{"ScreenSpaceOverlay", RenderMode::ScreenSpaceOverlay},
                   {"ScreenSpaceCamera", RenderMode::ScreenSpaceCamera},
                   {"WorldSpace", RenderMode::WorldSpace}});
}  // namespace

}  // namespace engine

ENGINE_REGISTER_AS(engine::Canvas, engine::Component, "Canvas")
