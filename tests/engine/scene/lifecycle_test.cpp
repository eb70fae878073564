/*
 * Steps a FrameDriver by hand and checks which hooks run, in what order and in which frame, as
 * objects are created, switched on and off, and destroyed. Recorders write entries such as
 * "a.Awake" to the fixture's journal; Take hands over the entries so far and empties it, so each
 * expectation covers what happened since the last Take. Tests that care about later frames
 * therefore discard the entries of the set-up first. Others follow references across destruction
 * or count heap allocations.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "bench/support/alloc_counter.h"
#include "engine/frame/frame_driver.h"
#include "support/recorder.h"

using engine::FrameDriver;
using engine::GameObject;
using engine::Ref;
using ::testing::ElementsAre;
using test::AddRecorder;
using test::Journal;
using test::Recorder;

namespace {

// One fixed step per frame keeps the journals short.
constexpr float FRAME = 0.02f;

// Every test gets a new journal, driver and scene, so entries and objects do not carry over from
// one test to the next.
class LifecycleTest : public ::testing::Test {
 protected:
  Journal journal;  // outlives the driver, whose objects still write to it as they go
  FrameDriver driver;
  engine::Scene& scene = driver.GetScene();
};

// Creates an object during Update of the frame it is told to.
class Spawner : public engine::Component {
 public:
  // Must be set before the first step, since Update passes it on without a check.
  Journal* journal = nullptr;
  // Without this guard each frame would add another child and the second frame's journal would
  // hold a second pair of Awake and OnEnable.
  bool spawned = false;
  void Update() override {
    if (spawned) return;
    spawned = true;
    AddRecorder(GetScene().CreateObject("child"), *journal, "b");
  }
};

// Fixed steps come before the pending Starts, so a new component's first fixed step is in
// the frame after its Start.
TEST_F(LifecycleTest, ObjectCreatedAtLoadStartsInTheFirstFrameInFrameOrder) {
  AddRecorder(scene.CreateObject("a"), journal, "a");
  EXPECT_THAT(journal.Take(), ElementsAre("a.Awake", "a.OnEnable"));
  driver.Step(FRAME);
  EXPECT_THAT(journal.Take(), ElementsAre("a.Start", "a.Update", "a.LateUpdate"));
  driver.Step(FRAME);
  EXPECT_THAT(journal.Take(), ElementsAre("a.FixedUpdate", "a.Update", "a.LateUpdate"));
}

TEST_F(LifecycleTest, ObjectCreatedDuringAFrameStartsInTheNextFrame) {
  auto& spawner = scene.CreateObject("spawner").AddComponent<Spawner>();
  spawner.journal = &journal;
  driver.Step(FRAME);
  // Awake and OnEnable run inside the Update that creates the child, but its Start and Update are
  // held back although the frame is still going on.
  EXPECT_THAT(journal.Take(), ElementsAre("b.Awake", "b.OnEnable"));
  driver.Step(FRAME);
  EXPECT_THAT(journal.Take(), ElementsAre("b.Start", "b.Update", "b.LateUpdate"));
}

TEST_F(LifecycleTest, DeactivationDisablesChildrenAndReactivationEnablesThemWithoutASecondStart) {
  GameObject& parent = scene.CreateObject("parent");
  GameObject& child = scene.CreateObject("child", &parent.GetTransform());
  AddRecorder(parent, journal, "p");
  AddRecorder(child, journal, "c");
  driver.Step(FRAME);
  journal.Take();

  parent.SetActive(false);
  // The parent is told before the child, both when switching off and when switching on.
  EXPECT_THAT(journal.Take(), ElementsAre("p.OnDisable", "c.OnDisable"));
  EXPECT_FALSE(child.ActiveInHierarchy());
  // Only the parent's own flag changed. The child keeps its flag, which is why it comes back by
  // itself when the parent does.
  EXPECT_TRUE(child.ActiveSelf());
  driver.Step(FRAME);
  EXPECT_TRUE(journal.Take().empty());

  parent.SetActive(true);
  EXPECT_THAT(journal.Take(), ElementsAre("p.OnEnable", "c.OnEnable"));
  driver.Step(FRAME);
  // The frame goes phase by phase over all objects, not object by object, and Start is absent
  // because it ran in the first frame.
  EXPECT_THAT(journal.Take(), ElementsAre("p.FixedUpdate", "c.FixedUpdate", "p.Update", "c.Update", "p.LateUpdate",
                                          "c.LateUpdate"));
}

TEST_F(LifecycleTest, AnObjectCreatedInactiveAwakesWhenFirstActivated) {
  GameObject& object = scene.CreateObject("late");
  object.SetActive(false);
  auto& r = object.AddComponent<Recorder>();
  // Can still be set after AddComponent because the object is inactive and Awake has not run yet.
  r.journal = &journal;
  r.label = "l";
  driver.Step(FRAME);
  EXPECT_TRUE(journal.Take().empty());
  object.SetActive(true);
  EXPECT_THAT(journal.Take(), ElementsAre("l.Awake", "l.OnEnable"));
}

TEST_F(LifecycleTest, DisablingAComponentStopsItsFrameHooksOnly) {
  Recorder& r = AddRecorder(scene.CreateObject("a"), journal, "a");
  driver.Step(FRAME);
  journal.Take();
  r.SetEnabled(false);
  EXPECT_THAT(journal.Take(), ElementsAre("a.OnDisable"));
  driver.Step(FRAME);
  EXPECT_TRUE(journal.Take().empty());
  r.SetEnabled(true);
  driver.Step(FRAME);
  // OnEnable comes from SetEnabled itself and the rest from the step; there is no Take in between,
  // so one list holds both.
  EXPECT_THAT(journal.Take(), ElementsAre("a.OnEnable", "a.FixedUpdate", "a.Update", "a.LateUpdate"));
}

TEST_F(LifecycleTest, AComponentDisabledBeforeItsFirstFrameStartsWhenEnabledAgain) {
  Recorder& r = AddRecorder(scene.CreateObject("a"), journal, "a");
  r.SetEnabled(false);
  driver.Step(FRAME);
  // Drops Awake, OnEnable and OnDisable from before the step.
  journal.Take();
  r.SetEnabled(true);
  driver.Step(FRAME);
  // Start was still owed. It also explains the missing FixedUpdate: the fixed step of this frame
  // came before Start, unlike for a component that had started earlier.
  EXPECT_THAT(journal.Take(), ElementsAre("a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"));
}

TEST_F(LifecycleTest, DestroyWaitsForTheEndOfTheFrame) {
  GameObject& parent = scene.CreateObject("parent");
  AddRecorder(parent, journal, "p");
  AddRecorder(scene.CreateObject("child", &parent.GetTransform()), journal, "c");
  driver.Step(FRAME);
  journal.Take();

  Ref<GameObject> ref = parent;
  Ref<Recorder> childRecorder = parent.GetComponentInChildren<Recorder>();
  scene.Destroy(parent);
  EXPECT_TRUE(ref) << "still there until the end of the frame";
  // The doomed objects still get a whole frame of hooks. After it the tree is taken down in two
  // passes: OnDisable for parent and child, then OnDestroy for both.
  driver.Step(FRAME);
  EXPECT_THAT(journal.Take(), ElementsAre("p.FixedUpdate", "c.FixedUpdate", "p.Update", "c.Update", "p.LateUpdate",
                                          "c.LateUpdate", "p.OnDisable", "c.OnDisable", "p.OnDestroy",
                                          "c.OnDestroy"));
  EXPECT_FALSE(ref);
  EXPECT_EQ(ref.Get(), nullptr);
  // The child's component was not named in the Destroy call, yet its reference empties too, since
  // the whole tree goes.
  EXPECT_TRUE(childRecorder == nullptr);
  EXPECT_TRUE(scene.Roots().empty());
}

TEST_F(LifecycleTest, DestroyImmediateRunsTheHooksAtOnce) {
  GameObject& object = scene.CreateObject("a");
  Recorder& r = AddRecorder(object, journal, "a");
  Ref<Recorder> ref = r;
  // Drops Awake and OnEnable. No step has run, so the component is destroyed without having
  // started.
  journal.Take();
  scene.DestroyImmediate(object);
  EXPECT_THAT(journal.Take(), ElementsAre("a.OnDisable", "a.OnDestroy"));
  EXPECT_FALSE(ref);
  driver.Step(FRAME);
  EXPECT_TRUE(journal.Take().empty());
}

TEST_F(LifecycleTest, DestroyingOneComponentLeavesItsObject) {
  GameObject& object = scene.CreateObject("a");
  Recorder& r = AddRecorder(object, journal, "a");
  journal.Take();
  scene.Destroy(r);
  driver.Step(FRAME);
  // Destroy was called before the first frame, yet Start and the updates still run, because
  // removal waits for the end of that frame.
  EXPECT_THAT(journal.Take(), ElementsAre("a.Start", "a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy"));
  EXPECT_EQ(object.GetComponent<Recorder>(), nullptr);
  EXPECT_EQ(scene.Roots().size(), 1u);
}

TEST_F(LifecycleTest, ReferencesReadEmptyAfterTheSlotIsReused) {
  GameObject& first = scene.CreateObject("first");
  Ref<GameObject> stale = first;
  scene.DestroyImmediate(first);
  GameObject& second = scene.CreateObject("second");
  EXPECT_FALSE(stale);
  // Comparing with the new object matters beyond the emptiness check: a reference that trusted its
  // slot index alone could hand out whatever was put there next.
  EXPECT_NE(stale.Get(), &second);
}

TEST_F(LifecycleTest, DontDestroyOnLoadKeepsAnObjectAcrossALoad) {
  GameObject& kept = scene.CreateObject("kept");
  GameObject& dropped = scene.CreateObject("dropped");
  scene.DontDestroyOnLoad(kept);
  Ref<GameObject> keptRef = kept;
  Ref<GameObject> droppedRef = dropped;
  // Called directly, without loading another scene, so the test covers just the removal step.
  scene.DestroyNonPersistent();
  EXPECT_TRUE(keptRef);
  EXPECT_FALSE(droppedRef);
}

// Objects go in play (a collected drink, a beaten enemy): destroying one allocates nothing
// once a hierarchy as large has gone before it.
TEST_F(LifecycleTest, DestroyingAHierarchyAllocatesNothingOnceOneAsLargeHasGone) {
  // Builds a root with eight middles of one child each, 17 objects in all, and the same shape each
  // time it is called.
  auto hierarchy = [this] {
    GameObject& root = scene.CreateObject("root");
    for (int i = 0; i < 8; ++i) scene.CreateObject("child", &scene.CreateObject("middle", &root.GetTransform()).GetTransform());
    return &root;
  };
  // The first destruction may allocate, as working storage grows to fit; it stays outside the
  // count.
  scene.DestroyImmediate(*hierarchy());
  GameObject* again = hierarchy();
  // Opened after the second tree is built, because creating objects may use the heap.
  bench::AllocationScope scope;
  scene.DestroyImmediate(*again);
  EXPECT_EQ(scope.Count(), 0u);
}

// Counts its frames.
class Ticker : public engine::Component {
 public:
  int updates = 0;
  void Update() override { ++updates; }
};

// A panel or a prepared model made hidden at load first shows in play: its components start
// then and join the frame's update list, which kept room for them since they were made.
TEST_F(LifecycleTest, ComponentsMadeHiddenAtLoadStartInPlayWithoutTheHeap) {
  std::vector<Ticker*> shown;
  for (int i = 0; i < 50; ++i) shown.push_back(&scene.CreateObject("shown").AddComponent<Ticker>());
  GameObject& holder = scene.CreateObject("holder");
  // Switched off before the children are added, so their tickers are made under an inactive parent
  // and do not update yet.
  holder.SetActive(false);
  std::vector<Ticker*> later;
  for (int i = 0; i < 50; ++i) {
    later.push_back(&scene.CreateObject("later", &holder.GetTransform()).AddComponent<Ticker>());
  }
  driver.Run(2, FRAME);
  std::size_t allocations = 0;
  {
    bench::AllocationScope scope;
    holder.SetActive(true);
    driver.Run(2, FRAME);
    // Read before the scope closes and checked after it, which keeps the test's own expectations
    // out of the count.
    allocations = scope.Count();
  }
  EXPECT_EQ(allocations, 0u);
  // Two frames before the switch and two after give 4 for the shown tickers; the hidden ones got
  // the last two frames alone.
  EXPECT_EQ(shown.front()->updates, 4);
  EXPECT_EQ(later.back()->updates, 2);
}

}  // namespace
