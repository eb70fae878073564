// Track: the designers' tool for the chain of track pieces. It appends pieces at the last
// piece's end hook, realigns the chain, removes the last piece or clears the whole track
// after a confirmation. Only the authoring tools call it; the pieces are saved with the level.
#pragma once

#include <vector>

#include "engine/data/template.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "game/runner/track_piece.h"

class Track : public engine::Component {
 public:
  // Templates whose root carries a TrackPiece.
  engine::Ref<engine::Template> pieceTemplate;
  engine::Ref<engine::Template> leftTurnTemplate;
  engine::Ref<engine::Template> rightTurnTemplate;
  engine::Ref<engine::Template> endPiece;
  std::vector<engine::Ref<TrackPiece>> pieces;  // in chain order

  void AddStraightPiece();
  void AddLeftTurn();
  void AddRightTurn();
  void AddEndPiece();
  void AddPiece(engine::Ref<engine::Template> chosen);
  void Refresh();
  void RemovePiece();
  void AskClear();
  void AbortClear();
  void ClearTrack();

  bool ConfirmClear() const { return confirmClear; }

  static void Reflect(engine::TypeBuilder<Track>& type);

 private:
  void WarnHookNotAssigned() const;
  // Pieces destroyed by other means have no place in the chain.
  void DropDestroyedPieces();

  bool confirmClear = false;  // between a clear request and its answer; not stored
};
