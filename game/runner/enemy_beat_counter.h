// EnemyBeatCounter: counts the level's roadside enemies when it starts and how many have
// been beaten since; the score section reads the share. The counts are the scene's, shared
// by every counter in it, and live on between the levels loaded into it until the next
// counter starts.
#pragma once

#include "engine/scene/component.h"

class EnemyBeatCounter : public engine::Component {
 public:
  void Start() override;

  // Counts one beaten enemy.
  void Add();

  // Beaten / counted, not clamped; 0 for a level without roadside enemies.
  static float Score(const engine::Scene& scene);
  // The beaten count (for the autoplay report).
  static int Beaten(const engine::Scene& scene);
  // Starts the scene's counts afresh, as a counter does when it starts.
  static void StartFresh(engine::Scene& scene, int enemyCount);

  static void Reflect(engine::TypeBuilder<EnemyBeatCounter>& type);

 private:
  // The scene's state; a scene no counter has started in has counted and beaten nothing.
  struct Counts {
    int tot = 0;
    int current = 0;
  };
};
