// The score section: the approach with its turn, hit channel and slow motion, the tile from
// the beaten share and the energy, the kick's flight onto that tile, cameras and haptics, and
// the global time scale handed back when the sequence is cut short.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/camera/virtual_camera.h"
#include "engine/data/asset_database.h"
#include "engine/data/data_source.h"
#include "engine/data/template.h"
#include "engine/frame/frame_driver.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/platform/haptics.h"
#include "engine/scene/ref_value_type.h"
#include "engine/types/type_info.h"
#include "engine/types/value_types.h"
#include "game/challenges/score_section.h"
#include "game/challenges/score_tile.h"
#include "game/interface/pause_behaviour.h"
#include "game/interface/vibration_behaviour.h"
#include "game/runner/enemy_beat_counter.h"
#include "support/expect_near.h"

namespace {

class RecordingHaptics final : public engine::HapticsBackend {
 public:
  explicit RecordingHaptics(std::vector<std::string>& j) : journal(&j) {}
  void Play(engine::HapticKind kind) override { journal->push_back(engine::HapticKindName(kind)); }
  void PlayContinuous(float, float, float) override { journal->push_back("loop"); }
  void StopContinuous() override { journal->push_back("stop"); }

 private:
  std::vector<std::string>* journal;
};

class ScoreSectionTest : public ::testing::Test {
 protected:
  static constexpr float FRAME = 0.02f;
  static constexpr float RUNWAY_LENGTH = 40.0f;

  // Declared ahead of the driver because the haptics module is built with a reference to it.
  // Members are destroyed in reverse order, so the journal also outlives the backend that the
  // driver's module holds.
  std::vector<std::string> played;
  engine::FrameDriver driver;
  engine::PhysicsWorld& physics = driver.AddModule<engine::PhysicsWorld>();
  engine::Haptics& haptics = driver.AddModule<engine::Haptics>(std::make_unique<RecordingHaptics>(played));
  engine::Scene& scene = driver.GetScene();
  engine::GameClock& clock = driver.Clock();

  SharedVariable<float> speedScale, energy;
  SharedVariable<FightingStyle> style;
  SharedVariable<int> tile;
  SharedVariable<bool> vibrationOn;
  EventChannel<> started, hit, ended;
  int starts = 0, hits = 0, ends = 0;
  FightingStyle kick;

  engine::GameObject* level = nullptr;
  EnemyBeatCounter* counter = nullptr;  // on the level, as in a level's data
  ScoreSection* section = nullptr;
  engine::Transform* runway = nullptr;
  engine::Transform* enemy = nullptr;
  engine::Rigidbody* body = nullptr;
  engine::Rigidbody* arm = nullptr;
  engine::Rigidbody* spare = nullptr;  // on an inactive child
  engine::Animator* animator = nullptr;
  engine::Animator* innerAnimator = nullptr;
  engine::VirtualCamera* slowCam = nullptr;
  engine::VirtualCamera* scoreCam = nullptr;
  engine::Transform* hero = nullptr;
  engine::Transform* target = nullptr;
  std::vector<engine::Transform*> markers;

