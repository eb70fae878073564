/*
 * Hands one letterbox to the interface, touch input, cameras and renderer, so that they agree on
 * the game area.
 */
#include "engine/setup/screen_size.h"

#include "engine/camera/camera_system.h"
#include "engine/input/touch_input.h"
#include "engine/render/render_system.h"
#include "engine/scene/services.h"
#include "engine/ui/interface_system.h"

namespace engine {

// A service that Find does not return is skipped, so a driver with just some of these modules can
// use this too.
void ApplyScreenSize(Services& services, const Letterbox& letterbox) {
  if (auto* interface = services.Find<InterfaceSystem>()) interface->SetScreenSize(letterbox.GameAreaSize());
  if (auto* input = services.Find<TouchInput>()) input->SetScreenSize(letterbox.width, letterbox.height);
  if (auto* cameras = services.Find<CameraSystem>()) cameras->SetPixelSize(letterbox.width, letterbox.height);
  if (auto* render = services.Find<RenderSystem>()) render->Backend().SetViewport(letterbox);
}

}  // namespace engine
