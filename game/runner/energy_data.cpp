/*
 * Lists the energy tuning values under the names they have in data, and registers the constant
 * kind that holds them as a shared value.
 */
#include "game/runner/energy_data.h"

#include "engine/scene/type_builder.h"
#include "game/shared/shared_registration.h"

void EnergyData::Reflect(engine::TypeBuilder<EnergyData>& type) {
  type.Field("startAmount", &EnergyData::startAmount)
      .Field("gainAmount", &EnergyData::gainAmount)
      .Field("drinksForGain", &EnergyData::drinksForGain)
      .Field("lossFromRightEnemy", &EnergyData::lossFromRightEnemy)
      .Field("lossFromWrongEnemy", &EnergyData::lossFromWrongEnemy)
      .Field("lossFromObstacle", &EnergyData::lossFromObstacle);
}

ENGINE_REGISTER(EnergyData, void)

namespace {
// The call is made for its side effect; the bool only gives it a place at namespace scope.
[[maybe_unused]] const bool energyKinds = RegisterSharedKinds<EnergyData, KIND_CONSTANT>("EnergyData");
}
