/*
 * Plays whole fights against a fixed timetable and also checks the waves by themselves: their run,
 * their formation and the models a style gives them. Begin places the character on the target, so
 * the approach takes no time and event times count from the start of the first wave's run. With
 * the matching style each wave runs up, is hit and falls before the next one sets off; with
 * another style the challenge fails when the first wave arrives. The helpers read the outcome from
 * the enemies' animators and positions.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "challenge_fixture.h"
#include "engine/anim/animator.h"
#include "engine/scene/transform.h"
#include "game/challenges/enemy_wave.h"
#include "game/challenges/fight_challenge.h"
#include "support/expect_near.h"

namespace {

// Three waves stand 4, 6 and 8 units from the enemies' target and run at 2 units a second;
// they fight for 1, 0.5 and 0.25 s. Karate's attack lands 0.5 / 2 = 0.25 s after the hit.
class FightChallengeTest : public test::ChallengeTest {
 protected:
  FightChallenge& NewFight(engine::Vec3 at = {}) {
    scene.Clear();
    raised.clear();
    auto& fight = PlaceReady<FightChallenge>("challenges/fight", at);
    Watch(fight);
    return fight;
  }
  // The character already stands on the target point: the action starts in this call.
  void Begin(FightChallenge& fight, const char* characterStyleName) {
    // Set before the start, because the action, and without waves the whole outcome, follows
    // within the StartSequence call.
    characterStyle->SetValue(Style(characterStyleName));
    fight.StartSequence(&Walker(TARGET));
  }
  static engine::Animator& AnimatorOf(const engine::Transform& enemy) {
    return *enemy.GetGameObject().GetComponent<engine::Animator>();
  }
  // Not the opposite of AnyFallen: a wave with only some enemies down fails this and passes the
  // other. Both dereference every enemy, so they need a wave whose models are built.
  static bool AllFallen(const EnemyWave& wave) {
    return std::all_of(wave.Enemies().begin(), wave.Enemies().end(),
                       [](const engine::Ref<engine::Transform>& e) { return AnimatorOf(*e).GetBool("Lose"); });
  }
  static bool AnyFallen(const EnemyWave& wave) {
    return std::any_of(wave.Enemies().begin(), wave.Enemies().end(),
                       [](const engine::Ref<engine::Transform>& e) { return AnimatorOf(*e).GetBool("Lose"); });
  }
  // One letter a wave: "W" all its enemies still on their placeholders, "A" all arrived in
  // formation at the enemies' target, "~" anything else.
  static std::string Where(const FightChallenge& fight) {
    std::string where;
    for (const engine::Ref<EnemyWave>& wave : fight.enemyWaves) {
      // Both begin true and a single enemy out of place clears them, so a wave without enemies
      // reads "W".
      bool waiting = true;
      bool arrived = true;
      for (std::size_t i = 0; i < wave->Enemies().size(); ++i) {
        const engine::Vec3 at = wave->Enemies()[i]->Position();
        const engine::Transform& placeholder = *wave->defaultEnemies[i];
        // The placeholder's offset turned with the wave but not shifted by its position, so it can
        // be added to the target point.
        const engine::Vec3 formation = wave->GetTransform().TransformDirection(placeholder.LocalPosition());
        waiting = waiting && (at - placeholder.Position()).Length() < 1e-4f;
        arrived = arrived && (at - (fight.enemyTargetPoint->Position() + formation)).Length() < 1e-4f;
      }
      where += waiting ? "W" : arrived ? "A" : "~";
    }
    return where;
  }
};

TEST_F(FightChallengeTest, WithTheRightStyleTheWavesComeAndFallOneAfterAnother) {
  FightChallenge& fight = NewFight();
  std::vector<std::string> atHits;
  EventChannel<>* hits = db.Find<EventChannel<>>("channels/fight-hit");
  // The listener holds references to locals of this test while the channel lives in the fixture's
  // database, so it has to be removed before the test ends.
  auto listener = hits->AddListener([&] { atHits.push_back(Where(fight)); });
  Begin(fight, "styles/karate");
  // −1 marks a wave that has not fallen yet, so only the first frame in which all its enemies are
  // down is kept.
  std::vector<double> fellAt(fight.enemyWaves.size(), -1.0);
  for (int frame = 0; frame < 12 / STEP; ++frame) {
    driver.Step(STEP);
    for (std::size_t i = 0; i < fellAt.size(); ++i) {
      if (fellAt[i] < 0 && AllFallen(*fight.enemyWaves[i])) fellAt[i] = Since();
    }
  }
  hits->RemoveListener(listener);

  EXPECT_EQ(Log(), (std::vector<std::string>{"obstacle-start@10", "fight-hit@11", "fight-hit@11", "fight-hit@11",
                                             "obstacle-end@9"}));
  ASSERT_EQ(raised.size(), 5u);
  // Each wave runs up (2, 3, 4 s), then the fight with it (1, 0.5, 0.25 s) before the next.
  const double hitTimes[] = {2, 2 + 1 + 3, 6 + 0.5 + 4};
  for (int i = 0; i < 3; ++i) {
    // Entry 0 is the start, so wave i's hit is entry i + 1; the hits come at 2, 6 and 10.5 s.
    EXPECT_NEAR(raised[i + 1].time, hitTimes[i], 1e-6) << "wave " << i;
    EXPECT_NEAR(fellAt[i], hitTimes[i] + 0.25, 1e-6) << "wave " << i;
  }
  // The last fight lasts 0.25 s after the hit at 10.5 s, so the challenge ends at 10.75 s, just as
  // that wave falls.
  EXPECT_NEAR(raised[4].time, 10.5 + 0.25, 1e-6);
  // At each hit the later waves have not moved yet and the beaten ones still stand where they
  // arrived.
  EXPECT_EQ(atHits, (std::vector<std::string>{"AWW", "AAW", "AAA"}));
}

TEST_F(FightChallengeTest, AWaveRunsInEasedAndItsEnemiesSlowDownAsTheyArrive) {
  FightChallenge& fight = NewFight();
  const engine::Transform& enemy = *fight.enemyWaves[0]->Enemies()[0];
  Begin(fight, "styles/karate");
  struct Sample {
    float time;
    float progress;  // 3x² − 2x³ of time / 2 s
  } samples[] = {{0.5f, 0.15625f}, {1, 0.5f}, {1.5f, 0.84375f}, {2, 1}};
  float now = 0;
  for (const Sample& s : samples) {
    RunFor(s.time - now);
    now = s.time;
    // At 0.5 s a quarter of the time has passed: 3 × 0.0625 − 2 × 0.015625 = 0.15625, so z is 8 −
    // 0.625 = 7.375 and Speed is 1 − 0.15625² ≈ 0.976.
    EXPECT_NEAR(enemy.Position().z, 8 - 4 * s.progress, 1e-4f) << "at " << s.time;
    EXPECT_NEAR(AnimatorOf(enemy).GetFloat("Speed"), 1 - s.progress * s.progress, 1e-4f) << "at " << s.time;
  }
  ASSERT_NE(Find("fight-hit"), nullptr);
  EXPECT_NEAR(Find("fight-hit")->time, 2.0, 1e-6);
}

TEST_F(FightChallengeTest, TwoEnemiesRunStaggeredAndKeepTheirPlacesInTheFormation) {
  FightChallenge& fight = NewFight({5, 0, 0});
  fight.GetTransform().SetEulerAngles({0, 90, 0});  // the formation turns with the challenge
  EnemyWave& wave = *fight.enemyWaves[1];
  // Both ends are read after the turn, since turning the challenge can move them.
  const engine::Vec3 start = wave.GetTransform().Position();
  const engine::Vec3 end = fight.enemyTargetPoint->Position();
  struct Case {
    // The second enemy trails by 0.2 and the run is stretched to 1.2 to let it finish: the shares
    // are 1.2t and 1.2t − 0.2, held between 0 and 1. At t = 0.5 that gives 0.6 and 0.4.
    float t;
    float first;  // the share of the way each has come
    float second;
  } cases[] = {{0, 0, 0}, {0.5f, 0.6f, 0.4f}, {1 / 1.2f, 1, 0.8f}, {1, 1, 1}};
  for (const Case& c : cases) {
    wave.LerpEnemiesPosition(start, end, c.t);
    const float shares[] = {c.first, c.second};
    for (int i = 0; i < 2; ++i) {
      const engine::Vec3 formation = wave.GetTransform().TransformDirection(wave.defaultEnemies[i]->LocalPosition());
      test::ExpectNear(wave.Enemies()[i]->Position(), engine::Vec3::Lerp(start, end, shares[i]) + formation);
      // Speed follows the wave's t and not the enemy's own share, so both have 0.75 at t = 0.5.
      EXPECT_NEAR(AnimatorOf(*wave.Enemies()[i]).GetFloat("Speed"), 1 - c.t * c.t, 1e-5f);
    }
  }
}

TEST_F(FightChallengeTest, WithTheWrongStyleOnlyTheFirstWaveRunsUpAndNobodyFalls) {
  FightChallenge& fight = NewFight();
  Begin(fight, "styles/boxing");
  // As long as the won fight is given, so a second wave would have had time to set out.
  RunFor(12);
  EXPECT_EQ(Log(), (std::vector<std::string>{"obstacle-start@10", "obstacle-fail@11"}));
  ASSERT_NE(Find("obstacle-fail"), nullptr);
  EXPECT_NEAR(Find("obstacle-fail")->time, 2.0, 1e-6);
  EXPECT_EQ(Where(fight), "AWW");
  for (const engine::Ref<EnemyWave>& wave : fight.enemyWaves) EXPECT_FALSE(AnyFallen(*wave));
}

TEST_F(FightChallengeTest, WithoutWavesTheChallengeIsDecidedAtOnce) {
  struct Case {
    const char* characterStyleName;
    std::vector<std::string> log;
  } cases[] = {
      {"styles/karate", {"obstacle-start@10", "obstacle-end@9"}},
      {"styles/boxing", {"obstacle-start@10", "obstacle-fail@11"}},
  };
  for (const Case& c : cases) {
    FightChallenge& fight = NewFight();
    fight.enemyWaves.clear();
    Begin(fight, c.characterStyleName);
    // Read without running a frame, so the decision must fall inside the StartSequence call.
    EXPECT_EQ(Log(), c.log) << c.characterStyleName;
  }
}

TEST_F(FightChallengeTest, AWavesStyleBuildsItsModelsInThePlaceholdersPlacesTurnedAround) {
  FightChallenge& fight = NewFight();
  EnemyWave& wave = *fight.enemyWaves[2];
  struct Case {
    // The order matters, since each case starts from what the one before left: models replace
    // models first, then models and placeholders take turns.
    const char* style;
    std::vector<std::string> models;  // the names a model may have; empty: the placeholders show
  } cases[] = {
      {"styles/boxing", {"BoxingEnemy"}},
      {"", {}},
      {"styles/karate", {"KarateEnemyA", "KarateEnemyB"}},
      {"styles/plain", {}},  // a style without enemy models
      {"styles/boxing", {"BoxingEnemy"}},
  };
  for (const Case& c : cases) {
    const std::string label = *c.style ? c.style : "none";
    // A copy, because SetStyle changes the wave's own list; the copied references turn empty once
    // their objects are destroyed.
    const std::vector<engine::Ref<engine::Transform>> before = wave.Enemies();
    engine::Ref<engine::GameObject> litter = &scene.CreateObject("Litter", &wave.GetTransform());
    wave.SetStyle(*c.style ? Style(c.style) : nullptr);
    EXPECT_FALSE(litter) << label << ": other children go at once";
    for (const engine::Ref<engine::Transform>& old : before) EXPECT_FALSE(old) << label;
    // The list keeps one entry for each placeholder even when no models are built; the entries are
    // then null.
    ASSERT_EQ(wave.Enemies().size(), 3u) << label;
    for (std::size_t i = 0; i < 3; ++i) {
      const engine::GameObject& placeholder = wave.defaultEnemies[i]->GetGameObject();
      const engine::Transform* enemy = wave.Enemies()[i].Get();
      EXPECT_EQ(placeholder.ActiveSelf(), c.models.empty()) << label;
      if (c.models.empty()) {
        EXPECT_EQ(enemy, nullptr) << label;
        continue;
      }
      ASSERT_NE(enemy, nullptr) << label;
      // Karate has two models and either may stand in any place, so the test accepts both names.
      EXPECT_NE(std::find(c.models.begin(), c.models.end(), enemy->GetGameObject().Name()), c.models.end()) << label;
      EXPECT_EQ(enemy->Parent(), &wave.GetTransform()) << label;
      test::ExpectNear(enemy->LocalPosition(), placeholder.GetTransform().LocalPosition());
      // Forward points along −z while up stays up, so the model is turned about the vertical axis
      // and not tipped over.
      test::ExpectNear(enemy->LocalRotation() * engine::Vec3::Forward(), {0, 0, -1});
      test::ExpectNear(enemy->LocalRotation() * engine::Vec3::Up(), {0, 1, 0});
    }
    // Three placeholders, plus three models if the style has them; a higher count would mean that
    // old models or the litter were left behind.
    EXPECT_EQ(wave.GetTransform().ChildCount(), c.models.empty() ? 3 : 6) << label;
  }
}

TEST_F(FightChallengeTest, TheChallengesStyleIsEveryWavesStyle) {
  FightChallenge& fight = NewFight();  // karate, applied before the first frame
  // Reads the waves afresh on each call, so it serves both before and after the change of style.
  auto names = [&fight] {
    std::vector<std::string> all;
    for (const engine::Ref<EnemyWave>& wave : fight.enemyWaves) {
      for (const engine::Ref<engine::Transform>& enemy : wave->Enemies()) all.push_back(enemy->GetGameObject().Name());
    }
    return all;
  };
  const std::vector<std::string> built = names();
  // The three waves hold one, two and three enemies.
  ASSERT_EQ(built.size(), 6u);
  for (const std::string& name : built) EXPECT_TRUE(name == "KarateEnemyA" || name == "KarateEnemyB") << name;
  fight.SetStyle(Style("styles/boxing"));
  EXPECT_EQ(fight.FightingStyleOf().Get(), Style("styles/boxing"));
  EXPECT_EQ(names(), std::vector<std::string>(6, "BoxingEnemy"));
}

}  // namespace
