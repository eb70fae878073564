// ObjectCreator: a one-shot authoring tool that scatters random scenery over a slanted,
// jittered grid and then removes itself. The objects are saved with the level.
#pragma once

#include <vector>

#include "engine/core/vec3.h"
#include "engine/data/template.h"
#include "engine/scene/component.h"

class ObjectCreator : public engine::Component {
 public:
  std::vector<engine::Ref<engine::Template>> templates;  // entries may be empty
  int xCount = 1;
  int zCount = 5;
  float xSpacing = 1.0f;
  float zSpacing = 1.0f;
  float offset = 0.0f;  // sideways shift per row
  float noise = 0.0f;   // radius of the random horizontal jitter

  void Create();
  // The cell point of column x and row z, in world space.
  engine::Vec3 GetPosition(int x, int z) const;

  static void Reflect(engine::TypeBuilder<ObjectCreator>& type);
};
