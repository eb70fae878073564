// DrinkFloatingJobController: floats a row of drinks in unison with one parallel job per
// frame over all their transforms, instead of one component per drink. Each direct child of
// the controller holds one drink as its first child.
#pragma once

#include "engine/platform/transform_access.h"
#include "engine/scene/component.h"

// The job's own copy of what it writes, so worker threads read nothing shared. The drinks
// float in unison, so their height is worked out once for all of them.
struct MoveJob {
  float y = 0.0f;
  void Execute(int index, engine::TransformAccess& drink) const;
};

class DrinkFloatingJobController : public engine::Component {
 public:
  float amplitude = 0.04f;
  float frequency = 0.5f;
  float yCenter = 0.3f;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  int DrinkCount() const { return trs.Length(); }

  static void Reflect(engine::TypeBuilder<DrinkFloatingJobController>& type);

 private:
  engine::TransformAccessArray trs;
};
