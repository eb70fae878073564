/*
 * Seeds the scene's random generator, adds the modules to the frame driver in a fixed order, and
 * finally links touch input to the interface. The setup is taken by value, so its backends and
 * analytics settings are moved into their modules.
 */
#include "engine/setup/engine_setup.h"

#include "engine/anim/animation_system.h"
#include "engine/audio/audio_system.h"
#include "engine/camera/camera_system.h"
#include "engine/frame/frame_driver.h"
#include "engine/input/touch_input.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/garbage_collector.h"
#include "engine/platform/haptics.h"
#include "engine/platform/job_system.h"
#include "engine/platform/preferences.h"
#include "engine/render/render_system.h"
#include "engine/tween/tweens.h"
#include "engine/ui/interface_system.h"

namespace engine {

void AddEngineModules(FrameDriver& driver, EngineSetup setup) {
  driver.GetScene().Rng().Seed(setup.seed);
  TouchInput& input = driver.AddModule<TouchInput>();
  driver.AddModule<PhysicsWorld>();
  driver.AddModule<AnimationSystem>();
  driver.AddModule<Tweens>();
  driver.AddModule<CameraSystem>();
  // A null renderer is replaced by a NullRenderBackend, so the module gets a backend either way;
  // audio below works alike.
  driver.AddModule<RenderSystem>(setup.renderer ? std::move(setup.renderer) : std::make_unique<NullRenderBackend>());
  InterfaceSystem& ui = driver.AddModule<InterfaceSystem>();
  driver.AddModule<AudioSystem>(setup.audio ? std::move(setup.audio) : std::make_unique<NullAudioBackend>());
  if (setup.preferencesFile.empty()) {
    driver.AddModule<Preferences>();
  } else {
    driver.AddModule<Preferences>(setup.preferencesFile);
  }
  driver.AddModule<Haptics>();
  driver.AddModule<Analytics>(std::move(setup.analytics));
  // Any negative count selects the default; 0 is passed on as given.
  driver.AddModule<JobSystem>(setup.jobWorkers < 0 ? JobSystem::DefaultWorkerCount() : setup.jobWorkers);
  driver.AddModule<GarbageCollector>();
  // Steering ignores touches on buttons: the touch layer asks the interface layer. Both
  // count pixels from the bottom-left corner of the screen.
  input.SetPointerOverInterfaceTest([&ui](Vec2 point) { return ui.IsPointerOverInterface(point); });
}

}  // namespace engine
