// EnergyData: the tuning numbers of the character's energy, held by a SharedConstant.
#pragma once

namespace engine {
template <class T>
class TypeBuilder;
}

struct EnergyData {
  static constexpr float MAX_ENERGY = 100.0f;

  float startAmount = 25.0f;
  float gainAmount = 4.0f;
  int drinksForGain = 1;
  float lossFromRightEnemy = 1.0f;
  float lossFromWrongEnemy = 5.0f;
  float lossFromObstacle = 10.0f;

  static void Reflect(engine::TypeBuilder<EnergyData>& type);
};

// The kinds of loss the tuning values are for; no operation takes it.
enum class EnergyLossCause { RightEnemy = 0, WrongEnemy = 1, RightTask = 2, WrongTask = 3 };
