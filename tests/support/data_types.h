// Small registered types for data tests: an asset with a record and a list of templates,
// and a component with one field of every common kind.
#pragma once

#include <string>
#include <vector>

#include "engine/core/rgba.h"
#include "engine/core/vec3.h"
#include "engine/data/template.h"
#include "engine/scene/asset.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/ref.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace test {

struct Timing {
  float hitTime = 0.0f;
  float multiplier = 1.0f;
  static void Reflect(engine::TypeBuilder<Timing>& type);
};

class DataStyle : public engine::Asset {
 public:
  engine::Rgba color = engine::Rgba::White();
  Timing timing;
  std::vector<engine::Ref<engine::Template>> models;
  static void Reflect(engine::TypeBuilder<DataStyle>& type);
};

enum class Mode { Walk, Run };

class DataMover : public engine::Component {
 public:
  float speed = 1.0f;
  int laps = 0;
  bool fast = false;
  std::string label;
  engine::Vec3 offset;
  Mode mode = Mode::Walk;
  engine::Ref<engine::Transform> target;
  engine::Ref<DataMover> peer;
  engine::Ref<DataStyle> style;
  engine::Ref<engine::GameObject> model;
  std::vector<engine::Ref<engine::GameObject>> items;
  static void Reflect(engine::TypeBuilder<DataMover>& type);
};

}  // namespace test
