// RunObserver: watches one playtest run through the game's channels and scene, as the game
// itself would show it to a player: the track covered (the runner's target point, which runs
// the track's line and its turns), the energy variable along it, what stands along the track,
// and the hit each loss of energy came from, so a failed run names what ended it.
#pragma once

#include <utility>
#include <vector>

#include "app/stylerun_data/playtest_run.h"
#include "engine/core/vec3.h"
#include "engine/scene/ref.h"

namespace engine {
class AssetDatabase;
class FrameDriver;
class GameObject;
class Object;
}  // namespace engine

namespace playtest {

class RunObserver {
 public:
  RunObserver(engine::FrameDriver& driver, engine::AssetDatabase& data);
  ~RunObserver();
  RunObserver(const RunObserver&) = delete;
  RunObserver& operator=(const RunObserver&) = delete;

  // After each frame: the track covered and the energy along it.
  void AfterFrame();
  // Fills in the track covered, the energy trace, the cause of a failure and the features
  // the run passed.
  void Finish(RunRecord& record) const;

 private:
  struct Seen {
    Feature feature;  // its distance is filled in at the end
    engine::Vec3 position;
  };
  struct PathPoint {
    double distance;
    engine::Vec3 position;
  };

  void OnGameplayStart();
  // The nearest object of a kind to the character, at a hit.
  void Blame(const char* kind);

  engine::FrameDriver& driver_;
  std::vector<std::pair<engine::Ref<engine::Object>, int>> listeners_;
  bool playing_ = false;
  bool challengeFailed_ = false;
  bool hasLast_ = false;
  engine::Vec3 last_;
  double distance_ = 0.0;
  std::vector<float> energyAt_;
  std::vector<PathPoint> path_;
  std::vector<Seen> seen_;
  Feature cause_;
};

}  // namespace playtest