  // Builds a hero six units from its target, a runway five units ahead of the section with the
  // tile markers on it, and an enemy with bodies and animators at several depths. The hero's
  // collider sits on a child tagged Player while the Rigidbody is on the parent, so a test can
  // tell which of the two the section moves.
  void SetUp() override {
    vibrationOn.SetValue(true);
    energy.SetValue(0.0f);
    // -1 is no tile's index, so a test that still reads -1 knows that no landing was written.
    tile.SetValue(-1);
    // With a 4 s approach and the hit at 70 %, 1.2 s of this 1.5 s lead pass before the character
    // arrives, and 0.3 s are left to wait for the kick.
    kick.fightData.hitTime = 1.5f;
    style.SetValue(kick);
    started.AddListener([this] { ++starts; });
    hit.AddListener([this] { ++hits; });
    ended.AddListener([this] { ++ends; });

    scene.CreateObject("Haptics").AddComponent<Verdane::Managers::VibrationBehaviour>().vibrationStatus = vibrationOn;
    slowCam = &scene.CreateObject("SlowCam").AddComponent<engine::VirtualCamera>();
    scoreCam = &scene.CreateObject("ScoreCam").AddComponent<engine::VirtualCamera>();

    hero = &scene.CreateObject("Hero").GetTransform();
    hero->SetPosition({0, 0, -8});
    hero->SetEulerAngles({0, 90, 0});
    hero->GetGameObject().AddComponent<engine::Rigidbody>().SetIsKinematic(true);
    engine::GameObject& feet = scene.CreateObject("Feet", hero);
    feet.SetTag("Player");
    feet.AddComponent<engine::SphereCollider>();
    target = &scene.CreateObject("Target").GetTransform();
    target->SetPosition({0, 0, -2});

    level = &scene.CreateObject("Level");
    counter = &level->AddComponent<EnemyBeatCounter>();
    engine::GameObject& sectionObject = scene.CreateObject("ScoreSection", &level->GetTransform());
    section = &sectionObject.AddComponent<ScoreSection>();
    runway = &scene.CreateObject("Runway", &sectionObject.GetTransform()).GetTransform();
    runway->SetLocalPosition({0, 0, 5});
    for (int i = 0; i < ScoreSection::TILE_COUNT; ++i) {
      markers.push_back(&scene.CreateObject("Tile" + std::to_string(i), runway).GetTransform());
      // Marker 0 lies at the runway's start and marker 73 at 40, so neighbours are 40 / 73 ≈ 0.55
      // apart. The markers float at 0.5 while Landing uses height 0, so an enemy flown to the
      // marker itself would miss by half a unit.
      markers.back()->SetLocalPosition({0, 0.5f, RUNWAY_LENGTH * static_cast<float>(i) / 73.0f});
      section->texts.emplace_back(markers.back());
    }
    enemy = &scene.CreateObject("Enemy", runway).GetTransform();
    body = &enemy->GetGameObject().AddComponent<engine::Rigidbody>();
    arm = &scene.CreateObject("Arm", enemy).AddComponent<engine::Rigidbody>();
    engine::GameObject& spareObject = scene.CreateObject("Spare", enemy);
    spare = &spareObject.AddComponent<engine::Rigidbody>();
    spareObject.SetActive(false);
    for (engine::Rigidbody* b : {body, arm, spare}) b->SetUseGravity(false);
    engine::GameObject& model = scene.CreateObject("Model", enemy);
    animator = &model.AddComponent<engine::Animator>();
    innerAnimator = &scene.CreateObject("Inner", &model.GetTransform()).AddComponent<engine::Animator>();

    section->enemy = enemy;
    section->scoreCam = *scoreCam;
    section->slowCam = *slowCam;
    section->characterTargetPoint = target;
    section->characterForwardSpeed = 3.0f;  // 6 units at 3: an approach of 4 s
    section->currentSpeedScale = speedScale;
    section->characterFightingStyle = style;
    section->currentEnergy = energy;
    section->onScoreSequenceStartEvent = started;
    section->onScoreSequenceHitEvent = hit;
    section->onScoreSequenceEndEvent = ended;
    section->landedTile = tile;
    driver.Step(FRAME);
  }

