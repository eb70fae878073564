/*
 * Checks how a track is built from piece templates and how a placed piece steers the runner. The
 * first fixture works in an edit-mode scene without frames: pieces are added, removed and
 * refreshed by direct calls, and the chain is judged by whether each piece sits on the end hook of
 * the one before. The second runs frames with physics, where a tagged hero entering a turn's
 * trigger makes the piece hand its arc to the runner, and the runner's phase shows whether that
 * happened.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/data/asset_database.h"
#include "engine/data/data_source.h"
#include "engine/data/template.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/scene.h"
#include "game/runner/runner_controller.h"
#include "game/runner/track.h"
#include "game/runner/track_piece.h"
#include "runner_fixture.h"
#include "support/expect_near.h"

namespace {

using engine::Vec3;

// A track in an edit-mode scene with the four templates assigned. The scene owns the track object,
// so the pointer is good for as long as the scene lives.
class TrackTest : public ::testing::Test {
 protected:
  engine::MemorySource source{test::PieceFiles()};
  engine::AssetDatabase db;
  engine::Scene scene{engine::SceneMode::Edit};
  Track* track = nullptr;

  void SetUp() override {
    db.Load(source);
    ASSERT_TRUE(db.Errors().empty()) << db.Errors()[0].Format();
    engine::GameObject& o = scene.CreateObject("Track");
    // Moved and turned off the origin, so that mixing up local and world placement makes a test
    // fail.
    o.GetTransform().SetPosition({2, 0, 3});
    o.GetTransform().SetEulerAngles({0, 30, 0});
    track = &o.AddComponent<Track>();
    track->pieceTemplate = Piece("straight");
    track->leftTurnTemplate = Piece("left");
    track->rightTurnTemplate = Piece("right");
    track->endPiece = Piece("end");
  }
  engine::Template* Piece(const std::string& name) { return db.Find<engine::Template>("pieces/" + name); }
  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    // An entry whose piece was destroyed stays in the list as an empty reference; it is written
    // out rather than skipped, so a leftover shows in the comparison.
    for (const auto& p : track->pieces) out.push_back(p ? p->Name() : "(gone)");
    return out;
  }
  // Every piece after the first sits on its predecessor's end hook.
  void ExpectChained() const {
    // Needs live pieces, and a hook on all but the last. Forward and up together fix the whole
    // rotation, roll included; with fewer than two pieces there is nothing to check.
    for (std::size_t i = 1; i < track->pieces.size(); ++i) {
      const engine::Transform& hook = *track->pieces[i - 1]->EndHook();
      const engine::Transform& piece = track->pieces[i]->GetTransform();
      test::ExpectNear(piece.Position(), hook.Position());
      test::ExpectNear(piece.Forward(), hook.Forward());
      test::ExpectNear(piece.Up(), hook.Up());
    }
  }
};

TEST_F(TrackTest, PiecesAreChainedOnTheirPredecessorsHooks) {
  track->AddStraightPiece();
  track->AddLeftTurn();
  track->AddStraightPiece();
  track->AddRightTurn();
  EXPECT_EQ(Names(), (std::vector<std::string>{"Straight", "LeftTurn", "Straight", "RightTurn"}));
  ASSERT_EQ(track->GetTransform().ChildCount(), 4);
  // The children must come in the order of the list, not just in the same number.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(&track->GetTransform().Child(i), &track->pieces[static_cast<std::size_t>(i)]->GetTransform());
  test::ExpectNear(track->pieces[0]->GetTransform().LocalPosition(), {0, 0, 0});
  ExpectChained();
  // After the left turn the chain runs along the track's own left.
  test::ExpectNear(track->pieces[2]->GetTransform().Forward(), -track->GetTransform().Right());
  // The right turn itself still faces left, as it starts on the straight's hook; its own end hook
  // is what turns back.
  test::ExpectNear(track->pieces[3]->GetTransform().Forward(), -track->GetTransform().Right());
}

TEST_F(TrackTest, TheFirstPieceKeepsItsTemplatesPlacementUnderTheTrack) {
  track->AddPiece(Piece("raised"));
  track->AddStraightPiece();
  // The template's root stands at z = 2 and its hook 4 further on, so the second piece lands at 2
  // + 4 = 6.
  test::ExpectNear(track->pieces[0]->GetTransform().LocalPosition(), {0, 0, 2});
  test::ExpectNear(track->pieces[1]->GetTransform().LocalPosition(), {0, 0, 6});
}

TEST_F(TrackTest, AfterAPieceWithoutAHookNothingIsAddedAndTheTrackSaysSo) {
  track->AddStraightPiece();
  track->AddEndPiece();
  engine::LogCapture log;
  track->AddStraightPiece();
  track->AddLeftTurn();
  // The end piece itself could be added, because the straight before it has a hook. The two later
  // calls are each refused with a message and leave no stray child under the track.
  EXPECT_EQ(log.Count("Track: Hook not assigned."), 2);
  EXPECT_EQ(Names(), (std::vector<std::string>{"Straight", "End"}));
  EXPECT_EQ(track->GetTransform().ChildCount(), 2);
}

TEST_F(TrackTest, WhatIsNoPieceIsNotAdded) {
  engine::LogCapture log;
  track->pieceTemplate = nullptr;
  track->AddStraightPiece();
  EXPECT_TRUE(log.Entries().empty()) << "a missing template does nothing";
  track->AddPiece(db.Find<engine::Template>("props/rock"));
  EXPECT_EQ(log.CountContaining("Track: \"props/rock\" is no track piece"), 1);
  EXPECT_TRUE(track->pieces.empty());
  // The refused rock must not be left behind in the scene under the track either.
  EXPECT_EQ(track->GetTransform().ChildCount(), 0);
}

TEST_F(TrackTest, RefreshPutsAMovedPieceBackAndCarriesTheLaterOnes) {
  for (int i = 0; i < 2; ++i) {
    track->AddStraightPiece();
    track->AddLeftTurn();
  }
  engine::Transform& moved = track->pieces[1]->GetTransform();
  moved.SetPosition({40, 1, -7});
  moved.SetEulerAngles({0, 200, 10});
  engine::Transform& after = track->pieces[2]->GetTransform();
  // Piece 2 has not been touched, so this is its right place. Refresh must put piece 1 back first
  // and then read its hook; working from the displaced hook would carry piece 2 away from here.
  Vec3 stale = after.Position();
  track->Refresh();
  ExpectChained();
  test::ExpectNear(after.Position(), stale);  // back where it was, one hook after another
  track->pieces[3]->GetTransform().SetPosition({9, 9, 9});
  // The first piece has no predecessor and so anchors the chain: moving it moves the whole track,
  // while the change to piece 3 is undone.
  track->pieces[0]->GetTransform().SetPosition({-3, 0, 0});
  track->Refresh();
  test::ExpectNear(track->pieces[0]->GetTransform().Position(), {-3, 0, 0});  // the first piece stays
  ExpectChained();
}

TEST_F(TrackTest, RefreshStopsAtAPieceWithoutAHook) {
  track->AddStraightPiece();
  track->AddEndPiece();
  // Appended by hand, because the track's own methods refuse to add anything after a piece without
  // a hook.
  track->pieces.emplace_back(Piece("straight")->Instantiate(scene, &track->GetTransform()).GetComponent<TrackPiece>());
  engine::Transform& last = track->pieces[2]->GetTransform();
  last.SetPosition({50, 0, 0});
  track->pieces[1]->GetTransform().SetPosition({20, 0, 0});
  engine::LogCapture log;
  track->Refresh();
  EXPECT_EQ(log.Count("Track: Hook not assigned."), 1);
  // The hookless piece is still put on its predecessor's hook; the refresh stops after it.
  test::ExpectNear(track->pieces[1]->GetTransform().Position(), track->pieces[0]->EndHook()->Position());
  test::ExpectNear(last.Position(), {50, 0, 0});  // beyond the hookless piece nothing moves
}

TEST_F(TrackTest, RemovePieceDestroysTheLastAtOnceAndSkipsWhatIsAlreadyGone) {
  track->RemovePiece();  // nothing to remove
  track->AddStraightPiece();
  track->AddLeftTurn();
  track->AddStraightPiece();
  engine::Ref<TrackPiece> last = track->pieces[2];
  track->RemovePiece();
  // The reference turns empty without a frame having run, so the piece was destroyed at once and
  // not queued.
  EXPECT_FALSE(last);
  EXPECT_EQ(Names(), (std::vector<std::string>{"Straight", "LeftTurn"}));
  // This leaves a dead entry at the end of the list. The next removal uses itself up on that entry
  // and must not go on to destroy the live straight before it.
  scene.DestroyImmediate(track->pieces[1]->GetGameObject());  // by hand
  track->RemovePiece();
  EXPECT_EQ(Names(), std::vector<std::string>{"Straight"}) << "dropped, and the one before stays";
  EXPECT_EQ(track->GetTransform().ChildCount(), 1);
}

TEST_F(TrackTest, AddingAfterAPieceRemovedByHandContinuesFromTheLastOneLeft) {
  track->AddStraightPiece();
  track->AddLeftTurn();
  scene.DestroyImmediate(track->pieces[1]->GetGameObject());
  track->AddStraightPiece();
  // The dead entry is gone from the list and the new straight hangs on the first one's hook, not
  // on the lost turn's.
  EXPECT_EQ(Names(), (std::vector<std::string>{"Straight", "Straight"}));
  ExpectChained();
}

TEST_F(TrackTest, ClearingAsksFirstAndThenRemovesEveryPiece) {
  track->ClearTrack();  // an empty track
  for (int i = 0; i < 3; ++i) track->AddStraightPiece();
  track->AskClear();
  EXPECT_TRUE(track->ConfirmClear());
  // Aborting takes back the question and keeps the pieces.
  track->AbortClear();
  EXPECT_FALSE(track->ConfirmClear());
  EXPECT_EQ(track->pieces.size(), 3u);
  track->AskClear();
  // A dead entry in the middle must not stop the clearing of those around it.
  scene.DestroyImmediate(track->pieces[1]->GetGameObject());
  track->ClearTrack();
  EXPECT_FALSE(track->ConfirmClear());
  EXPECT_TRUE(track->pieces.empty());
  EXPECT_EQ(track->GetTransform().ChildCount(), 0);
}

// The piece at run time: the character enters it, a turn hands its arc to the runner.
class TrackPieceTest : public test::RunnerTest {
 protected:
  // Swaps the base fixture's default files for the track pieces.
  TrackPieceTest() : RunnerTest(test::PieceFiles()) {}

  SharedVariable<float> speedScale;
  RunnerController* runner = nullptr;
  engine::GameObject* hero = nullptr;

  void SetUp() override {
    RunnerTest::SetUp();
    hero = &scene.CreateObject("Hero");
    hero->SetTag("Player");
    // Kinematic, so the hero goes where it is put and physics does not push it about, while it can
    // still set off triggers.
    hero->AddComponent<engine::Rigidbody>().SetIsKinematic(true);
    hero->AddComponent<engine::BoxCollider>().SetCenter({0, 0.5f, 0});
    runner = &scene.CreateObject("Runner").AddComponent<RunnerController>();
    runner->body = hero->GetTransform();
    runner->trackWidth = engine::Vec2{4, 2};
    runner->forwardSpeed = 10.0f;
    runner->sideSpeed = 5.0f;
    runner->currentSpeedScale = speedScale;
  }
  // Runs one fixed step at each z, so a list of positions spells out a sequence of entering,
  // staying and leaving. It detaches the hero from the runner for the rest of the test, or the
  // runner would move it as well.
  void Probe(std::initializer_list<float> zs) {
    runner->body = nullptr;  // the hero is moved by hand
    for (float z : zs) {
      hero->GetTransform().SetPosition({0, 0, z});
      driver.Step(FRAME);
    }
  }
};

TEST_F(TrackPieceTest, ATurnHandsItsArcToTheRunnerOnce) {
  TrackPiece& turn = Place<TrackPiece>("pieces/left", {0, 0, 5});
  driver.Step(FRAME);
  runner->Move(false);
  float elapsed = 0.0f;
  bool turned = false;
  // Ends at the first return to Run after a turn. At an unscaled 10 units a second, the 5 units up
  // to the piece and the quarter circle of about 7.85 take some 1.3 s, so the limit of 3 s just
  // keeps a failure from looping forever.
  while (elapsed < 3.0f) {
    driver.Step(FRAME);
    elapsed += FRAME;
    turned = turned || runner->CurrentPhase() == RunnerController::Phase::Turn;
    if (turned && runner->CurrentPhase() == RunnerController::Phase::Run) break;
  }
  ASSERT_TRUE(turned);
  EXPECT_EQ(runner->CurrentPhase(), RunnerController::Phase::Run) << "the arc was completed";
  // The trigger is switched off once used, which is what keeps the arc from being handed over
  // again.
  EXPECT_FALSE(turn.GetComponent<engine::BoxCollider>()->Enabled());
  test::ExpectNear(runner->targetPoint->Forward(), turn.EndHook()->Forward());
  // The tolerance covers a frame's travel, 10 · 0.02 = 0.2, since the arc seldom ends exactly on a
  // frame.
  test::ExpectNear(runner->targetPoint->Position(), turn.EndHook()->Position(), 0.3f);
}

TEST_F(TrackPieceTest, ATurnEnteredTwiceStartsOnlyOnce) {
  Place<TrackPiece>("pieces/left", {0, 0, 5});
  driver.Step(FRAME);
  Probe({0, 5});
  EXPECT_EQ(runner->CurrentPhase(), RunnerController::Phase::Turn);
  // Takes the runner out of the turn, so that a second hand-over would show as a change of phase.
  // The positions then leave, enter, stay, leave and enter again.
  runner->RemoveControl();
  Probe({0, 5, 5, 0, 5});
  EXPECT_EQ(runner->CurrentPhase(), RunnerController::Phase::Uncontrolled);
}

TEST_F(TrackPieceTest, AStraightPieceOrAStrangerDoesNothing) {
  TrackPiece& gate = Place<TrackPiece>("pieces/gate", {0, 0, 5});
  TrackPiece& turn = Place<TrackPiece>("pieces/left", {0, 0, 20});
  driver.Step(FRAME);
  runner->SetReady();
  // The gate has a trigger like the turn's but is no turn, so even two entries change nothing and
  // its collider stays on.
  Probe({0, 5, 0, 5});
  EXPECT_EQ(runner->CurrentPhase(), RunnerController::Phase::Ready);
  EXPECT_TRUE(gate.GetComponent<engine::BoxCollider>()->Enabled());
  // Without the tag the hero is a stranger: it enters a real turn, yet the turn is not used up and
  // its trigger stays on for the character.
  hero->SetTag("Untagged");
  Probe({15, 20});
  EXPECT_EQ(runner->CurrentPhase(), RunnerController::Phase::Ready);
  EXPECT_TRUE(turn.GetComponent<engine::BoxCollider>()->Enabled());
}

TEST_F(TrackPieceTest, ATurnWithoutAHookLeavesTheRunnerGoingStraight) {
  TrackPiece& turn = Place<TrackPiece>("pieces/left", {0, 0, 5});
  // The piece is a turn with a curve but has lost its end. Entering it logs one message under the
  // piece's own name and leaves the phase at Ready.
  turn.endHook = nullptr;
  driver.Step(FRAME);
  runner->SetReady();
  engine::LogCapture log;
  Probe({0, 5});
  EXPECT_EQ(runner->CurrentPhase(), RunnerController::Phase::Ready);
  EXPECT_EQ(log.Count("LeftTurn: Hook not assigned."), 1);
}

}  // namespace
