/*
 * Edits a level through an edit session as a designer would, saves it, and loads it into a second
 * database to check that the same tree comes back. The track lays pieces end to end, the creator
 * fills a grid with enemies and removes itself, and the door builds its look on validation. Both
 * databases read the same in-memory source, which is how the saved level reaches the second one.
 * The reloaded level is then played for two frames to show that the saved models are kept.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/data/asset_database.h"
#include "engine/data/data_source.h"
#include "engine/data/edit_session.h"
#include "engine/data/template.h"
#include "engine/frame/frame_driver.h"
#include "engine/types/json.h"
#include "game/runner/door.h"
#include "game/runner/enemy_fight.h"
#include "game/runner/track.h"
#include "runner_data.h"
#include "support/expect_near.h"

namespace {

// A level as a designer starts it: an empty track, an enemy creator and a door whose look
// is not built yet.
const char* LEVEL = R"({"type": "Template", "root": {"name": "Level", "children": [
  {"name": "Track", "components": [{"type": "Track", "pieceTemplate": "pieces/straight",
    "leftTurnTemplate": "pieces/left", "rightTurnTemplate": "pieces/right", "endPiece": "pieces/end"}]},
  {"name": "Creator", "position": [0, 0, 20], "components": [{"type": "EnemyCreator",
    "template": "enemies/plain-enemy", "style": "styles/karate", "gridSize": {"x": 3, "y": 2}, "spacing": [2, 4]}]},
  {"template": "doors/karate-door"}]}})";

std::map<std::string, std::string> Files() {
  std::map<std::string, std::string> files = test::RunnerFiles();
  // merge takes over only paths that files does not have yet, so on a clash the runner's entry
  // would stay.
  files.merge(test::PieceFiles());
  files["levels/one.json"] = LEVEL;
  return files;
}

std::vector<EnemyFight*> Enemies(const engine::GameObject& level) {
  std::vector<EnemyFight*> out;
  // Only direct children are searched: the created enemies are expected right under the level's
  // root, not under the creator, which is gone by then.
  for (engine::Transform* child : level.GetTransform().Children()) {
    if (auto* e = child->GetComponent<EnemyFight>()) out.push_back(e);
  }
  return out;
}

TEST(AuthoringTest, ATrackAndAnEnemyGridBuiltInAnEditSessionAreSavedAndReloadAsBuilt) {
  engine::MemorySource source(Files());
  engine::AssetDatabase db;
  db.Load(source);
  ASSERT_TRUE(db.Errors().empty()) << db.Errors()[0].Format();
  std::string saved;
  {
    engine::EditSession session(db, *db.Find<engine::Template>("levels/one"));
    for (const char* op : {"AddStraightPiece", "AddLeftTurn"}) {
      EXPECT_TRUE(session.Invoke("Track", "Track", op, nullptr).empty()) << op;
    }
    // The two operations above take no argument and leave the choice of piece to the track;
    // AddPiece is told which template to use by its path.
    engine::Json right = "pieces/right";
    EXPECT_TRUE(session.Invoke("Track", "Track", "AddPiece", &right).empty());
    EXPECT_TRUE(session.Invoke("Creator", "EnemyCreator", "Create", nullptr).empty());
    session.Validate();  // as the editor does: the door builds its look
    // Taken while the session is open, to be compared with the text that the reloaded tree gives.
    saved = session.Text();
    ASSERT_TRUE(session.Save());
  }

  engine::AssetDatabase reloaded;
  reloaded.Load(source);
  ASSERT_TRUE(reloaded.Errors().empty()) << reloaded.Errors()[0].Format();
  engine::Template& level = *reloaded.Find<engine::Template>("levels/one");
  EXPECT_EQ(reloaded.SaveTemplateTree(level, *level.Root()), saved) << "the saved text reads back as it was written";
  const engine::GameObject& root = *level.Root();
  EXPECT_EQ(root.GetTransform().Find("Creator"), nullptr) << "the creator removed itself";

  auto* track = root.GetTransform().Find("Track")->GetComponent<Track>();
  ASSERT_EQ(track->pieces.size(), 3u);
  const char* names[] = {"Straight", "LeftTurn", "RightTurn"};
  for (std::size_t i = 0; i < 3; ++i) {
    ASSERT_TRUE(track->pieces[i]) << i;
    EXPECT_EQ(track->pieces[i]->Name(), names[i]);
    EXPECT_EQ(track->pieces[i]->GetTransform().Parent(), &track->GetTransform());
    // The first piece has none before it. Each later one must begin at the end hook of the
    // previous piece, in place and in heading, so the right turn starts out along the direction in
    // which the left turn ends.
    if (i > 0) {
      test::ExpectNear(track->pieces[i]->GetTransform().Position(), track->pieces[i - 1]->EndHook()->Position());
      test::ExpectNear(track->pieces[i]->GetTransform().Forward(), track->pieces[i - 1]->EndHook()->Forward());
    }
  }

  std::vector<EnemyFight*> enemies = Enemies(root);
  // A grid of 3 by 2 makes 6 enemies.
  ASSERT_EQ(enemies.size(), 6u);
  for (EnemyFight* e : enemies) {
    EXPECT_EQ(e->FightingStyleOf()->Path(), "styles/karate");
    ASSERT_NE(e->Model(), nullptr);
    EXPECT_EQ(e->Model()->GetTransform().Parent(), &e->GetTransform());
    // The model of the style takes the place of the default one, which is switched off but stays
    // in the tree.
    EXPECT_FALSE(e->defaultModel->ActiveSelf());
  }
  auto* door = root.GetComponentInChildren<Door>();
  ASSERT_NE(door, nullptr);
  ASSERT_NE(door->Model(), nullptr);
  EXPECT_EQ(door->Model()->Name(), "KarateDoorLook");

  // In play the saved looks are already those of their styles: nothing is rebuilt.
  engine::FrameDriver driver;
  engine::GameObject& played = level.Instantiate(driver.GetScene());
  // Noted before the first frame, so that a model destroyed or rebuilt during play shows up below
  // as an empty reference or a different object.
  std::vector<engine::Ref<engine::GameObject>> models;
  for (EnemyFight* e : Enemies(played)) models.emplace_back(e->Model());
  engine::Ref<engine::GameObject> doorModel = played.GetComponentInChildren<Door>()->Model();
  driver.Run(2, 0.02f);
  std::vector<EnemyFight*> playing = Enemies(played);
  // Has to hold before the loop, which uses one index for both lists.
  ASSERT_EQ(playing.size(), models.size());
  for (std::size_t i = 0; i < playing.size(); ++i) {
    EXPECT_TRUE(models[i]);
    EXPECT_EQ(playing[i]->Model(), models[i].Get());
  }
  EXPECT_TRUE(doorModel);
  EXPECT_EQ(played.GetComponentInChildren<Door>()->Model(), doorModel.Get());
}

}  // namespace
