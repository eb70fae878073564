// Trajectory: previews the flight of a thrown or kicked object. While shown, it draws the
// ballistic arc of its launch speed and elevation under the world gravity as a line, from
// the line's origin along +z, and puts a dot on every point of it, each more transparent
// than the one before. It also gives the launch velocity that flies that arc.
#pragma once

#include <vector>

#include "engine/core/vec3.h"
#include "engine/data/template.h"
#include "engine/render/line_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/ref.h"
#include "game/shared/shared_variable.h"

namespace Verdane::Utility {

class Trajectory : public engine::Component {
 public:
  int resolution = 10;  // segments of the arc; the line has one point more
  float speed = 10.0f;
  float angle = 30.0f;  // degrees above the horizontal
  engine::Ref<engine::LineRenderer> lineRenderer;  // its enabled flag says whether the line is shown
  bool isTrajectoryVisible = false;
  engine::Ref<SharedVariable<float>> deltaTransparencyTrajectory;  // opacity each further dot loses
  engine::Ref<SharedVariable<float>> maxTransparencyTrajectory;    // the lowest opacity of a dot
  engine::Ref<SharedVariable<float>> dotRadiusTrajectory;          // the dots' uniform scale
  std::vector<engine::Ref<engine::GameObject>> dotsGO;             // pooled; grown on demand
  engine::Ref<engine::Template> dotTemplate;

  void HideTrajectory();
  void ShowTrajectory();
  // Up along tan(angle) and forward along the flight, scaled to `speed`: (0, speed sin θ,
  // speed cos θ) for an angle between 0° and 90°.
  engine::Vec3 GetLaunchVelocity() const;

  void Start() override;
  void Update() override;

  static void Reflect(engine::TypeBuilder<Trajectory>& type);

 private:
  // The horizontal distance at which a projectile launched from `initialHeight` comes down;
  // `angle` in radians, `gravity` a downward magnitude.
  static float TrajectoryDistance(float speed, float angle, float gravity, float initialHeight);
  void RenderArc(float speed, float angle, int numberOfLines);
  void PlaceDots();
  // The downward pull of the world's gravity: positive for gravity that points down.
  float DownwardGravity() const;

  std::vector<engine::Vec3> arcPoints;  // the line's points, refilled each frame
};

}  // namespace Verdane::Utility
