/*
 * Checks the style data and the objects that depend on it, without loading any assets. Styles are
 * made in memory from a path, and their equality by name decides whether a shared variable
 * notifies its listeners. The last test follows a styled object through its first frames and
 * counts how often it is rebuilt.
 */
#include <gtest/gtest.h>

#include "engine/frame/frame_driver.h"
#include "game/runner/energy_data.h"
#include "game/runner/fighting_style.h"
#include "game/runner/fighting_stylized_object.h"

namespace {

// The caller owns the style, so resetting the pointer is how a test makes a Ref go dead. The part
// of the path after the slash acts as the name that Equals compares.
std::unique_ptr<FightingStyle> Style(const char* path) {
  auto style = std::make_unique<FightingStyle>();
  style->SetPath(path);
  return style;
}

TEST(FightingStyleTest, ScaledHitTimeDividesByTheAnimationSpeed) {
  struct Case {
    float hitTime, multiplier, scaled;
  } cases[] = {{0.5f, 2.0f, 0.25f}, {0.5f, 1.0f, 0.5f}, {0.6f, 1.5f, 0.4f}, {0.3f, 0.0f, 30.0f}};
  // Both records must follow the same rule: 0.6 / 1.5 = 0.4. A multiplier of 0 behaves like 0.01,
  // so 0.3 becomes 30 and not infinity.
  for (const Case& c : cases) {
    FightData fight;
    fight.hitTime = c.hitTime;
    fight.animationSpeedMultiplier = c.multiplier;
    TaskData task;
    task.hitTime = c.hitTime;
    task.animationSpeedMultiplier = c.multiplier;
    EXPECT_FLOAT_EQ(fight.ScaledHitTime(), c.scaled);
    EXPECT_FLOAT_EQ(task.ScaledHitTime(), c.scaled);
  }
  EXPECT_EQ(FightData().animationSpeedMultiplier, 1.0f);
}

TEST(FightingStyleTest, EqualsComparesNamesOfLiveStyles) {
  auto karate = Style("styles/karate");
  auto otherKarate = Style("variants/karate");
  auto boxing = Style("styles/boxing");
  EXPECT_TRUE(karate->Equals(*otherKarate));
  // Ref equality asks for the same object, while Equals accepts two objects with the same name.
  EXPECT_FALSE(engine::Ref<FightingStyle>(*karate) == engine::Ref<FightingStyle>(*otherKarate));
  EXPECT_FALSE(karate->Equals(*boxing));
  EXPECT_FALSE(karate->Equals(nullptr));
  engine::Ref<FightingStyle> gone(*boxing);
  boxing.reset();
  // A Ref to a destroyed style compares like null, although it once pointed to a real one.
  EXPECT_FALSE(karate->Equals(gone));
}

TEST(FightingStyleTest, TheStyleVariableNotifiesOnlyForAStyleThatIsNotEqual) {
  auto karate = Style("styles/karate");
  auto sameName = Style("variants/karate");
  auto boxing = Style("styles/boxing");
  SharedVariable<FightingStyle> current;
  int notified = 0;
  current.AddChangeListener([&](const engine::Ref<FightingStyle>&) { ++notified; });
  current.SetValue(nullptr);
  EXPECT_EQ(notified, 0) << "none to none";
  current.SetValue(*karate);
  // Same name, so the count stays at 1. Boxing and the final null each differ from what was stored
  // before them, which brings it to 3.
  current.SetValue(*sameName);
  EXPECT_EQ(notified, 1);
  EXPECT_EQ(current.GetValue().Get(), sameName.get()) << "the write is stored even when it notifies no one";
  current.SetValue(*boxing);
  current.SetValue(nullptr);
  EXPECT_EQ(notified, 3);
}

TEST(EnergyDataTest, ANewRecordHoldsTheStartingTuning) {
  EnergyData data;
  EXPECT_EQ(EnergyData::MAX_ENERGY, 100.0f);
  EXPECT_EQ(data.startAmount, 25.0f);
  EXPECT_EQ(data.gainAmount, 4.0f);
  EXPECT_EQ(data.drinksForGain, 1);
  EXPECT_EQ(data.lossFromRightEnemy, 1.0f);
  EXPECT_EQ(data.lossFromWrongEnemy, 5.0f);
  EXPECT_EQ(data.lossFromObstacle, 10.0f);
}

// Counts rebuilds after letting the base class do its own work. Assign writes the field directly
// and so skips SetStyle, leaving the object to notice the change itself.
class CountingStylized : public FightingStylizedObject {
 public:
  int rebuilds = 0;
  void SetStyle(engine::Ref<FightingStyle> style) override {
    FightingStylizedObject::SetStyle(style);
    ++rebuilds;
  }
  void Assign(FightingStyle* style) { fightingStyle = style; }
};

TEST(FightingStylizedObjectTest, RebuildsOnceBeforeTheFirstFrameOnlyWhenTheStyleChanged) {
  auto karate = Style("styles/karate");
  engine::FrameDriver driver;
  auto& fresh = driver.GetScene().CreateObject("fresh").AddComponent<CountingStylized>();
  fresh.Assign(karate.get());
  auto& validated = driver.GetScene().CreateObject("validated").AddComponent<CountingStylized>();
  validated.Assign(karate.get());
  validated.OnValidate();  // as the authoring tools do after an edit
  EXPECT_EQ(validated.rebuilds, 1);
  // Three frames, not one, show that the comparison with the last style does not rebuild again
  // later.
  driver.Run(3, 0.1f);
  EXPECT_EQ(fresh.rebuilds, 1);
  EXPECT_EQ(validated.rebuilds, 1) << "its stored last style already matches";
  auto& none = driver.GetScene().CreateObject("none").AddComponent<CountingStylized>();
  driver.Step(0.1f);
  // No style matches the empty last style, so there is nothing to rebuild.
  EXPECT_EQ(none.rebuilds, 0);
}

}  // namespace
