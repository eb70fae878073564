#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/scene.h"

namespace {

std::vector<std::string>* journal = nullptr;

struct Score {
  int points = 0;
};
// The same layout as Score: types are told apart by type, not by shape.
struct Bonus {
  int points = 0;
};
// Notes what it holds when its scene destroys it.
struct Tally {
  int seen = 0;
  ~Tally() {
    if (journal) journal->push_back("tally gone at " + std::to_string(seen));
  }
};

// Counts itself into the scene's tally as it goes.
class Leaver : public engine::Component {
 public:
  void OnDestroy() override { GetScene().SharedState<Tally>().seen += 1; }
};

TEST(SceneStateTest, AValueIsMadeOnFirstUseAndTheSameOneComesBackAfter) {
  engine::Scene scene;
  EXPECT_EQ(scene.FindSharedState<Score>(), nullptr) << "nothing is made by looking";
  Score& first = scene.SharedState<Score>();
  EXPECT_EQ(first.points, 0);
  first.points = 7;
  EXPECT_EQ(&scene.SharedState<Score>(), &first);
  EXPECT_EQ(scene.FindSharedState<Score>(), &first);
  EXPECT_EQ(scene.SharedState<int>(), 0) << "value-initialised";
}

TEST(SceneStateTest, EachTypeAndEachSceneHasItsOwnValue) {
  engine::Scene a;
  engine::Scene b;
  a.SharedState<Score>().points = 1;
  a.SharedState<Bonus>().points = 2;
  b.SharedState<Score>().points = 3;
  EXPECT_EQ(a.SharedState<Score>().points, 1);
  EXPECT_EQ(a.SharedState<Bonus>().points, 2);
  EXPECT_EQ(b.SharedState<Score>().points, 3);
  EXPECT_EQ(b.FindSharedState<Bonus>(), nullptr);
}

TEST(SceneStateTest, ValuesOutliveTheObjectsAndGoWithTheScene) {
  std::vector<std::string> lines;
  journal = &lines;
  auto scene = std::make_unique<engine::Scene>();
  scene->SharedState<Tally>();
  scene->CreateObject("level").AddComponent<Leaver>();
  scene->DestroyNonPersistent();  // a level load clears the objects, not the scene's state
  ASSERT_NE(scene->FindSharedState<Tally>(), nullptr);
  EXPECT_EQ(scene->FindSharedState<Tally>()->seen, 1);
  scene->CreateObject("next").AddComponent<Leaver>();
  scene->Clear();
  EXPECT_TRUE(lines.empty());
  scene->CreateObject("last").AddComponent<Leaver>();
  scene.reset();
  EXPECT_EQ(lines, std::vector<std::string>{"tally gone at 3"}) << "the objects reach it while the scene goes";
  journal = nullptr;
}

}  // namespace
