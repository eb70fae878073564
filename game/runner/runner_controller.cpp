/*
 * Drives a runner along a track with a target point that moves exactly and a body that follows it
 * smoothly. Each update eases the shared speed scale, turns touches into a sideways target,
 * advances the point straight or along a curve, and then blends the body towards it. The phase
 * selects which of these steps run. Sideways offsets are kept apart from the target point, which
 * stays on the centre line. Slowing down lowers the target scale and leaves a routine to restore
 * it, so methods that take over the speed stop that routine first.
 */
#include "game/runner/runner_controller.h"

#include <cmath>

#include "engine/core/math_util.h"
#include "engine/core/portable_math.h"
#include "engine/core/quat.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/scene/type_builder.h"
#include "engine/time/game_clock.h"
#include "game/shared/value_ref_type.h"
#include "game/utility/input_helper.h"

using engine::Clamp;
using engine::Clamp01;
using engine::Quat;
using engine::Vec3;

// Without a shared variable the scale reads as 0 and writes are dropped, so the runner does not
// advance.
float RunnerController::SpeedScale() const { return currentSpeedScale ? currentSpeedScale->GetValue() : 0.0f; }

void RunnerController::SetSpeedScale(float value) {
  if (SharedVariable<float>* scale = currentSpeedScale.Get()) scale->SetValue(value);
}

void RunnerController::Start() {
  SetSpeedScale(0.0f);
  engine::Transform& self = GetTransform();
  startY = self.LocalPosition().y;
  if (!targetPoint) targetPoint = GetScene().CreateObject("Tgt").GetTransform();
  targetPoint->SetParent(&self, true);
  // The point starts at the runner's own pose, whether it was assigned or has just been created.
  targetPoint->SetPositionAndRotation(self.Position(), self.Rotation());
  if (readyOnStart) phase = Phase::Ready;
}

void RunnerController::Update() {
  const float dt = Time().DeltaTime();
  if (phase != Phase::Uncontrolled && targetPoint && body) {
    // Acceleration is in scale units per second: at 2, a frame of 0.02 seconds changes the scale
    // by at most 0.04.
    SetSpeedScale(engine::MoveTowards(SpeedScale(), targetSpeedScale, acceleration * dt));
    Steer(dt);
    engine::Transform& target = *targetPoint;
    Vec3 p = target.Position();
    // This relies on the order of the phases: Turn must not be declared before Run, or the curve
    // branch is never reached.
    if (phase >= Phase::Run) {
      // The clamp stops a long frame from overshooting the target. With a factor of 10 and a frame
      // of 0.02 seconds, a fifth of the gap is closed.
      currentSidePos += (targetSidePos - currentSidePos) * Clamp01(dt * sideSmoothFactor);
      if (phase == Phase::Turn) {
        p = TurnStep(dt);
      } else {
        p += target.Forward() * (forwardSpeed.GetValue() * SpeedScale() * dt);
      }
      target.SetPosition(p);
    }
    // The offset is turned with the target, so sideways stays across the track in a curve.
    Vec3 bodyTarget = p + target.Rotation() * currentSidePos;
    float follow = Clamp01(dt * mainSmoothFactor);
    body->SetPosition(Vec3::Lerp(body->Position(), bodyTarget, follow));
    body->SetRotation(Quat::Lerp(body->Rotation(), target.Rotation(), follow));
  }
  // Outside the phase check, so the object keeps bobbing even when uncontrolled.
  if (floating) FloatingStep(dt);
}

void RunnerController::Steer(float dt) {
  const auto& touches = InputHelper::GetTouches(*this);
  // A touch on the interface neither steers nor starts the run.
  if (touches.empty() || InputHelper::IsPointerOverInterface(*this, touches.front().position)) return;
  // The first touch on the track starts the run; in this phase no finger movement is needed.
  if (phase == Phase::Ready) {
    StopAllRoutines();
    targetSpeedScale = 1.0f;
    phase = Phase::Run;
  }
  if (dt <= 0.0f) return;  // a stopped clock: no movement to measure a speed from
  float width = InputHelper::ScreenSize(*this).x;
  // A finger moving two screen widths per second is full speed, on both axes.
  float f = (0.5f / width) / dt;
  // On a screen 1000 wide with a frame of 0.02 seconds, f is 0.025, so a movement of 40 gives 1.
  // Faster swipes gain nothing.
  float nx = Clamp(touches.front().deltaPosition.x * f, -1.0f, 1.0f);
  float ny = Clamp(touches.front().deltaPosition.y * f, -1.0f, 1.0f);
  float side = sideSpeed.GetValue();
  // The length limit keeps a diagonal from being faster than a straight move, and ties steering to
  // the speed scale: at scale 0.5 the step is at most half as long, and at 0 there is none.
  Vec3 step = Vec3::ClampLength({nx * side * dt, ny * side * dt, 0.0f}, side * SpeedScale() * dt);
  targetSidePos.x += step.x;
  targetSidePos.y += step.y;
  ClampSideTarget();
}