  // Sets Score to beaten / counted the way a level does.
  void SetScore(int beaten, int counted) {
    EnemyBeatCounter::StartFresh(scene, counted);
    for (int i = 0; i < beaten; ++i) counter->Add();
  }
  // Steps until the end channel is raised; false when it never is.
  bool RunToEnd(float dt = FRAME, int maxFrames = 20000) {
    // The cap turns a sequence that hangs into a failed assertion: 20000 frames of 0.02 s are 400
    // s. A test that runs several sequences has to set ends back to 0 first, or this loop does not
    // step at all.
    for (int i = 0; i < maxFrames && ends == 0; ++i) driver.Step(dt);
    return ends > 0;
  }
  void RunUntil(const std::function<bool()>& done, float dt = FRAME) {
    for (int i = 0; i < 20000 && !done(); ++i) driver.Step(dt);
    ASSERT_TRUE(done());
  }
  // Where the enemy lands for marker `i`: on the marker's spot on the runway's floor.
  engine::Vec3 Landing(int i) const { return runway->TransformPoint({0, 0, markers[i]->LocalPosition().z}); }
};

// The trigger lies at z = -10 with the drink already inside and the hero first held at -14, so the
// five frames show the drink alone. Putting the hero at -10 then brings its tagged child collider
// into the volume, which starts the sequence on the next step.
TEST_F(ScoreSectionTest, OnlyAPlayerColliderStartsTheSequenceWhichMovesItsBody) {
  engine::BoxCollider& volume = section->GetGameObject().AddComponent<engine::BoxCollider>();
  volume.SetIsTrigger(true);
  volume.SetCenter({0, 0, -10});
  engine::GameObject& drink = scene.CreateObject("Drink");
  drink.SetTag("Drink");
  drink.AddComponent<engine::Rigidbody>().SetIsKinematic(true);
  drink.AddComponent<engine::SphereCollider>();
  drink.GetTransform().SetPosition({0, 0, -10});
  hero->SetPosition({0, 0, -14});
  driver.Run(5, FRAME);
  EXPECT_EQ(starts, 0) << "a drink starts nothing";

  hero->SetPosition({0, 0, -10});
  driver.Step(FRAME);
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(slowCam->priority, 11);
  ASSERT_TRUE(RunToEnd());
  test::ExpectNear(hero->Position(), target->Position(), 1e-3f);
  SCOPED_TRACE("the body moves, not the collider's object");
  test::ExpectNear(hero->Find("Feet")->LocalPosition(), {0, 0, 0});
  EXPECT_EQ(starts, 1);
}

TEST_F(ScoreSectionTest, TheApproachTurnsTheCharacterRaisesItsHitAt70PercentAndSlowsTheGame) {
  section->GetTransform().SetEulerAngles({0, -40, 0});
  struct Written {
    int64_t frame;
    float s;
  };
  std::vector<Written> steps;
  speedScale.AddChangeListener([&](const float& v) {
    // The section writes 1 − s² for a progress of s, so s is the root of 1 − v: a written 0.75
    // gives √0.25 = 0.5. fmax keeps a value rounded just above 1 from putting a negative number
    // under the root, which would give NaN.
    steps.push_back({clock.FrameCount(), std::sqrt(std::fmax(0.0f, 1.0f - v))});
  });
  int64_t hitFrame = -1;
  double hitTime = 0.0;
  hit.AddListener([&] {
    hitFrame = clock.FrameCount();
    hitTime = clock.TimeSinceStart();
  });
  // Entry 0 is the scale before the first step and entry k the scale after k steps, so a value
  // written in frame f is looked up at f − firstFrame + 1.
  std::vector<float> scaleAfterFrame(1, clock.TimeScale());  // by frame count since the start
  int64_t firstFrame = clock.FrameCount();
  section->StartSequence(hero);
  engine::Quat halfway;
  bool sawHalfway = false;
  // elapsedTime stays 0 during the approach and is non-zero once it is over, so it serves as the
  // end signal here and in other tests. The frame limit keeps a stalled approach from looping for
  // ever.
  while (section->elapsedTime == 0.0f && clock.FrameCount() - firstFrame < 5000) {
    driver.Step(FRAME);
    scaleAfterFrame.push_back(clock.TimeScale());
    if (!sawHalfway && steps.back().s >= 0.5f) {
      sawHalfway = true;
      halfway = hero->Rotation();
      EXPECT_NEAR(steps.back().s, 0.5f, 0.01f);
    }
  }
  EXPECT_NEAR(section->elapsedTime, 1.2f, 1e-5f);
  EXPECT_NEAR(engine::Quat::Angle(halfway, engine::Quat::Euler(0, 25, 0)), 0.0f, 1.5f) << "halfway between 90 and -40";
  EXPECT_LT(engine::Quat::Angle(hero->Rotation(), section->GetTransform().Rotation()), 0.5f);
  test::ExpectNear(hero->Position(), target->Position(), 1e-3f);

  ASSERT_EQ(hits, 1);
  std::size_t first = 0;
  while (steps[first].s <= 0.7f) ++first;
  EXPECT_EQ(hitFrame, steps[first].frame + 1) << "one frame after the first step past 70 %";
  EXPECT_GT(steps[first].s * 4.0f, 2.8f);

  // The scale written for a step shows once the next frame has run.
  auto scaleFor = [&](const Written& w) { return scaleAfterFrame[static_cast<std::size_t>(w.frame - firstFrame + 1)]; };
  int near80 = 0, slowest = 0;
  for (const Written& w : steps) {
    SCOPED_TRACE(w.s);
    if (w.s <= 0.7f) {
      EXPECT_EQ(scaleFor(w), 1.0f);
    }
    if (std::fabs(w.s - 0.8f) < 0.005f) {
      // The scale falls in a line from 1 at s = 0.7 to 0.125 at 0.925, so at 0.8 it is 1 − 0.875 ×
      // 0.1 / 0.225 ≈ 0.61. The slope is about 3.9, so samples up to 0.005 away differ by 0.019,
      // which the tolerance of 0.02 still takes in.
      EXPECT_NEAR(scaleFor(w), 0.61f, 0.02f);
      ++near80;
    }
    if (w.s >= 0.925f) {
      EXPECT_FLOAT_EQ(scaleFor(w), 0.125f);
      ++slowest;
    }
  }
  EXPECT_GT(near80, 0);
  EXPECT_GT(slowest, 0);

  // The kick falls about one lead time (1.5 s of game time) after the hit channel: the hit
  // comes up to two frames after 70 %, so up to two frames early.
  RunUntil([&] { return scoreCam->priority == 11; });
  EXPECT_NEAR(clock.TimeSinceStart() - hitTime, 1.5 - FRAME, FRAME);
}

// The lead is the hit time divided by the animation's speed multiplier, so the scaled task case
// gives 3 / 2 = 1.5 s. The animation that is not chosen carries 9 s, which would put the kick far
// outside the tolerance if the wrong one were read. In the last case the lead of 0.2 s is shorter
// than the 1.2 s from hit to arrival, so the kick follows on the frame after the approach.
TEST_F(ScoreSectionTest, TheLeadTimeComesFromTheScoreAnimationOfTheStyle) {
  struct Case {
    const char* what;
    bool useTask;
    float fightHit, fightSpeed, taskHit, taskSpeed;
    float gapAfterHit;  // game time from the hit channel to the kick; < 0: the frame after the approach
  } cases[] = {
      {"the fight animation", false, 1.5f, 1.0f, 9.0f, 1.0f, 1.5f},
      {"the task animation, scaled", true, 9.0f, 1.0f, 3.0f, 2.0f, 1.5f},
      {"an impact before the approach ends", false, 0.2f, 1.0f, 9.0f, 1.0f, -1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FightingStyle s;
    s.characterData.useTaskAnimationForScoreSequence = c.useTask;
    s.fightData.hitTime = c.fightHit;
    s.fightData.animationSpeedMultiplier = c.fightSpeed;
    s.taskData.hitTime = c.taskHit;
    s.taskData.animationSpeedMultiplier = c.taskSpeed;
    style.SetValue(s);
    // Each round leaves the hero at the target, the score camera at 11, elapsedTime non-zero and
    // ends raised. Without the resets the next approach would have no distance, and the waits
    // below would be satisfied at once.
    hero->SetPosition({0, 0, -8});
    scoreCam->SetPriority(10);
    section->elapsedTime = 0.0f;
    ends = 0;
    double hitTime = 0.0;
    auto listener = hit.AddListener([&] { hitTime = clock.TimeSinceStart(); });
    section->StartSequence(hero);
    RunUntil([&] { return section->elapsedTime != 0.0f; });
    int64_t approachEnd = clock.FrameCount();
    RunUntil([&] { return scoreCam->priority == 11; });
    if (c.gapAfterHit < 0.0f) {
      EXPECT_EQ(clock.FrameCount(), approachEnd + 1);
    } else {
      EXPECT_NEAR(clock.TimeSinceStart() - hitTime, c.gapAfterHit - FRAME, FRAME);
    }
    ASSERT_TRUE(RunToEnd());
    // The lambda holds a reference to hitTime, which lives only for this round, so the listener
    // has to go before the round ends.
    hit.RemoveListener(listener);
  }
}

// The expected tiles fit 73 × (0.75 × Score + 0.25 × energy / 100), rounded down and capped at 73.
// For 2 of 4 and energy 40 that is 73 × (0.375 + 0.1) = 34.7, hence tile 34 and not 35; a Score of
// 0 with full energy gives 18.25, hence 18.
TEST_F(ScoreSectionTest, TheTileFollowsTheBeatenShareAndTheEnergyAndTheEnemyLandsOnIt) {
  hero->SetPosition(target->Position());  // no approach: straight to the kick
  body->SetIsKinematic(true);             // left where it lands, for the look
  arm->SetIsKinematic(true);
  struct Case {
    int beaten, counted;
    float energy;
    int tile;
  } cases[] = {
      {0, 4, 0.0f, 0},    {4, 4, 100.0f, 73},
      {2, 4, 40.0f, 34},  {6, 4, 0.0f, 73},    // a Score of 1.5 is clamped with the energy share
      {6, 4, 100.0f, 73}, {0, 0, 100.0f, 18},  // no roadside enemies: Score 0
  };
  engine::Vec3 start = enemy->LocalPosition();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.beaten << "/" << c.counted << " energy " << c.energy);
    SetScore(c.beaten, c.counted);
    energy.SetValue(c.energy);
    enemy->SetLocalPosition(start);
    ends = 0;
    section->StartSequence(hero);
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(tile.GetValue(), c.tile);
    test::ExpectNear(enemy->Position(), Landing(c.tile), 1e-3f);
  }
}

