#include "game/utility/trajectory.h"

#include <algorithm>
#include <cmath>

#include "engine/core/math_util.h"
#include "engine/core/portable_math.h"
#include "engine/physics/physics_world.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/scene.h"
#include "engine/scene/transform.h"
#include "engine/scene/type_builder.h"

namespace Verdane::Utility {

void Trajectory::Start() { lineRenderer = GetComponent<engine::LineRenderer>(); }

void Trajectory::Update() {
  if (!isTrajectoryVisible) return;  // the dots keep what they showed last
  if (lineRenderer->Enabled()) {
    RenderArc(speed, angle, resolution);
    return;
  }
  for (const engine::Ref<engine::GameObject>& dot : dotsGO) dot->SetActive(false);
}

void Trajectory::HideTrajectory() { lineRenderer->SetEnabled(false); }

void Trajectory::ShowTrajectory() { lineRenderer->SetEnabled(isTrajectoryVisible); }

float Trajectory::DownwardGravity() const {
  return -GetServices().Get<engine::PhysicsWorld>().Gravity().y;
}

float Trajectory::TrajectoryDistance(float speed, float angle, float gravity, float initialHeight) {
  const float rise = engine::Sin(angle) * speed;
  return engine::Cos(angle) * speed / gravity * (rise + std::sqrt(rise * rise + 2.0f * gravity * initialHeight));
}

void Trajectory::RenderArc(float speed, float angle, int numberOfLines) {
  const float g = DownwardGravity();
  if (g <= 0.0f) {
    // Without a downward pull the flight never comes down: there is no arc to show.
    lineRenderer->SetPositionCount(0);
    for (const engine::Ref<engine::GameObject>& dot : dotsGO) dot->SetActive(false);
    return;
  }
  // The points are spaced by the segment count, so there is at least one segment.
  numberOfLines = std::max(numberOfLines, 1);
  lineRenderer->SetPositionCount(numberOfLines + 1);
  // Kept between frames, so drawing the arc again allocates nothing.
  std::vector<engine::Vec3>& points = arcPoints;
  points.resize(static_cast<std::size_t>(numberOfLines) + 1);
  const float theta = angle * engine::DEG_TO_RAD;
  const float distance = TrajectoryDistance(speed, theta, g, 0.0f);
  const float across = this->speed * engine::Cos(theta);
  for (int i = 0; i <= numberOfLines; ++i) {
    const float z = distance * static_cast<float>(i) / static_cast<float>(numberOfLines);
    // A flight of no length (no speed) stays at the origin rather than dividing 0 by 0.
    const float y = z == 0.0f ? 0.0f : z * engine::Tan(theta) - g * z * z / (2.0f * across * across);
    points[static_cast<std::size_t>(i)] = {0.0f, y, z};
  }
  lineRenderer->SetPositions(points);
  PlaceDots();
}

void Trajectory::PlaceDots() {
  float opacity = deltaTransparencyTrajectory->GetValue() + 1.0f;
  engine::Transform* parent = GetTransform().Parent();
  for (int k = 0; k < lineRenderer->PositionCount(); ++k) {
    opacity -= deltaTransparencyTrajectory->GetValue();
    if (opacity < maxTransparencyTrajectory->GetValue()) opacity = maxTransparencyTrajectory->GetValue();
    const auto index = static_cast<std::size_t>(k);
    if (index >= dotsGO.size()) dotsGO.emplace_back(dotTemplate->Instantiate(GetScene()));
    engine::GameObject& dot = *dotsGO[index];
    engine::Transform& t = dot.GetTransform();
    t.SetParent(parent);
    t.SetLocalPosition(lineRenderer->GetPosition(k));
    const float r = dotRadiusTrajectory->GetValue();
    t.SetLocalScale({r, r, r});
    engine::Material& material = dot.GetComponent<engine::MeshRenderer>()->GetMaterial();
    material.SetColor(material.color.WithAlpha(opacity));
    dot.SetActive(true);
  }
}

engine::Vec3 Trajectory::GetLaunchVelocity() const {
  const float theta = angle * engine::DEG_TO_RAD;
  const float g = DownwardGravity();
  // Which way along z the flight goes: the sign of its flat-ground distance. Without a
  // downward pull there is no landing to measure, and the launch keeps its own heading.
  const float heading = g > 0.0f ? TrajectoryDistance(speed, theta, g, 0.0f) : engine::Cos(theta) * speed;
  const float along = heading > 0.0f ? 1.0f : (heading < 0.0f ? -1.0f : 0.0f);
  return engine::Vec3{0.0f, engine::Tan(theta), along}.Normalized() * speed;
}

void Trajectory::Reflect(engine::TypeBuilder<Trajectory>& type) {
  type.Field("resolution", &Trajectory::resolution)
      .Field("speed", &Trajectory::speed)
      .Field("angle", &Trajectory::angle)
      .Field("lineRenderer", &Trajectory::lineRenderer)
      .Field("isTrajectoryVisible", &Trajectory::isTrajectoryVisible)
      .Field("deltaTransparencyTrajectory", &Trajectory::deltaTransparencyTrajectory)
      .Field("maxTransparencyTrajectory", &Trajectory::maxTransparencyTrajectory)
      .Field("dotRadiusTrajectory", &Trajectory::dotRadiusTrajectory)
      .Field("dotsGO", &Trajectory::dotsGO)
      .Field("dotTemplate", &Trajectory::dotTemplate)
      .PrivateOperation("HideTrajectory", &Trajectory::HideTrajectory)
      .PrivateOperation("ShowTrajectory", &Trajectory::ShowTrajectory);
}

}  // namespace Verdane::Utility

ENGINE_REGISTER_AS(Verdane::Utility::Trajectory, engine::Component, "Trajectory")
