/*
 * Passes a new letterbox on to whichever of the interface, touch input, cameras and renderer the
 * services hold, skipping those that are absent.
 */
#include "engine/window/screen_size.h"

#include "engine/camera/camera_system.h"
#include "engine/input/touch_input.h"
#include "engine/render/gl/gl_render_backend.h"
#include "engine/render/render_system.h"
#include "engine/scene/services.h"
#include "engine/ui/interface_system.h"

namespace engine {

void ApplyScreenSize(Services& services, const Letterbox& letterbox) {
  if (auto* interface = services.Find<InterfaceSystem>()) interface->SetScreenSize(letterbox.GameAreaSize());
  if (auto* input = services.Find<TouchInput>()) input->SetScreenSize(letterbox.width, letterbox.height);
  if (auto* cameras = services.Find<CameraSystem>()) cameras->SetPixelSize(letterbox.width, letterbox.height);
  if (auto* render = services.Find<RenderSystem>()) {
    // The cast gives null for a backend that is not GL, and no viewport is set then.
    if (auto* gl = dynamic_cast<GlRenderBackend*>(&render->Backend())) gl->SetViewport(letterbox);
  }
}

}  // namespace engine
