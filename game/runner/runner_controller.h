// RunnerController: moves the player character along the track. A target point runs forward
// at the current speed (or round a turn); the visible body eases towards it plus a side
// offset that the player steers by dragging, kept inside the track's rounded cross-section.
// A shared speed scale (0 to 1) lets the runner start, slow down, recover and stop smoothly,
// and lets the challenges see and set how fast it runs.
#pragma once

#include "engine/core/vec2.h"
#include "engine/core/vec3.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "game/shared/shared_variable.h"
#include "game/shared/value_ref.h"

class RunnerController : public engine::Component {
 public:
  // Run, Turn and Stop lie above Ready: the per-frame step relies on the order.
  enum class Phase { Uncontrolled = 0, Ready = 1, Run = 2, Turn = 3, Stop = 4 };

  engine::Ref<engine::Transform> body;
  engine::Ref<engine::Transform> targetPoint;  // created at start when missing
  ValueRef<engine::Vec2> trackWidth;           // x: width, y: height of the cross-section
  float trackAreaRoundness = 0.0f;             // corner radius, as a share of the smaller half-extent
  ValueRef<float> forwardSpeed;
  ValueRef<float> sideSpeed;
  float acceleration = 4.0f;
  float lightSlowDownSpeed = 0.85f;
  float slowDownSpeed = 0.5f;
  engine::Ref<SharedVariable<float>> currentSpeedScale;
  bool readyOnStart = false;
  float mainSmoothFactor = 30.0f;
  float sideSmoothFactor = 8.0f;
  bool floating = false;
  float floatingPulseSpeed = 8.0f;
  float floatingPulseAmplitude = 0.04f;
  float lateralInclination = 35.0f;

  void Start() override;
  void Update() override;

  void SetReady();
  void Move(bool reset);
  void ResetTargetPoint();
  void SlowDownSlightly();
  void SlowDown();
  void Stop(bool instant);
  void RemoveControl();
  void SetTargetSideX(float value);
  void SetTargetSideY(float value);
  void SetTargetSidePosition(engine::Vec2 value);
  // Called by a turn piece: the arc's centre in the pivot's frame, the angle in degrees, the
  // piece and its end hook.
  void StartHorizontalTurn(engine::Vec3 localCenter, float angle, engine::Transform& pivot, engine::Transform& end);

  Phase CurrentPhase() const { return phase; }
  engine::Vec3 TargetSidePos() const { return targetSidePos; }
  engine::Vec3 CurrentSidePos() const { return currentSidePos; }
  float TargetSpeedScale() const { return targetSpeedScale; }

  static void Reflect(engine::TypeBuilder<RunnerController>& type);

 private:
  float SpeedScale() const;
  void SetSpeedScale(float value);
  void StartSlowDown(float speed);
  engine::Routine ResetTargetSpeedScale(float wait);
  void Steer(float dt);
  void ClampSideTarget();
  engine::Vec3 TurnStep(float dt);
  void FloatingStep(float dt);

  float startY = 0.0f;
  engine::Vec3 targetSidePos;
  engine::Vec3 currentSidePos;
  float targetSpeedScale = 0.0f;
  Phase phase = Phase::Uncontrolled;
  engine::Vec3 curveLocalCenter;
  engine::Ref<engine::Transform> curvePivot;
  engine::Ref<engine::Transform> curveEnd;
  float curveAngle = 0.0f;
  float currentAngle = 0.0f;
};