// Tile 34 is reached with 2 of 4 beaten and energy 40, tile 0 with nothing beaten and no energy,
// so the two rounds land on a marker with a ScoreTile and on one without. The second round's score
// and energy stay in force for the sequence after the loop, which therefore aims at the destroyed
// marker 0.
TEST_F(ScoreSectionTest, TheLandedMultiplierIsTheTilesOwnAndAMissingMarkerIsNoLanding) {
  SharedVariable<int> multiplier;
  section->landedMultiplier = multiplier;
  markers[34]->GetGameObject().AddComponent<ScoreTile>().multiplier = 4;
  hero->SetPosition(target->Position());
  body->SetIsKinematic(true);  // left where it lands, so the next throw starts where it should
  arm->SetIsKinematic(true);
  engine::Vec3 start = enemy->LocalPosition();
  struct Case {
    int beaten;
    int multiplier;  // tile 34 carries a ScoreTile; tile 0 none, which counts as 1
  } cases[] = {{2, 4}, {0, 1}};
  for (const Case& c : cases) {
    SetScore(c.beaten, 4);
    energy.SetValue(c.beaten == 0 ? 0.0f : 40.0f);
    enemy->SetLocalPosition(start);
    ends = 0;
    section->StartSequence(hero);
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(multiplier.GetValue(), c.multiplier) << "beaten " << c.beaten;
  }

  // The marker of the tile reached is gone: no flight and nothing written, but the end comes.
  scene.DestroyImmediate(markers[0]->GetGameObject());
  // The last round wrote tile 0 and multiplier 1; setting both to -1 lets a new write show.
  multiplier.SetValue(-1);
  tile.SetValue(-1);
  enemy->SetLocalPosition(start);
  ends = 0;
  section->StartSequence(hero);
  ASSERT_TRUE(RunToEnd());
  EXPECT_EQ(tile.GetValue(), -1);
  EXPECT_EQ(multiplier.GetValue(), -1);
  test::ExpectNear(enemy->LocalPosition(), start);
  section->LaunchEnemy(0);  // nothing to fly to
  test::ExpectNear(enemy->LocalPosition(), start);
}