// Keeps the sideways target inside a rectangle of trackWidth with rounded corners. A roundness of
// 0 gives square corners; 1 makes the radius half the shorter side.
void RunnerController::ClampSideTarget() {
  engine::Vec2 width = trackWidth.GetValue();
  float a = width.x / 2.0f;
  float b = width.y / 2.0f;
  float r = std::fmin(a, b) * trackAreaRoundness;
  float x = targetSidePos.x;
  float y = targetSidePos.y;
  // Both strict comparisons must hold, which also keeps the divisor below above zero.
  if (std::fabs(x) > a - r && std::fabs(y) > b - r) {
    // In a corner: the bounds are the arc's point in the direction of (x, y) from its centre.
    float theta = engine::Atan(std::fabs((std::fabs(y) - (b - r)) / (std::fabs(x) - (a - r))));
    a = (a - r) + r * engine::Cos(theta);
    // With half sizes 2 and 1 and r = 0.5, the point (1.9, 0.9) lies at 45 degrees from the
    // corner's centre, so the bounds become about 1.85 and 0.85. A point already inside the arc is
    // left unchanged.
    b = (b - r) + r * engine::Sin(theta);
  }
  targetSidePos.x = Clamp(x, -a, a);
  targetSidePos.y = Clamp(y, -b, b);
}

// Advances the turn by one frame and returns the centre line's new world position; Update adds the
// sideways offset afterwards.
Vec3 RunnerController::TurnStep(float dt) {
  engine::Transform* pivot = curvePivot.Get();
  engine::Transform* end = curveEnd.Get();
  if (!pivot || !end) {
    // The piece went away mid-turn: run on straight from here.
    phase = Phase::Run;
    // Holds the point still for this frame; straight movement resumes with the next update.
    return targetPoint->Position();
  }
  // The runner's own lateral offset counts: the inner side of a turn is covered sooner.
  float radius = std::fmax(std::fabs(curveLocalCenter.x - currentSidePos.x), 0.01f);
  // Distance over radius gives radians. With the centre at 10 and an offset of 2 the radius is 8,
  // so a speed of 8 turns 1 radian per second.
  currentAngle += forwardSpeed.GetValue() * SpeedScale() / radius * dt;
  float total = std::fabs(curveAngle);
  // Only the size of the angle matters here, and an angle of zero finishes at once instead of
  // dividing by zero.
  float t = total > 0.0f ? currentAngle / total : 1.0f;
  if (t >= 1.0f) {
    phase = Phase::Run;
    // Capping t puts the point exactly on the end of the curve, whatever the frame length.
    t = 1.0f;
  }
  // Interpolates the arm from the curve's centre, starting at the pivot's origin. The end's local
  // position is used as a point in the pivot's space, so it has to be given in that space.
  Vec3 arc = Vec3::Slerp(-curveLocalCenter, end->LocalPosition() - curveLocalCenter, t);
  targetPoint->SetRotation(Quat::Lerp(pivot->Rotation(), end->Rotation(), t));
  return pivot->TransformPoint(arc + curveLocalCenter);
}

void RunnerController::FloatingStep(float dt) {
  if (engine::Transform* b = body.Get()) {
    float width = trackWidth.GetValue().x;
    // The lean follows the gap still to be closed and fades as the offset catches up. With a width
    // of 4, a gap of -1 and an inclination of 20, it is -5 degrees.
    float lean = width != 0.0f ? (currentSidePos.x - targetSidePos.x) / width * lateralInclination : 0.0f;
    Vec3 euler = b->LocalEulerAngles();
    // Angles may be reported near 360, so LerpAngle is needed to take the short way round through
    // zero.
    b->SetLocalEulerAngles({euler.x, euler.y, engine::LerpAngle(euler.z, lean, Clamp01(mainSmoothFactor * dt))});
  }
  engine::Transform& self = GetTransform();
  Vec3 p = self.LocalPosition();
  auto now = static_cast<float>(Time().TimeSinceStart());
  self.SetLocalPosition({p.x, startY + engine::Sin(now * floatingPulseSpeed) * floatingPulseAmplitude, p.z});
}

void RunnerController::SetReady() { phase = Phase::Ready; }

void RunnerController::Move(bool reset) {
  // Cancels a pending recovery from a slow-down, since full speed is requested here.
  StopAllRoutines();
  targetSpeedScale = 1.0f;
  phase = Phase::Run;
  if (reset) {
    // Restarts from standstill; without reset, the runner accelerates from its present scale.
    SetSpeedScale(0.0f);
    ResetTargetPoint();
  }
}

