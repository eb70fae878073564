/*
 * Steps a FrameDriver with a Tweens module by fixed frame times and compares the tweened values
 * with hand-worked ones. A tween reads its start through a getter, writes through a setter on each
 * step, and is steered through the handle that To returns or through its target object. The tests
 * cover clocks, sequences, callbacks, killing and completing, reuse of tween records and the
 * lifetime of setters. The last group shakes a transform and checks its bounds and its return to
 * rest.
 */
#include "engine/tween/tweens.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <utility>
#include <vector>

#include "engine/frame/frame_driver.h"
#include "engine/scene/transform.h"

using engine::Ease;
using engine::FrameDriver;
using engine::Rgba;
using engine::Tween;
using engine::Tweens;
using engine::Vec3;
using ::testing::ElementsAre;
using ::testing::FloatEq;

namespace {

// Where a setter writes, and how many setters writing here are alive.
struct Board {
  int setters = 0;
  float value = 0.0f;
};

// A setter that owns something (it counts itself on its board while it lives) and fits in a
// tween's record.
class Writer {
 public:
  explicit Writer(Board* board) : board_(board) { ++board_->setters; }
  // Takes the board away from the source, so the moved-from writer counts nothing down and the
  // count stays at one however often the setter is moved.
  Writer(Writer&& other) noexcept : board_(std::exchange(other.board_, nullptr)) {}
  Writer(const Writer&) = delete;
  Writer& operator=(const Writer&) = delete;
  Writer& operator=(Writer&&) = delete;
  ~Writer() {
    if (board_) --board_->setters;
  }
  // Const because the lambda that wraps a Writer is not mutable and so calls it as a const member.
  void operator()(float v) const { board_->value = v; }

 private:
  Board* board_;
};

class TweensTest : public ::testing::Test {
 protected:
  // Declared before tweens, whose initialiser adds the module to it. The module lives in the
  // driver, so tweens stays valid for the whole test.
  FrameDriver driver;
  Tweens& tweens = driver.AddModule<Tweens>();
  float value = 0.0f;
  int completions = 0;