TEST_F(ScoreSectionTest, TheFlightArcsOntoItsMarkerAndTheBodiesTumbleOnInTheSectionsFrame) {
  // Distance 20 with the last marker at 40, in a section turned a quarter and scaled twice.
  section->GetTransform().SetEulerAngles({0, 90, 0});
  section->GetTransform().SetLocalScale({2, 2, 2});
  markers[0]->SetLocalPosition({0, 0, 20});
  markers[1]->SetLocalPosition({0, 0, 40});
  section->texts = {markers[0], markers[1]};
  engine::Vec3 start = enemy->LocalPosition();
  constexpr float DT = 0.001f;
  driver.Step(DT);
  double launched = clock.TimeSinceStart();
  section->LaunchEnemy(0);
  float peak = 0.0f;
  double landed = 0.0;
  while (enemy->LocalPosition().z - start.z < 20.0f - 1e-4f && clock.TimeSinceStart() - launched < 2.0) {
    driver.Step(DT);
    float tau = static_cast<float>(clock.TimeSinceStart() - launched);
    // The frame of the launch has no time to divide by, and on the landing frame the enemy is held
    // at 20 while the clock may have run past 0.727 s, so neither tells the speed in flight.
    if (tau > 0.0f && enemy->LocalPosition().z - start.z < 20.0f - 1e-4f) {
      EXPECT_NEAR((enemy->LocalPosition().z - start.z) / tau, 27.5f, 0.05f);
    }
    peak = std::fmax(peak, enemy->LocalPosition().y - start.y);
    landed = clock.TimeSinceStart();
  }
  EXPECT_NEAR(landed - launched, 0.727, 0.003);
  EXPECT_NEAR(peak, 0.661f, 0.002f);
  test::ExpectNear(enemy->LocalPosition(), start + engine::Vec3{0, 0, 20}, 1e-4f);
  // (0, −3.636, 12.375) turned to the world's x and doubled.
  for (engine::Rigidbody* b : {body, arm}) {
    EXPECT_TRUE(b->UseGravity());
    test::ExpectNear(b->Velocity(), {24.75f, -7.2727f, 0.0f}, 2e-3f);
  }
  EXPECT_FALSE(spare->UseGravity()) << "a body on an inactive object is left alone";
  test::ExpectNear(spare->Velocity(), {0, 0, 0});
}

// Indices outside the runway go to its nearest end, 99 to marker 73 and -3 to marker 0. The checks
// after the loop show that channels, haptics, cameras, animator and time scale belong to the
// sequence and not to the flight.
TEST_F(ScoreSectionTest, LaunchEnemyFliesToTheMarkerAloneAndKeepsTheIndexOnTheRunway) {
  struct Case {
    int s;
    int marker;
  } cases[] = {{10, 10}, {73, 73}, {99, 73}, {-3, 0}};
  body->SetIsKinematic(true);  // left where it lands, for the look
  arm->SetIsKinematic(true);
  engine::Vec3 start = enemy->LocalPosition();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.s);
    enemy->SetLocalPosition(start);
    section->LaunchEnemy(c.s);
    // 3 s are ample: the longest flight, 40 units at the top speed of 40, lasts 1 s.
    driver.Run(150, FRAME);
    test::ExpectNear(enemy->Position(), Landing(c.marker), 1e-3f);
  }
  EXPECT_EQ(starts + hits + ends, 0);
  EXPECT_TRUE(played.empty());
  EXPECT_EQ(slowCam->priority, 10);
  EXPECT_EQ(scoreCam->priority, 10);
  EXPECT_TRUE(animator->Enabled());
  EXPECT_EQ(clock.TimeScale(), 1.0f);
}

