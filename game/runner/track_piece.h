// TrackPiece: one piece of the track: a straight, a left or right turn, or the end. Each
// carries the end hook where the next piece begins. A turn starts the runner's turn round
// its arc when the character enters it.
#pragma once

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/scene/transform.h"

class TrackPiece : public engine::Component {
 public:
  engine::Ref<engine::Transform> endHook;  // for a turn, a direct child of the piece
  bool isTurn = false;
  float curveCenter = 0.0f;  // the turn's centre is (curveCenter, 0, 0) in the piece's frame
  float turnAngle = 0.0f;    // degrees; only the magnitude matters

  engine::Transform* EndHook() const { return endHook.Get(); }

  void OnTriggerEnter(engine::Collider& other, engine::Collider& self) override;

  static void Reflect(engine::TypeBuilder<TrackPiece>& type);
};
