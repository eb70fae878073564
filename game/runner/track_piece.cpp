/*
 * Starts the runner's turn when a collider tagged "Player" enters a turn piece; other pieces
 * ignore the contact.
 */
#include "game/runner/track_piece.h"

#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/scene/type_builder.h"
#include "game/runner/runner_controller.h"

void TrackPiece::OnTriggerEnter(engine::Collider& other, engine::Collider& /*self*/) {
  if (!isTurn || !other.CompareTag("Player")) return;
  engine::Transform* end = endHook.Get();
  if (!end) {
    // No arc to hand over: the runner carries on straight.
    engine::Log::Warning(Name() + ": Hook not assigned.");
    return;
  }
  // The steps that can fail come before the colliders are switched off, so an entry that finds no
  // runner leaves the piece able to trigger later.
  RunnerController* runner = GetScene().FindObjectOfType<RunnerController>();
  if (!runner) return;
  // The piece itself is the pivot, because the centre is given in its frame.
  runner->StartHorizontalTurn({curveCenter, 0.0f, 0.0f}, turnAngle, GetTransform(), *end);
  // The turn starts once.
  GetGameObject().ForEachComponent<engine::Collider>([](engine::Collider& own) { own.SetEnabled(false); });
}

void TrackPiece::Reflect(engine::TypeBuilder<TrackPiece>& type) {
  type.Field("endHook", &TrackPiece::endHook)
      .Field("isTurn", &TrackPiece::isTurn)
      .Field("curveCenter", &TrackPiece::curveCenter)
      .Field("turnAngle", &TrackPiece::turnAngle);
}

ENGINE_REGISTER(TrackPiece, engine::Component)
