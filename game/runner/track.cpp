/*
 * Keeps a chain of placed pieces in which each piece after the first takes its position and
 * rotation from the end hook of the piece before it. The vector holds the chain's order, so adding
 * and removing work at its back, while realigning walks it from the front. Entries can outlive
 * their objects, which is why they are filtered or tested before use.
 */
#include "game/runner/track.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/scene/type_builder.h"

void Track::WarnHookNotAssigned() const { engine::Log::Warning(Name() + ": Hook not assigned."); }

void Track::DropDestroyedPieces() {
  std::erase_if(pieces, [](const engine::Ref<TrackPiece>& piece) { return !piece; });
}

void Track::AddStraightPiece() { AddPiece(pieceTemplate); }
void Track::AddLeftTurn() { AddPiece(leftTurnTemplate); }
void Track::AddRightTurn() { AddPiece(rightTurnTemplate); }
void Track::AddEndPiece() { AddPiece(endPiece); }

void Track::AddPiece(engine::Ref<engine::Template> chosen) {
  const engine::Template* source = chosen.Get();
  if (!source || !source->IsValid()) return;
  // Checked on the template before anything is placed, so the component fetched from the new
  // object below is there to be stored.
  if (!source->Root()->GetComponent<TrackPiece>()) {
    engine::Log::Warning(Name() + ": \"" + source->Path() + "\" is no track piece (its root has no TrackPiece)");
    return;
  }
  // Dead entries go first, so that back() is a live piece whose hook can be read.
  DropDestroyedPieces();
  engine::Transform* hook = nullptr;
  if (!pieces.empty()) {
    hook = pieces.back()->EndHook();
    // Leaving before the template is instantiated keeps a failed add from changing the track.
    if (!hook) {
      WarnHookNotAssigned();
      return;
    }
  }
  // The first piece keeps the template's own placement under the track.
  engine::GameObject& placed = source->Instantiate(GetScene(), &GetTransform());
  if (hook) placed.GetTransform().SetPositionAndRotation(hook->Position(), hook->Rotation());
  pieces.emplace_back(placed.GetComponent<TrackPiece>());
}

void Track::Refresh() {
  DropDestroyedPieces();
  // Front to back matters: piece i reads its predecessor's hook after that predecessor has been
  // moved. A missing hook ends the walk, and the pieces already realigned stay where they were
  // put.
  for (std::size_t i = 1; i < pieces.size(); ++i) {
    engine::Transform* hook = pieces[i - 1]->EndHook();
    if (!hook) {
      WarnHookNotAssigned();
      return;
    }
    pieces[i]->GetTransform().SetPositionAndRotation(hook->Position(), hook->Rotation());
  }
}

void Track::RemovePiece() {
  if (pieces.empty()) return;
  // An entry whose object is already gone is just popped.
  if (TrackPiece* last = pieces.back().Get()) GetScene().DestroyImmediate(last->GetGameObject());
  pieces.pop_back();
}

void Track::AskClear() { confirmClear = true; }

void Track::AbortClear() { confirmClear = false; }

void Track::ClearTrack() {
  // Clearing also answers a pending request.
  confirmClear = false;
  for (const engine::Ref<TrackPiece>& piece : pieces) {
    if (TrackPiece* p = piece.Get()) GetScene().DestroyImmediate(p->GetGameObject());
  }
  pieces.clear();
}

void Track::Reflect(engine::TypeBuilder<Track>& type) {
  type.Field("pieceTemplate", &Track::pieceTemplate)
      .Field("leftTurnTemplate", &Track::leftTurnTemplate)
      .Field("rightTurnTemplate", &Track::rightTurnTemplate)
      .Field("endPiece", &Track::endPiece)
      .Field("pieces", &Track::pieces)
      .Operation("AddStraightPiece", &Track::AddStraightPiece)
      .Operation("AddLeftTurn", &Track::AddLeftTurn)
      .Operation("AddRightTurn", &Track::AddRightTurn)
      .Operation("AddEndPiece", &Track::AddEndPiece)
      .Operation("AddPiece", &Track::AddPiece)
      .Operation("Refresh", &Track::Refresh)
      .Operation("RemovePiece", &Track::RemovePiece)
      .Operation("AskClear", &Track::AskClear)
      .Operation("AbortClear", &Track::AbortClear)
      .Operation("ClearTrack", &Track::ClearTrack);
}

ENGINE_REGISTER(Track, engine::Component)
