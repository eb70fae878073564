// EnemyBeatCounter: counts the level's roadside enemies when it starts and how many have
// been beaten since; the score section reads the share. The counts are class-wide and
// live on between levels until the next counter starts.
#pragma once

#include "engine/scene/component.h"

class EnemyBeatCounter : public engine::Component {
 public:
  void Start() override;

  // Counts one beaten enemy.
  void Add();

  // Beaten / counted, not clamped; 0 for a level without roadside enemies.
  static float Score();
  // The beaten count (for the autoplay report).
  static int Beaten() { return current; }
  // Starts the counts afresh, as a counter does when it starts.
  static void StartFresh(int enemyCount);

  static void Reflect(engine::TypeBuilder<EnemyBeatCounter>& type);

 private:
  static inline int tot = 0;
  static inline int current = 0;
};
