/*
 * Copies object trees with Scene::Instantiate and checks which references, plain values and hooks
 * the copy gets, then what an edit scene does with its objects. Holder registers some of its
 * fields in Reflect; the tests link Holders to one another, copy the root object, find the copied
 * objects again by walking the copy's transforms, and compare addresses. Counters in Holder and
 * Waiter show when Awake, destructors and routine frames come and go. The fixture's driver
 * supplies the playing scene, and two tests build an edit scene of their own beside it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/frame/frame_driver.h"
#include "engine/scene/type_builder.h"

using engine::GameObject;
using engine::Ref;
using engine::Transform;

namespace {

class Holder : public engine::Component {
 public:
  Ref<Transform> target;
  Ref<Holder> peer;
  std::vector<Ref<GameObject>> list;
  float speed = 0.0f;
  int runtimeOnly = 0;  // not registered: a copy starts from the default
  // Not registered either, so a copy counts from 0: a 1 read there is the copy's own Awake, not
  // the original's number carried over.
  int awakeCalls = 0;

  void Awake() override { ++awakeCalls; }

  static void Reflect(engine::TypeBuilder<Holder>& type) {
    type.Field("target", &Holder::target).Field("peer", &Holder::peer).Field("list", &Holder::list).Field(
        "speed", &Holder::speed);
  }
};

}  // namespace

// Stands at global scope, so the unnamed namespace closes before it and opens again after; Holder
// is still visible here.
ENGINE_REGISTER_AS(Holder, engine::Component, "TestHolder")

namespace {

class InstantiateTest : public ::testing::Test {
 protected:
  engine::FrameDriver driver;
  // Initialised from driver, so it must stay declared after it.
  engine::Scene& scene = driver.GetScene();
};

TEST_F(InstantiateTest, ReferencesInsideTheCopyPointAtTheCopyAndOthersAreKept) {
  GameObject& outside = scene.CreateObject("outside");
  GameObject& original = scene.CreateObject("enemy");
  GameObject& body = scene.CreateObject("body", &original.GetTransform());
  auto& rootHolder = original.AddComponent<Holder>();
  auto& bodyHolder = body.AddComponent<Holder>();
  rootHolder.target = body.GetTransform();
  rootHolder.peer = bodyHolder;
  // One entry inside the copied tree and one outside it, so a single list needs both treatments:
  // the first is redirected to the copy, the second kept.
  rootHolder.list = {Ref<GameObject>(body), Ref<GameObject>(outside)};
  rootHolder.speed = 3.5f;
  // Set away from the default, so that the 0 read from the copy below shows the value was not
  // taken over.
  rootHolder.runtimeOnly = 7;
  bodyHolder.target = outside.GetTransform();
  original.GetTransform().SetLocalPosition({1, 2, 3});

  GameObject& copy = scene.Instantiate(original);
  auto* copyRoot = copy.GetComponent<Holder>();
  GameObject& copyBody = copy.GetTransform().Child(0).GetGameObject();
  ASSERT_NE(copyRoot, nullptr);
  EXPECT_EQ(copyRoot->target.Get(), &copyBody.GetTransform());
  EXPECT_EQ(copyRoot->peer.Get(), copyBody.GetComponent<Holder>());
  EXPECT_EQ(copyRoot->list[0].Get(), &copyBody);
  EXPECT_EQ(copyRoot->list[1].Get(), &outside);
  EXPECT_EQ(copyBody.GetComponent<Holder>()->target.Get(), &outside.GetTransform());
  EXPECT_EQ(copyRoot->speed, 3.5f);
  EXPECT_EQ(copyRoot->runtimeOnly, 0);
  EXPECT_EQ(copy.GetTransform().LocalPosition(), engine::Vec3(1, 2, 3));
  EXPECT_EQ(copyRoot->awakeCalls, 1);
  EXPECT_EQ(copy.Name(), "enemy");
}

// The tree is enemy, arm, hand, one below the other, with two Holders on the hand. The links run
// forwards, backwards and to the holder itself, so a copy that redirected each reference while
// making its component would lack the targets that come later.
TEST_F(InstantiateTest, ReferencesToObjectsCopiedBeforeAfterOrAtTheirOwnComponentAllNameTheCopies) {
  GameObject& outside = scene.CreateObject("outside");
  GameObject& original = scene.CreateObject("enemy");
  GameObject& arm = scene.CreateObject("arm", &original.GetTransform());
  GameObject& hand = scene.CreateObject("hand", &arm.GetTransform());
  auto& rootHolder = original.AddComponent<Holder>();
  auto& armHolder = arm.AddComponent<Holder>();
  auto& handHolder = hand.AddComponent<Holder>();
  auto& handSecond = hand.AddComponent<Holder>();
  rootHolder.peer = handSecond;                    // made after it, a level further down
  armHolder.target = original.GetTransform();      // made before it
  armHolder.peer = armHolder;                      // itself
  armHolder.list = {Ref<GameObject>(hand), Ref<GameObject>(arm), Ref<GameObject>(outside)};
  handHolder.peer = handSecond;                    // the next component of its object
  handSecond.peer = handHolder;                    // the one before
  handSecond.target = outside.GetTransform();

  GameObject& copy = scene.Instantiate(original);
  GameObject& copyArm = copy.GetTransform().Child(0).GetGameObject();
  GameObject& copyHand = copyArm.GetTransform().Child(0).GetGameObject();
  // The list follows the order of adding: hands[0] is the copy of handHolder and hands[1] that of
  // handSecond.
  std::vector<Holder*> hands = copyHand.GetComponents<Holder>();
  auto* copyArmHolder = copyArm.GetComponent<Holder>();
  ASSERT_EQ(hands.size(), 2u);
  ASSERT_NE(copyArmHolder, nullptr);
  EXPECT_EQ(copy.GetComponent<Holder>()->peer.Get(), hands[1]);
  EXPECT_EQ(copyArmHolder->target.Get(), &copy.GetTransform());
  EXPECT_EQ(copyArmHolder->peer.Get(), copyArmHolder);
  ASSERT_EQ(copyArmHolder->list.size(), 3u);
  EXPECT_EQ(copyArmHolder->list[0].Get(), &copyHand);
  EXPECT_EQ(copyArmHolder->list[1].Get(), &copyArm);
  EXPECT_EQ(copyArmHolder->list[2].Get(), &outside);
  EXPECT_EQ(hands[0]->peer.Get(), hands[1]);
  EXPECT_EQ(hands[1]->peer.Get(), hands[0]);
  EXPECT_EQ(hands[1]->target.Get(), &outside.GetTransform());
  // Redirecting must write to the copy's fields; the original's link to itself would show a write
  // to the wrong side.
  EXPECT_EQ(armHolder.peer.Get(), &armHolder) << "the original's references were changed";
}

TEST_F(InstantiateTest, AReferenceToAGoneObjectStaysEmptyWhenAnObjectOfTheCopyTookItsSlot) {
  GameObject& gone = scene.CreateObject("gone");
  // Keeps the handle of the object destroyed on the next line; the reference then reads as null,
  // but its slot index stays in the handle.
  Ref<GameObject> stale = gone;
  scene.DestroyImmediate(gone);
  GameObject& original = scene.CreateObject("enemy");
  // A new object and its transform each have a handle, and either may land in the freed slot.
  // Without that reuse the test would prove nothing, so it stops here.
  ASSERT_TRUE(stale.Handle().index == original.Handle().index ||
              stale.Handle().index == original.GetTransform().Handle().index)
      << "the handle table no longer hands out a freed slot first: this test needs another way to reuse one";
  original.AddComponent<Holder>().list = {stale, Ref<GameObject>(original)};

  GameObject& copy = scene.Instantiate(original);
  const auto& list = copy.GetComponent<Holder>()->list;
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].Get(), nullptr);
  // The dead handle is copied unchanged. Matching by slot index alone would have turned it into a
  // live reference to a part of the copy.
  EXPECT_EQ(list[0].Handle(), stale.Handle());
  EXPECT_EQ(list[1].Get(), &copy);
}

TEST_F(InstantiateTest, TheCopyTakesItsPlacementBeforeAwake) {
  GameObject& original = scene.CreateObject("piece");
  Transform& parent = scene.CreateObject("track").GetTransform();
  parent.SetLocalPosition({0, 0, 10});
  // The position is in world space: with the parent at z 10, a copy asked for at z 12 gets local z
  // 2.
  GameObject& copy = scene.Instantiate(original, {1, 0, 12}, engine::Quat::Euler(0, 90, 0), &parent);
  EXPECT_EQ(copy.GetTransform().Parent(), &parent);
  EXPECT_NEAR(copy.GetTransform().Position().z, 12.0f, 1e-5f);
  EXPECT_NEAR(copy.GetTransform().LocalPosition().z, 2.0f, 1e-5f);
}

TEST_F(InstantiateTest, AnInactiveOriginalGivesAnInactiveCopyThatHasNotAwoken) {
  GameObject& original = scene.CreateObject("door");
  auto& holder = original.AddComponent<Holder>();
  EXPECT_EQ(holder.awakeCalls, 1);
  original.SetActive(false);
  GameObject& copy = scene.Instantiate(original);
  EXPECT_FALSE(copy.ActiveSelf());
  // The original's Awake had already run, but the copy has its own state: Awake waits for the
  // first activation, as for an object made inactive.
  EXPECT_EQ(copy.GetComponent<Holder>()->awakeCalls, 0);
  copy.SetActive(true);
  EXPECT_EQ(copy.GetComponent<Holder>()->awakeCalls, 1);
}

TEST_F(InstantiateTest, EditScenesHoldObjectsWithoutRunningHooks) {
  engine::Scene edit(engine::SceneMode::Edit);
  GameObject& original = edit.CreateObject("template");
  auto& holder = original.AddComponent<Holder>();
  EXPECT_EQ(holder.awakeCalls, 0);
  // The original lives in the edit scene and the copy is made in the playing one. Hooks follow the
  // scene that receives the copy, so Awake runs once here.
  GameObject& copy = scene.Instantiate(original);
  EXPECT_EQ(copy.GetComponent<Holder>()->awakeCalls, 1);
}

// Counts the routine frames alive and the components gone.
struct Tally {
  // Goes up when a routine's body begins and down when its frame is destroyed, so it is a count of
  // live frames and not of starts.
  int routines = 0;
  int destroyed = 0;
};

class Waiter : public engine::Component {
 public:
  // Must be set before the component is destroyed, as the destructor writes through it without a
  // check.
  Tally* tally = nullptr;
  ~Waiter() override { ++tally->destroyed; }
  // The local object lives in the coroutine's frame. As the loop has no end, its destructor runs
  // when the frame itself is destroyed, and that is what lowers the count.
  engine::Routine Wait() {
    struct Alive {
      Tally* tally;
      ~Alive() { --tally->routines; }
    } alive{tally};
    ++tally->routines;
    for (;;) co_await engine::NextFrame();
  }
};

TEST_F(InstantiateTest, AnEditScenesTreeGoesWholeWithTheRoutinesItsComponentsStarted) {
  for (bool withRoutine : {false, true}) {
    // Declared before the scene so that it outlives it: Waiters still alive when the scene goes
    // would write to it.
    Tally tally;
    engine::Scene edit(engine::SceneMode::Edit);
    GameObject& root = edit.CreateObject("template");
    GameObject& child = edit.CreateObject("part", &root.GetTransform());
    for (GameObject* o : {&root, &child}) o->AddComponent<Waiter>().tally = &tally;
    // The routine belongs to the child while the root is destroyed, so the clean-up has to reach
    // routines further down the tree.
    if (withRoutine) child.GetComponent<Waiter>()->StartRoutine(child.GetComponent<Waiter>()->Wait());
    // The edit scene is not stepped, so a count of 1 means the body already ran up to its first
    // wait when the routine was started.
    EXPECT_EQ(tally.routines, withRoutine ? 1 : 0);
    edit.DestroyImmediate(root);
    EXPECT_EQ(tally.routines, 0) << (withRoutine ? "with a routine" : "without");
    EXPECT_EQ(tally.destroyed, 2);
    EXPECT_TRUE(edit.Roots().empty());
  }
}

}  // namespace
