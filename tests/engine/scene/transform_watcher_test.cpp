/*
 * Checks when a transform tells its watchers that its world placement changed. A change to the
 * transform or to one above it tells once, and further changes stay silent until the world matrix
 * is read again. The fixture therefore reads the matrix right after adding its counter, and the
 * tests read it again between changes.
 */
#include <gtest/gtest.h>

#include "engine/frame/frame_driver.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"

using engine::Transform;
using engine::Vec3;

namespace {

struct Counter final : engine::TransformWatcher {
  int tells = 0;
  void WorldPlacementChanged() override { ++tells; }
};

class TransformWatcherTest : public ::testing::Test {
 protected:
  engine::FrameDriver driver;
  // Made in declaration order, as each one is handed the one before it as its parent.
  Transform& top = driver.GetScene().CreateObject("top").GetTransform();
  Transform& middle = driver.GetScene().CreateObject("middle", &top).GetTransform();
  Transform& watched = driver.GetScene().CreateObject("watched", &middle).GetTransform();
  Transform& other = driver.GetScene().CreateObject("other").GetTransform();
  Counter counter;

  TransformWatcherTest() {
    watched.AddWatcher(counter);
    watched.LocalToWorldMatrix();
  }
  // The counter is declared last and so destroyed first, while the scene still lives; it has to
  // leave before that, or the transform would keep a reference to a dead watcher.
  ~TransformWatcherTest() override { watched.RemoveWatcher(counter); }
};

TEST_F(TransformWatcherTest, EveryWayTheWorldPlacementChangesTellsOnceUntilItIsWorkedOutAgain) {
  struct Move {
    const char* name;
    void (*apply)(Transform& top, Transform& middle, Transform& watched, Transform& other);
  };
  const Move moves[] = {
      {"its own position", [](Transform&, Transform&, Transform& w, Transform&) { w.SetLocalPosition({1, 0, 0}); }},
      {"its own scale", [](Transform&, Transform&, Transform& w, Transform&) { w.SetLocalScale({2, 2, 2}); }},
      {"the parent's rotation", [](Transform&, Transform& m, Transform&, Transform&) { m.Rotate({0, 90, 0}); }},
      {"the grandparent's position", [](Transform& t0, Transform&, Transform&, Transform&) { t0.SetPosition({0, 5, 0}); }},
      {"a new parent", [](Transform&, Transform&, Transform& w, Transform& o) { w.SetParent(&o); }},
  };
  for (const Move& move : moves) {
    counter.tells = 0;
    move.apply(top, middle, watched, other);
    move.apply(top, middle, watched, other);
    // The second move finds the placement already marked as changed, so two moves give one tell.
    EXPECT_EQ(counter.tells, 1) << move.name << ": moved twice before a read";
    watched.LocalToWorldMatrix();
  }
  // Its old parents move it no longer.
  counter.tells = 0;
  // The matrix was read after the last move, so silence here comes from the new parent and not
  // from a tell still pending.
  top.SetPosition({3, 0, 0});
  middle.SetLocalPosition({0, 0, 3});
  EXPECT_EQ(counter.tells, 0);
}

TEST_F(TransformWatcherTest, AWatcherThatLeftHearsNothingAndOthersStillDo) {
  Counter second;
  watched.AddWatcher(second);
  watched.RemoveWatcher(counter);
  top.SetPosition({0, 1, 0});
  EXPECT_EQ(counter.tells, 0);
  EXPECT_EQ(second.tells, 1);
  watched.RemoveWatcher(second);
  // Put back because the fixture's destructor removes it.
  watched.AddWatcher(counter);
}

}  // namespace