// With all markers at the start, both the distance and the length it is compared with are 0; with
// the list cleared there is no length at all. The sequence then has nowhere to throw, yet both
// impacts, the score camera and the restored time scale still come.
TEST_F(ScoreSectionTest, RunwaysWithoutLengthOrMarkersNeverDivideByZeroAndTheSequenceStillEnds) {
  // Every marker at the start: the throw counts as the nearest and lands where it began.
  for (engine::Transform* m : markers) m->SetLocalPosition({0, 0, 0});
  engine::Vec3 start = enemy->LocalPosition();
  section->LaunchEnemy(5);  // a flight of no time lands within the call
  test::ExpectNear(enemy->LocalPosition(), start);
  for (engine::Rigidbody* b : {body, arm}) test::ExpectNear(b->Velocity(), {0, 0, 0});

  body->SetIsKinematic(true);
  arm->SetIsKinematic(true);
  section->texts.clear();
  hero->SetPosition(target->Position());
  section->LaunchEnemy(0);
  section->StartSequence(hero);
  ASSERT_TRUE(RunToEnd());
  EXPECT_EQ(tile.GetValue(), -1) << "no tile to land on";
  test::ExpectNear(enemy->LocalPosition(), start);
  EXPECT_EQ(played, (std::vector<std::string>{"SoftImpact", "SoftImpact"}));
  EXPECT_EQ(clock.TimeScale(), 1.0f);
  EXPECT_EQ(scoreCam->priority, 11);
}

// Speeds of 0 would put a zero under the flight time, so a least speed of 0.01 is used instead.
// The 0.1 s are five frames of 0.02, and the checks after four and after six frames stay clear of
// the fifth, where rounding would decide.
TEST_F(ScoreSectionTest, FlightSpeedsBelowTheirRangeFlyAtTheLeastSpeed) {
  section->flightHorizontalSpeedMin = 0.0f;
  section->flightHorizontalSpeedMax = 0.0f;
  markers[0]->SetLocalPosition({0, 0, 0.001f});
  markers[1]->SetLocalPosition({0, 0, 0.002f});
  section->texts = {markers[0], markers[1]};
  body->SetIsKinematic(true);
  arm->SetIsKinematic(true);
  engine::Vec3 start = enemy->LocalPosition();
  section->LaunchEnemy(0);
  driver.Run(4, FRAME);
  EXPECT_LT(enemy->LocalPosition().z - start.z, 0.001f) << "0.001 at 0.01 a second takes 0.1 s";
  driver.Run(2, FRAME);
  test::ExpectNear(enemy->LocalPosition(), start + engine::Vec3{0, 0, 0.001f}, 1e-6f);
}

// The slow camera goes from 10 to 11 at the start and to 9 at the kick, just when the score camera
// rises from 10 to 11, so the score camera ranks above it from then on. The first impact belongs
// to the kick, the second to the landing.
TEST_F(ScoreSectionTest, CamerasAnimationAndHapticsChangeAtTheStartTheKickAndTheLanding) {
  SetScore(3, 4);
  section->StartSequence(hero);
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(slowCam->priority, 11);
  EXPECT_EQ(scoreCam->priority, 10);
  RunUntil([&] { return hits == 1; });
  EXPECT_EQ(slowCam->priority, 11);
  EXPECT_EQ(scoreCam->priority, 10);
  EXPECT_TRUE(played.empty());

  RunUntil([&] { return scoreCam->priority == 11; });
  EXPECT_EQ(slowCam->priority, 9);
  EXPECT_EQ(clock.TimeScale(), 1.0f) << "the kick ends the slow motion";
  EXPECT_EQ(played, std::vector<std::string>{"SoftImpact"});
  EXPECT_FALSE(animator->Enabled()) << "the first animator below the enemy stops";
  EXPECT_TRUE(innerAnimator->Enabled());
  // 3 of 4 beaten and no energy: 73 × 0.75 × 0.75 = 41.06, rounded down.
  EXPECT_EQ(tile.GetValue(), 41);
  EXPECT_EQ(ends, 0);

  ASSERT_TRUE(RunToEnd());
  EXPECT_EQ(played, (std::vector<std::string>{"SoftImpact", "SoftImpact"}));
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(hits, 1);
  EXPECT_EQ(clock.TimeScale(), 1.0f);
}

class ScoreSectionFrameRateTest : public ScoreSectionTest, public ::testing::WithParamInterface<int> {};

