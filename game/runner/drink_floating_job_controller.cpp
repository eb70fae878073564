#include "game/runner/drink_floating_job_controller.h"

#include <bit>
#include <cstdint>
#include <limits>

#include "engine/core/math_util.h"
#include "engine/core/portable_math.h"
#include "engine/platform/job_system.h"
#include "engine/scene/services.h"
#include "engine/scene/transform.h"
#include "engine/scene/type_builder.h"
#include "engine/time/game_clock.h"

namespace {

// Every row of a level floats in unison, so the rows of a frame ask for the same sine: it is
// worked out once (per thread: sessions may play side by side).
float SineOfPhase(float phase) {
  thread_local uint32_t lastPhase = std::bit_cast<uint32_t>(std::numeric_limits<float>::quiet_NaN());
  thread_local float lastSine = std::numeric_limits<float>::quiet_NaN();
  const uint32_t bits = std::bit_cast<uint32_t>(phase);
  if (bits != lastPhase) {
    lastSine = engine::Sin(phase);
    lastPhase = bits;
  }
  return lastSine;
}

}  // namespace

void MoveJob::Execute(int, engine::TransformAccess& drink) const {
  engine::Vec3 p = drink.LocalPosition();
  drink.SetLocalPosition({p.x, y, p.z});
}

void DrinkFloatingJobController::OnEnable() {
  // Found by structure when enabled; drinks added later are not floated.
  trs.Clear();
  for (engine::Transform* slot : GetTransform().Children()) {
    if (slot->ChildCount() > 0) trs.Add(slot->Child(0));
  }
}

void DrinkFloatingJobController::OnDisable() { trs.Clear(); }

void DrinkFloatingJobController::Update() {
  const float t = static_cast<float>(Time().TimeSinceStart()) * 2.0f * engine::PI;
  MoveJob job{yCenter + amplitude * SineOfPhase(t * frequency)};
  engine::JobSystem* jobs = GetServices().Find<engine::JobSystem>();
  static engine::JobSystem inlineJobs(0);  // without the module, the same job on this thread
  if (!jobs) jobs = &inlineJobs;
  // Returns once every drink has moved: the job never outlives the frame's update.
  jobs->RunOnTransforms(trs, [&job](int index, engine::TransformAccess& drink) { job.Execute(index, drink); });
}

void DrinkFloatingJobController::Reflect(engine::TypeBuilder<DrinkFloatingJobController>& type) {
  type.Field("amplitude", &DrinkFloatingJobController::amplitude)
      .Field("frequency", &DrinkFloatingJobController::frequency)
      .Field("yCenter", &DrinkFloatingJobController::yCenter);
}

ENGINE_REGISTER(DrinkFloatingJobController, engine::Component)