  // The getter and setter capture the fixture, so every tween made here moves the same value and
  // two running at once would overwrite each other.
  Tween Move(float to, float duration) {
    return tweens.To([this] { return value; }, [this](float v) { value = v; }, to, duration);
  }
  // Records the value after each step, so the first entry is already one dt into the tween.
  std::vector<float> Frames(int count, float dt) {
    std::vector<float> seen;
    for (int i = 0; i < count; ++i) {
      driver.Step(dt);
      seen.push_back(value);
    }
    return seen;
  }
};

TEST_F(TweensTest, ALinearTweenPassesEachQuarterAndCompletesOnce) {
  Move(1.0f, 0.5f).SetEase(Ease::Linear).OnComplete([this] { ++completions; });
  EXPECT_THAT(Frames(4, 0.125f), ElementsAre(FloatEq(0.25f), FloatEq(0.5f), FloatEq(0.75f), FloatEq(1.0f)));
  EXPECT_EQ(completions, 1);
  // Further frames must neither write again nor call back again, and the finished tween no longer
  // counts as active.
  EXPECT_THAT(Frames(2, 0.125f), ElementsAre(FloatEq(1.0f), FloatEq(1.0f)));
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweensTest, TheDefaultEaseIsOutQuad) {
  Move(1.0f, 1.0f);
  driver.Step(0.5f);
  // OutQuad at half time is 1 - (1 - 0.5)² = 0.75; a linear tween would read 0.5.
  EXPECT_FLOAT_EQ(value, 0.75f);
}

TEST_F(TweensTest, TimeScaleZeroHoldsGameClockTweensButNotRealTimeOnes) {
  float real = 0.0f;
  Move(1.0f, 1.0f).SetEase(Ease::Linear);
  tweens.To([&] { return real; }, [&](float v) { real = v; }, 1.0f, 1.0f).SetEase(Ease::Linear).SetRealTime();
  driver.Step(0.25f);
  driver.Clock().SetTimeScale(0.0f);
  // Three frames of 0.25 s bring the real-time tween from 0.25 to its end, while the scaled one
  // stands still.
  driver.Run(3, 0.25f);
  EXPECT_FLOAT_EQ(value, 0.25f);
  EXPECT_FLOAT_EQ(real, 1.0f);
  driver.Clock().SetTimeScale(0.5f);
  // At scale 0.5 this frame is worth 0.25 s of game time, which takes the held tween from 0.25 to
  // 0.5.
  driver.Step(0.5f);
  EXPECT_FLOAT_EQ(value, 0.5f);
}

TEST_F(TweensTest, KillingLeavesTheValueWhereItIsWithoutCallback) {
  Tween t = Move(1.0f, 1.0f).SetEase(Ease::Linear).OnComplete([this] { ++completions; });
  driver.Step(0.25f);
  t.Kill();
  EXPECT_FALSE(t.IsActive());
  driver.Run(8, 0.25f);
  EXPECT_FLOAT_EQ(value, 0.25f);
  EXPECT_EQ(completions, 0);
}

TEST_F(TweensTest, ATweenReadsItsStartValueWhenItFirstAdvances) {
  Move(1.0f, 1.0f).SetEase(Ease::Linear);
  value = 0.5f;  // changed after the start, before the first advance
  driver.Step(0.5f);
  // Halfway from 0.5 to 1 is 0.75; a start value read at creation would give 0.5.
  EXPECT_FLOAT_EQ(value, 0.75f);
}

TEST_F(TweensTest, ASequenceStepStartsWhereTheOneBeforeEndedWithTheTimeLeftOver) {
  engine::Sequence seq = tweens.CreateSequence();
  seq.Append(Move(1.0f, 0.25f).SetEase(Ease::Linear));
  // Built while the value is still 0, but it reads its start only when its turn comes, by which
  // time the first step has left 1.
  seq.Append(Move(0.0f, 0.25f).SetEase(Ease::Linear));
  seq.OnComplete([this] { ++completions; });
  EXPECT_THAT(Frames(4, 0.125f), ElementsAre(FloatEq(0.5f), FloatEq(1.0f), FloatEq(0.5f), FloatEq(0.0f)));
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(seq.IsActive());
}

TEST_F(TweensTest, ASequenceCarriesOvershootIntoTheNextStep) {
  engine::Sequence seq = tweens.CreateSequence();
  seq.Append(Move(1.0f, 0.2f).SetEase(Ease::Linear));
  seq.Append(Move(0.0f, 0.4f).SetEase(Ease::Linear));
  driver.Step(0.3f);  // 0.1 s into the second step, which starts from 1
  // The second step is 0.1 / 0.4 = a quarter done, so the value is 1 - 0.25. Dropping the leftover
  // time would leave it at 1.
  EXPECT_FLOAT_EQ(value, 0.75f);
}

TEST_F(TweensTest, AMoveStartedFromACompletionCallbackBeginsInTheNextFrame) {
  Move(1.0f, 0.5f).SetEase(Ease::Linear).OnComplete([this] {
    // Started while the module is in the middle of its update. The fourth frame must still show 1;
    // an advance in that same pass would show 0.75.
    Move(0.0f, 0.5f).SetEase(Ease::Linear).OnComplete([this] { ++completions; });
  });
  EXPECT_THAT(Frames(8, 0.125f), ElementsAre(FloatEq(0.25f), FloatEq(0.5f), FloatEq(0.75f), FloatEq(1.0f),
                                             FloatEq(0.75f), FloatEq(0.5f), FloatEq(0.25f), FloatEq(0.0f)));
  EXPECT_EQ(completions, 1);
}

TEST_F(TweensTest, CompletingByTargetJumpsToTheEndAndCallsBackOnlyWhenAsked) {
  engine::GameObject& a = driver.GetScene().CreateObject("a");
  engine::GameObject& b = driver.GetScene().CreateObject("b");
  float other = 0.0f;
  Move(1.0f, 1.0f).SetTarget(a).OnComplete([this] { ++completions; });
  tweens.To([&] { return other; }, [&](float v) { other = v; }, 1.0f, 1.0f).SetTarget(b);
  // No frame has run yet, so completing must write the end value even for a tween that never
  // advanced. The result is the number of tweens completed.
  EXPECT_EQ(tweens.Complete(a), 1);
  EXPECT_FLOAT_EQ(value, 1.0f);
  EXPECT_EQ(completions, 0);
  EXPECT_FLOAT_EQ(other, 0.0f);
  Move(0.0f, 1.0f).SetTarget(a).OnComplete([this] { ++completions; });
  EXPECT_EQ(tweens.Complete(a, true), 1);
  EXPECT_FLOAT_EQ(value, 0.0f);
  EXPECT_EQ(completions, 1);
  // The one left is the tween on b, which neither call touched.
  EXPECT_EQ(tweens.ActiveCount(), 1u);
}

TEST_F(TweensTest, KillingByTargetStopsOnlyThatTargetsTweens) {
  engine::GameObject& a = driver.GetScene().CreateObject("a");
  engine::GameObject& b = driver.GetScene().CreateObject("b");
  float other = 0.0f;
  Move(1.0f, 1.0f).SetEase(Ease::Linear).SetTarget(a);
  tweens.To([&] { return other; }, [&](float v) { other = v; }, 1.0f, 1.0f).SetEase(Ease::Linear).SetTarget(b);
  driver.Step(0.5f);
  EXPECT_EQ(tweens.Kill(a), 1);
  // Half a second more finishes the tween on b, while the killed one keeps the 0.5 it had reached.
  driver.Step(0.5f);
  EXPECT_FLOAT_EQ(value, 0.5f);
  EXPECT_FLOAT_EQ(other, 1.0f);
}

TEST_F(TweensTest, ATweenWhoseTargetIsDestroyedIsDroppedWithoutAnotherWrite) {
  engine::GameObject& a = driver.GetScene().CreateObject("a");
  Move(1.0f, 1.0f).SetEase(Ease::Linear).SetTarget(a).OnComplete([this] { ++completions; });
  driver.Step(0.5f);
  // The tween is half done here. Later frames would take it to 1 and call back if it outlived its
  // target.
  driver.GetScene().DestroyImmediate(a);
  driver.Run(4, 0.5f);
  EXPECT_FLOAT_EQ(value, 0.5f);
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweensTest, ColourTweensMoveEveryChannel) {
  Rgba colour{1, 1, 1, 0};
  tweens.ToColour([&] { return colour; }, [&](Rgba c) { colour = c; }, Rgba{0, 0.5f, 1, 1}, 1.0f)
      .SetEase(Ease::Linear);
  driver.Step(0.5f);
  // Red goes from 1 to 0, green from 1 to 0.5, blue stays at 1 and alpha goes from 0 to 1, so a
  // mixed-up channel shows.
  EXPECT_FLOAT_EQ(colour.r, 0.5f);
  EXPECT_FLOAT_EQ(colour.g, 0.75f);
  EXPECT_FLOAT_EQ(colour.b, 1.0f);
  EXPECT_FLOAT_EQ(colour.a, 0.5f);
}

TEST_F(TweensTest, AZeroDurationTweenEndsInTheNextStep) {
  Move(3.0f, 0.0f).OnComplete([this] { ++completions; });
  // With no duration there is no fraction of it to work out, so the first step must write the end
  // value and call back whatever the frame time.
  driver.Step(0.125f);
  EXPECT_FLOAT_EQ(value, 3.0f);
  EXPECT_EQ(completions, 1);
}

TEST_F(TweensTest, AWarmPoolDoesNotGrow) {
  for (int i = 0; i < 3000; ++i) Move(1.0f, 0.1f);
  // Longer than the duration, so all 3000 end and their records are free before the pool is
  // measured.
  driver.Step(0.2f);
  std::size_t pool = tweens.PoolSize();
  for (int i = 0; i < 3000; ++i) Move(1.0f, 0.1f);
  EXPECT_EQ(tweens.PoolSize(), pool);
  // Exactly the second batch: the first has gone, and its records serve again without the pool
  // growing.
  EXPECT_EQ(tweens.ActiveCount(), 3000u);
}

// A setter small enough is kept in the tween's record, a larger one beside the getter; either
// writes, goes when its tween ends, is killed or outlives its module, and leaves the record
// to the tween that reuses it (each case also reuses the record of the case before).
TEST_F(TweensTest, SettersInAndBesideTheRecordWriteAndGoWithTheirTween) {
  auto inRecord = [](Board& b) { return Writer(&b); };
  auto besideGetter = [](Board& b) {
    // Two pointers of padding make this closure three pointers wide, against one for a bare
    // Writer, which pushes it out of the record.
    return [writer = Writer(&b), padding = std::array<void*, 2>{}](float v) {
      static_cast<void>(padding);
      writer(v);
    };
  };
  auto check = [&](const char* where, auto makeSetter) {
    SCOPED_TRACE(where);
    // Local to one call while the driver lives on, so every setter that points at it must be gone
    // before check returns.
    Board board;
    auto start = [&](float to) {
      return tweens.To([&board] { return board.value; }, makeSetter(board), to, 1.0f).SetEase(Ease::Linear);
    };
    Tween ended = start(1.0f);
    // Still one after the setter has been moved into place, so no stray copy is alive.
    EXPECT_EQ(board.setters, 1);
    driver.Step(0.5f);
    EXPECT_FLOAT_EQ(board.value, 0.5f);
    driver.Step(0.5f);
    EXPECT_FLOAT_EQ(board.value, 1.0f);
    EXPECT_EQ(board.setters, 0);

    Tween next = start(0.0f);  // in the record the ended tween left
    // The old handle refers to a tween that has ended. Killing through it must not reach the new
    // tween, even though that one sits in the same record.
    ended.Kill();
    EXPECT_TRUE(next.IsActive());
    driver.Step(0.25f);
    // Starts from the 1 the ended tween left: a quarter of the way to 0 is 0.75.
    EXPECT_FLOAT_EQ(board.value, 0.75f);
    next.Kill();
    EXPECT_EQ(board.setters, 0);
    driver.Step(0.25f);
    EXPECT_FLOAT_EQ(board.value, 0.75f);

    {
      // This driver goes at the end of the block with its tween unfinished, so the module itself
      // has to destroy the setter.
      FrameDriver other;
      other.AddModule<Tweens>().To([&board] { return board.value; }, makeSetter(board), 1.0f, 1.0f);
      other.Step(0.25f);
      EXPECT_EQ(board.setters, 1);
    }
    EXPECT_EQ(board.setters, 0);
  };
  check("in the record", inRecord);
  check("beside the getter", besideGetter);
  // Now a setter in the record follows one that was kept beside the getter, the opposite change to
  // the call before.
  check("in the record again", inRecord);
}

class ShakeTest : public TweensTest {
 protected:
  // The base fixture is built first, so its driver already exists when this initialiser asks for
  // the scene.
  engine::Transform& t = driver.GetScene().CreateObject("shaken").GetTransform();
};

TEST_F(ShakeTest, AShakeStaysWithinItsStrengthAndEndsWhereItBegan) {
  t.SetLocalPosition({1, 2, 3});
  Vec3 strength{0.5f, 1.0f, 0.0f};
  int completed = 0;
  tweens.ShakePosition(t, 1.0f, strength, 10, 90.0f).OnComplete([&] { ++completed; });
  bool moved = false;
  // 59 frames of 1/60 s stop just short of the 1 s duration; the two frames run after the loop
  // carry it past the end.
  for (int i = 0; i < 59; ++i) {
    driver.Step(1.0f / 60.0f);
    Vec3 offset = t.LocalPosition() - Vec3{1, 2, 3};
    EXPECT_LE(std::fabs(offset.x), strength.x + 1e-5f);
    EXPECT_LE(std::fabs(offset.y), strength.y + 1e-5f);
    EXPECT_FLOAT_EQ(offset.z, 0.0f);
    // Without this the bounds would also hold for a shake that never moves.
    moved = moved || offset.Length() > 0.05f;
  }
  EXPECT_TRUE(moved);
  driver.Run(2, 1.0f / 60.0f);
  EXPECT_EQ(t.LocalPosition(), (Vec3{1, 2, 3}));
  EXPECT_EQ(completed, 1);
}

TEST_F(ShakeTest, FadeOutShrinksTheMovesTowardsTheEnd) {
  // Shakes from the origin for the full second in 100 steps and returns the furthest distance seen
  // from fromFrame up to, but not including, toFrame.
  auto largestOffset = [&](bool fadeOut, int fromFrame, int toFrame) {
    t.SetLocalPosition({});
    // Linear keeps progress in step with time, so frames 85 to 99 really are the last 15% of the
    // shake.
    tweens.ShakePosition(t, 1.0f, {1, 1, 1}, 20, 90.0f, false, fadeOut).SetEase(Ease::Linear);
    float largest = 0.0f;
    for (int i = 0; i < 100; ++i) {
      driver.Step(0.01f);
      if (i >= fromFrame && i < toFrame) largest = std::max(largest, t.LocalPosition().Length());
    }
    return largest;
  };
  EXPECT_LT(largestOffset(true, 85, 100), 0.3f);
  EXPECT_GT(largestOffset(false, 85, 100), 0.5f);
}

TEST_F(ShakeTest, SnappingKeepsOffsetsWhole) {
  tweens.ShakePosition(t, 1.0f, {3, 3, 3}, 10, 90.0f, true);
  for (int i = 0; i < 20; ++i) {
    driver.Step(0.05f);
    Vec3 p = t.LocalPosition();
    // Tests the position rather than the offset, which works only because the object rests on
    // whole coordinates.
    EXPECT_EQ(p.x, std::round(p.x));
    EXPECT_EQ(p.y, std::round(p.y));
    EXPECT_EQ(p.z, std::round(p.z));
  }
}

TEST_F(ShakeTest, CompletingTheTransformsTweensPutsItBackAtOnce) {
  t.SetLocalPosition({5, 0, 0});
  tweens.ShakePosition(t, 1.0f, {1, 1, 1});
  driver.Run(3, 0.05f);
  // No SetTarget was called, so the shake has to take its transform as target by itself to be
  // found here.
  EXPECT_EQ(tweens.Complete(t), 1);
  EXPECT_EQ(t.LocalPosition(), (Vec3{5, 0, 0}));
  tweens.ShakePosition(t, 1.0f, {1, 1, 1});
  driver.Step(0.05f);
  EXPECT_NE(t.LocalPosition(), (Vec3{5, 0, 0}));
}

}  // namespace