// Frames of 1/30 s and of 1/144 s step past the 70 % mark, the arrival and the landing by
// different amounts, yet the results are held to the same narrow tolerances, so an overshoot must
// not leak into position, time or tile.
TEST_P(ScoreSectionFrameRateTest, TheOutcomeDoesNotDependOnTheFrameRate) {
  float dt = 1.0f / static_cast<float>(GetParam());
  SetScore(2, 4);
  energy.SetValue(40.0f);
  driver.Step(dt);
  section->StartSequence(hero);
  ASSERT_TRUE(RunToEnd(dt));
  EXPECT_EQ(hits, 1);
  EXPECT_NEAR(section->elapsedTime, 1.2f, 1e-5f);
  test::ExpectNear(hero->Position(), target->Position(), 1e-3f);
  EXPECT_EQ(tile.GetValue(), 34);
  test::ExpectNear(enemy->Position(), Landing(34), 1e-3f);
  EXPECT_EQ(clock.TimeScale(), 1.0f);
}

INSTANTIATE_TEST_SUITE_P(FramesPerSecond, ScoreSectionFrameRateTest, ::testing::Values(30, 60, 144),
                         ::testing::PrintToStringParamName());

enum class Cut { DeactivateLevel, DestroyLevel, DestroySection };
struct CutCase {
  const char* what;
  Cut cut;
  bool waitForKick;  // cut during the lead-time wait rather than the approach
  bool paused;
  // Expected once the section is gone: 1 where the sequence held the scale, 0 where a pause holds
  // it, because handing back 1 there would set the paused game running.
  float timeScale;
};
// gtest finds this by argument-dependent lookup, so it has to stay in CutCase's namespace.
// Failures then show the case's words in place of the struct's raw bytes.
void PrintTo(const CutCase& c, std::ostream* out) { *out << c.what; }

class ScoreSectionCutTest : public ScoreSectionTest, public ::testing::WithParamInterface<CutCase> {};

TEST_P(ScoreSectionCutTest, ASequenceCutShortHandsBackTheTimeScaleItStillOwns) {
  const CutCase& c = GetParam();
  section->StartSequence(hero);
  if (c.waitForKick) {
    RunUntil([&] { return section->elapsedTime != 0.0f; });
    // About 0.3 s of the lead is left here, and at a scale of 0.125 that takes some 120 frames, so
    // one more step is well short of the kick; the camera still at 10 confirms it.
    driver.Step(FRAME);
    ASSERT_EQ(scoreCam->priority, 10);
  } else {
    RunUntil([&] { return clock.TimeScale() < 0.5f; });
  }
  // The slow motion has to be in force before the cut, or a scale of 1 afterwards would prove
  // nothing.
  ASSERT_LT(clock.TimeScale(), 0.5f);
  if (c.paused) {
    scene.CreateObject("Pause").AddComponent<PauseBehaviour>().SetPauseState(true);
    driver.Step(FRAME);
  }
  switch (c.cut) {
    case Cut::DeactivateLevel:
      level->SetActive(false);
      break;
    case Cut::DestroyLevel:
      scene.Destroy(*level);
      break;
    case Cut::DestroySection:
      scene.DestroyImmediate(section->GetGameObject());
      break;
  }
  // A scale handed back shows once a frame has run, so it is read after this step.
  driver.Step(FRAME);
  EXPECT_EQ(clock.TimeScale(), c.timeScale);
  EXPECT_EQ(ends, 0);
}

INSTANTIATE_TEST_SUITE_P(Cuts, ScoreSectionCutTest,
                         ::testing::Values(CutCase{"the level deactivated", Cut::DeactivateLevel, false, false, 1.0f},
                                           CutCase{"the level destroyed", Cut::DestroyLevel, false, false, 1.0f},
                                           CutCase{"the section destroyed waiting for the kick", Cut::DestroySection,
                                                   true, false, 1.0f},
                                           CutCase{"a pause owns the scale", Cut::DestroySection, false, true, 0.0f}));

// Pause and slow motion both want the one time scale. For 30 frames the pause's 0 has to win over
// the section's value, and the hero may not move at all, hence the tolerance of 0. After the pause
// the scale must be at or below what it was, as the slowing takes up where it stopped and does not
// begin again from 1.
TEST_F(ScoreSectionTest, APauseDuringTheSlowMotionHoldsTheApproachAndTheSlowingGoesOnAfterIt) {
  PauseBehaviour& pause = scene.CreateObject("Pause").AddComponent<PauseBehaviour>();
  section->StartSequence(hero);
  RunUntil([&] { return clock.TimeScale() < 0.8f; });
  float slowed = clock.TimeScale();
  pause.SetPauseState(true);
  driver.Step(FRAME);
  engine::Vec3 heldAt = hero->Position();
  for (int i = 0; i < 30; ++i) {
    driver.Step(FRAME);
    ASSERT_EQ(clock.TimeScale(), 0.0f) << "frame " << i;
  }
  test::ExpectNear(hero->Position(), heldAt, 0.0f);

  pause.SetPauseState(false);
  driver.Step(FRAME);
  EXPECT_LT(clock.TimeScale(), 1.0f) << "slowing again";
  EXPECT_LE(clock.TimeScale(), slowed);
  ASSERT_TRUE(RunToEnd());
  EXPECT_EQ(hits, 1);
  test::ExpectNear(hero->Position(), target->Position(), 1e-3f);
  EXPECT_EQ(clock.TimeScale(), 1.0f);
}

