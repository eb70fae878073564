/*
 * Sets the scale factor of the canvas on the same object to the screen's width divided by
 * referenceWidth.
 */
#include "engine/ui/canvas_scaler.h"

#include "engine/scene/services.h"
#include "engine/scene/type_builder.h"
#include "engine/ui/canvas.h"
#include "engine/ui/interface_system.h"

namespace engine {

void CanvasScaler::Apply() {
  auto* canvas = GetComponent<Canvas>();
  auto* ui = GetServices().Find<InterfaceSystem>();
  // Without usable widths the canvas keeps its last factor, which also avoids dividing by zero. A
  // 1440 wide screen with reference 1080 gives about 1.33.
  if (!canvas || !ui || referenceWidth <= 0.0f || ui->ScreenSize().x <= 0.0f) return;
  canvas->SetScaleFactor(ui->ScreenSize().x / referenceWidth);
}

void CanvasScaler::Reflect(TypeBuilder<CanvasScaler>& type) { type.Field("referenceWidth", &CanvasScaler::referenceWidth); }

}  // namespace engine

ENGINE_REGISTER_AS(engine::CanvasScaler, engine::Component, "CanvasScaler")
