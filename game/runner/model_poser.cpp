/*
 * Poses five body parts in code from the animator's current state. Start records each part's rest
 * rotation, LateUpdate chooses angles for the state, and Pose applies them on top of the rest
 * rotation. Angles not set by a branch stay zero, which returns those parts to rest when the state
 * changes.
 */
#include "game/runner/model_poser.h"

#include <cmath>

#include "engine/anim/animator.h"
#include "engine/core/math_util.h"
#include "engine/core/portable_math.h"
#include "engine/scene/game_object.h"
#include "engine/scene/type_builder.h"
#include "engine/time/game_clock.h"

namespace {

// How far into a one-off move the pose is: up to the middle and back.
float Arc(float normalized) { return engine::Sin(engine::Clamp01(normalized) * engine::PI); }

}  // namespace

void ModelPoser::Start() {
  if (!animator) animator = GetComponent<engine::Animator>();
  // This order fixes the slots of rest_: torso, left arm, right arm, left leg, right leg.
  // LateUpdate addresses them by the same indices.
  const engine::Ref<engine::Transform>* parts[] = {&torso, &leftArm, &rightArm, &leftLeg, &rightLeg};
  for (int i = 0; i < 5; ++i) {
    rest_[i].part = *parts[i];
    if (engine::Transform* t = parts[i]->Get()) rest_[i].rotation = t->LocalRotation();
  }
}

void ModelPoser::Pose(Rest& part, engine::Vec3 eulerDegrees) {
  // The posed flag covers the first call, when applied still has its initial value and could match
  // the request by chance.
  if (part.posed && part.applied == eulerDegrees) return;
  engine::Transform* t = part.part.Get();
  if (!t) return;
  // Always built from the rest rotation, so repeated poses replace each other and do not add up.
  t->SetLocalRotation(part.rotation * engine::Quat::Euler(eulerDegrees));
  part.applied = eulerDegrees;
  part.posed = true;
}

void ModelPoser::Stance(engine::Animator& a, engine::Vec3& leftArmPose, engine::Vec3& rightArmPose) const {
  const int stance = poseParameter.empty() ? 0 : a.GetInteger(poseParameter);
  if (stance == 1) {
    // Fists up before the chest.
    leftArmPose = {-80.0f, 0, -12.0f};
    rightArmPose = {-80.0f, 0, 12.0f};
  } else if (stance == 2) {
    // One fist in the air, the other hand at the hip.
    leftArmPose = {0, 0, 28.0f};
    rightArmPose = {0, 0, -160.0f};
  } else {
    leftArmPose = {0, 0, 10.0f};
    rightArmPose = {0, 0, -10.0f};
  }
}

void ModelPoser::LateUpdate() {
  engine::Animator* a = animator.Get();
  if (!a || !a->CurrentState()) return;
  const std::string& state = a->CurrentStateName();
  float t = a->NormalizedTime();
  float legs = 0.0f;
  engine::Vec3 body, leftArmPose, rightArmPose;
  if (state == "Run") {
    // The phase is accumulated, not computed from the clock, so a change of "Speed" alters the
    // pace without a jump in the legs. At rate 11 and speed 1 a full cycle takes about 0.57
    // seconds.
    stride_ += strideRate * engine::Clamp(a->GetFloat("Speed"), 0.0f, 2.0f) * Time().DeltaTime();
    legs = engine::Sin(stride_) * swing;
    // Each arm swings against the leg on its own side, at 0.8 of its angle.
    leftArmPose = {-legs * 0.8f, 0, 0};
    rightArmPose = {legs * 0.8f, 0, 0};
  } else if (state == "Attack") {
    // Halfway through the state Arc is 1, so the arm is at -100 degrees and the torso at -25; both
    // are back at rest by the end.
    rightArmPose = {-100.0f * Arc(t), 0, 0};
    body = {0, -25.0f * Arc(t), 0};
  } else if (state == "Task") {
    // The fractional part of t * 2 repeats the lift twice per animation length: at t = 0.25 it is
    // 0.5, the top of the arc.
    leftArmPose = rightArmPose = {-150.0f * Arc(t * 2.0f - std::floor(t * 2.0f)), 0, 0};
  } else if (state == "Spin") {
    body = {0, 360.0f * engine::Clamp01(t), 0};
  } else if (state == "Fall" || state == "Lose") {
    // The body is fully down at t = 0.5 and stays there.
    body = {-80.0f * engine::Clamp01(t * 2.0f), 0, 0};
    leftArmPose = rightArmPose = {-60.0f, 0, 0};
  } else {
    // Standing still: a crowd of waiting enemies costs nothing to keep posed.
    Stance(*a, leftArmPose, rightArmPose);
  }
  Pose(rest_[0], body);
  Pose(rest_[1], leftArmPose);
  Pose(rest_[2], rightArmPose);
  Pose(rest_[3], {legs, 0, 0});
  Pose(rest_[4], {-legs, 0, 0});
}

void ModelPoser::Reflect(engine::TypeBuilder<ModelPoser>& type) {
  type.Field("animator", &ModelPoser::animator)
      .Field("torso", &ModelPoser::torso)
      .Field("leftArm", &ModelPoser::leftArm)
      .Field("rightArm", &ModelPoser::rightArm)
      .Field("leftLeg", &ModelPoser::leftLeg)
      .Field("rightLeg", &ModelPoser::rightLeg)
      .Field("poseParameter", &ModelPoser::poseParameter)
      .Field("swing", &ModelPoser::swing)
      .Field("strideRate", &ModelPoser::strideRate);
}

ENGINE_REGISTER(ModelPoser, engine::Component)