// Level data names types, fields and operations as strings, which the compiler does not check, so
// a renamed member would still build. Scene objects are given as paths from the level's root,
// variables and channels as asset names without .json; the checks compare each ref with the object
// it should reach.
TEST(ScoreSectionDataTest, ALevelWiresTheSectionByItsFieldAndOperationNames) {
  engine::MemorySource source({
      {"vars/speed-scale.json", R"({"type": "SharedVariable<float>"})"},
      {"vars/energy.json", R"({"type": "SharedVariable<float>"})"},
      {"vars/style.json", R"({"type": "SharedVariable<FightingStyle>"})"},
      {"vars/tile.json", R"({"type": "SharedVariable<int>"})"},
      {"channels/start.json", R"({"type": "EventChannel"})"},
      {"channels/hit.json", R"({"type": "EventChannel"})"},
      {"channels/end.json", R"({"type": "EventChannel"})"},
      {"levels/finale.json", R"({"type": "Template", "root": {"name": "Finale", "components": [
        {"type": "ScoreSection", "enemy": "Runway/Enemy", "gravity": 12,
         "scoreCam": "ScoreCam", "slowCam": "SlowCam", "characterTargetPoint": "Target",
         "characterForwardSpeed": 3, "currentSpeedScale": "vars/speed-scale",
         "characterFightingStyle": "vars/style", "currentEnergy": "vars/energy",
         "texts": ["Runway/T0", "Runway/T1"], "onScoreSequenceStartEvent": "channels/start",
         "onScoreSequenceHitEvent": "channels/hit", "onScoreSequenceEndEvent": "channels/end",
         "landedTile": "vars/tile"}],
        "children": [
          {"name": "Runway", "children": [{"name": "Enemy"}, {"name": "T0", "position": [0, 0, 4]},
                                          {"name": "T1", "position": [0, 0, 8]}]},
          {"name": "ScoreCam", "components": [{"type": "VirtualCamera"}]},
          {"name": "SlowCam", "components": [{"type": "VirtualCamera"}]},
          {"name": "Target"}]}})"},
  });
  engine::AssetDatabase db;
  db.Load(source);
  ASSERT_TRUE(db.Errors().empty()) << db.Errors()[0].Format();
  // Declared after the database, so the scene is destroyed first, while the assets that its refs
  // point to still exist.
  engine::FrameDriver driver;
  engine::GameObject& finale = db.Find<engine::Template>("levels/finale")->Instantiate(driver.GetScene());
  auto* section = finale.GetComponent<ScoreSection>();
  ASSERT_NE(section, nullptr);
  engine::Transform* enemy = finale.GetTransform().Find("Runway/Enemy");
  EXPECT_EQ(section->enemy.Get(), enemy);
  EXPECT_FLOAT_EQ(section->flightHorizontalSpeedMin, 15.0f) << "the defaults stay where the level sets nothing";
  EXPECT_FLOAT_EQ(section->flightHorizontalSpeedMax, 40.0f);
  EXPECT_FLOAT_EQ(section->gravity, 12.0f);
  EXPECT_EQ(section->scoreCam.Get(),
            finale.GetTransform().Find("ScoreCam")->GetGameObject().GetComponent<engine::VirtualCamera>());
  EXPECT_FLOAT_EQ(section->characterForwardSpeed.GetValue(), 3.0f);
  EXPECT_EQ(section->currentEnergy.Get(), db.Find<SharedVariable<float>>("vars/energy"));
  ASSERT_EQ(section->texts.size(), 2u);
  EXPECT_EQ(section->landedTile.Get(), db.Find<SharedVariable<int>>("vars/tile"));

  const engine::TypeInfo& type = section->Type();
  // The lookup takes the parameter's type as well as the name, so changing StartSequence's
  // parameter would fail here too.
  EXPECT_NE(type.FindOperation("StartSequence", &engine::ValueTypeOf<engine::Ref<engine::Transform>>()), nullptr);
  const engine::OperationInfo* launch = type.FindOperation("LaunchEnemy", &engine::ValueTypeOf<int>());
  ASSERT_NE(launch, nullptr);
  int one = 1;
  launch->invoke(*section, &one);
  // 1.2 s is enough for 8 units: T1 is the last marker, so the flight runs at the top speed of 40
  // and takes 0.2 s. The enemy has no Rigidbody in this level, so it rests where it landed.
  driver.Run(60, 0.02f);
  test::ExpectNear(enemy->LocalPosition(), {0, 0, 8}, 1e-4f);
}

}  // namespace
