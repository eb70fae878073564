// EnergyUI: shows the character's energy (0 to 100) as an image's fill amount, at once or
// animated towards it.
#pragma once

#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/ui/image.h"

class EnergyUI : public engine::Component {
 public:
  engine::Ref<engine::Image> fillBar;
  float fillSpeed = 0.6f;  // at least 0.01

  void SetFillBar(float energy);
  void SetFillBarWithAnimation(float energy);
  float TargetAmount() const { return targetAmount; }

  static void Reflect(engine::TypeBuilder<EnergyUI>& type);

 private:
  engine::Routine Fill();

  float targetAmount = 0.0f;
};
