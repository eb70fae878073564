// TransfomInspectorAdapter: offers simple changes of a transform (move, turn, reset, go back
// to a remembered position) as one-argument operations that designer-bound events call.
// Without a target it acts on its own transform.
#pragma once

#include "engine/core/vec3.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/scene/transform.h"

namespace Verdane {

class TransfomInspectorAdapter : public engine::Component {
 public:
  engine::Ref<engine::Transform> target;

  void Start() override;

  void SetStartPosition(engine::Vec3 position) { _startPosition = position; }
  void ResetStartPosition();
  // The remembered world position, used as a local one.
  void ResetStartLocalPosition();
  void ResetPosition() { MoveTo(engine::Vec3::Zero()); }
  void ResetLocalPosition() { MoveToLocal(engine::Vec3::Zero()); }
  void MoveTo(engine::Vec3 destination);
  void MoveToLocal(engine::Vec3 destination);
  void ResetRotation();
  void ResetLocalRotation();
  void RotateTo(engine::Vec3 rotation);       // Euler degrees
  void RotateToLocal(engine::Vec3 rotation);  // Euler degrees

  static void Reflect(engine::TypeBuilder<TransfomInspectorAdapter>& type);

 private:
  engine::Vec3 _startPosition;
};

}  // namespace Verdane