void RunnerController::ResetTargetPoint() {
  targetSidePos = {};
  currentSidePos = {};
  // Brings the point back to the body, which trails behind it. The offsets are cleared as well, so
  // the body's position becomes the new centre line.
  if (targetPoint && body) targetPoint->SetPositionAndRotation(body->Position(), body->Rotation());
}

void RunnerController::StartSlowDown(float speed) {
  // After a stop, the recovery routine would set the target scale back to 1 and undo it.
  if (phase == Phase::Stop) return;
  targetSpeedScale = speed;
  // A new hit replaces the old wait. For a speed of 0.4 and an acceleration of 2, the new one
  // lasts 0.3 seconds.
  StopAllRoutines();
  // The time the scale needs to fall from 1 to `speed`: from full speed it dips and climbs back.
  StartRoutine(ResetTargetSpeedScale((1.0f - speed) / acceleration));
}

void RunnerController::SlowDownSlightly() { StartSlowDown(lightSlowDownSpeed); }

void RunnerController::SlowDown() { StartSlowDown(slowDownSpeed); }

engine::Routine RunnerController::ResetTargetSpeedScale(float wait) {
  co_await engine::Seconds(wait);
  targetSpeedScale = 1.0f;
}

void RunnerController::Stop(bool instant) {
  // A recovery left running would raise the target scale to 1 again after the stop.
  StopAllRoutines();
  targetSpeedScale = 0.0f;
  phase = Phase::Stop;
  // Otherwise Update eases the scale down to 0 at the normal acceleration.
  if (instant) SetSpeedScale(0.0f);
}

void RunnerController::RemoveControl() {
  StopAllRoutines();
  // Update no longer steers, moves or eases anything in this phase, so the speed scale keeps its
  // last value.
  phase = Phase::Uncontrolled;
}

void RunnerController::SetTargetSideX(float value) {
  targetSidePos.x = value;
  // In a rounded corner the limits depend on both axes, so setting one coordinate can also pull in
  // the other.
  ClampSideTarget();
}

void RunnerController::SetTargetSideY(float value) {
  targetSidePos.y = value;
  ClampSideTarget();
}

void RunnerController::SetTargetSidePosition(engine::Vec2 value) {
  targetSidePos = {value.x, value.y, 0.0f};
  ClampSideTarget();
}

void RunnerController::StartHorizontalTurn(Vec3 localCenter, float angle, engine::Transform& pivot,
                                           engine::Transform& end) {
  curveLocalCenter = localCenter;
  // The angle arrives in degrees, while TurnStep measures progress in radians.
  curveAngle = angle * engine::DEG_TO_RAD;
  curvePivot = pivot;
  curveEnd = end;
  // Progress must restart at zero, or a second turn would begin partway along its curve.
  currentAngle = 0.0f;
  phase = Phase::Turn;
}

void RunnerController::Reflect(engine::TypeBuilder<RunnerController>& type) {
  type.Field("body", &RunnerController::body)
      .Field("targetPoint", &RunnerController::targetPoint)
      .Field("trackWidth", &RunnerController::trackWidth)
      .Field("trackAreaRoundness", &RunnerController::trackAreaRoundness)
      .Field("forwardSpeed", &RunnerController::forwardSpeed)
      .Field("sideSpeed", &RunnerController::sideSpeed)
      .Field("acceleration", &RunnerController::acceleration)
      .Field("lightSlowDownSpeed", &RunnerController::lightSlowDownSpeed)
      .Field("slowDownSpeed", &RunnerController::slowDownSpeed)
      .Field("currentSpeedScale", &RunnerController::currentSpeedScale)
      .Field("readyOnStart", &RunnerController::readyOnStart)
      .Field("mainSmoothFactor", &RunnerController::mainSmoothFactor)
      .Field("sideSmoothFactor", &RunnerController::sideSmoothFactor)
      .Field("floating", &RunnerController::floating)
      .Field("floatingPulseSpeed", &RunnerController::floatingPulseSpeed)
      .Field("floatingPulseAmplitude", &RunnerController::floatingPulseAmplitude)
      .Field("lateralInclination", &RunnerController::lateralInclination)
      .Operation("SetReady", &RunnerController::SetReady)
      .Operation("Move", &RunnerController::Move)
      .Operation("ResetTargetPoint", &RunnerController::ResetTargetPoint)
      .Operation("SlowDownSlightly", &RunnerController::SlowDownSlightly)
      .Operation("SlowDown", &RunnerController::SlowDown)
      .Operation("Stop", &RunnerController::Stop)
      .Operation("RemoveControl", &RunnerController::RemoveControl)
      .Operation("SetTargetSideX", &RunnerController::SetTargetSideX)
      .Operation("SetTargetSideY", &RunnerController::SetTargetSideY)
      .Operation("SetTargetSidePosition", &RunnerController::SetTargetSidePosition);
}

ENGINE_REGISTER(RunnerController, engine::Component)
