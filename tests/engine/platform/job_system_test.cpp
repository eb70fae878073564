/*
 * Tests running index ranges and transform callbacks across worker threads. Callbacks that may run
 * on several threads count through atomics, while those expected to stay on the calling thread use
 * plain vectors. The results are read as soon as the call returns, so each test also relies on the
 * call waiting for all its chunks. The last test narrows the cores the thread may use and puts
 * them back.
 */
#include "engine/platform/job_system.h"

#include <gtest/gtest.h>

#include <sched.h>

#include <atomic>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/frame/frame_driver.h"

using engine::JobSystem;
using engine::TransformAccess;
using engine::TransformAccessArray;
using engine::Vec3;

namespace {

struct ForCase {
  int workers;
  int count;
  int grain;
};

class ParallelForCases : public ::testing::TestWithParam<ForCase> {};

TEST_P(ParallelForCases, VisitEveryIndexExactlyOnce) {
  const ForCase& c = GetParam();
  JobSystem jobs(c.workers);
  // Fifty rounds on one job system reuse the same workers, which gives a chunk lost or run twice
  // between jobs many chances to show.
  for (int round = 0; round < 50; ++round) {
    // At least one counter is allocated, even for a count of 0; make_unique starts them all at
    // zero.
    auto hits = std::make_unique<std::atomic<int>[]>(static_cast<std::size_t>(std::max(c.count, 1)));
    jobs.ParallelFor(c.count, c.grain, [&](int begin, int end) {
      for (int i = begin; i < end; ++i) hits[static_cast<std::size_t>(i)].fetch_add(1);
    });
    for (int i = 0; i < c.count; ++i) ASSERT_EQ(hits[static_cast<std::size_t>(i)].load(), 1) << i;
  }
}

// Covers no workers, a count the grain does not divide (1001 by 100), a count smaller than the
// grain, a grain of one, and an empty range.
INSTANTIATE_TEST_SUITE_P(Cases, ParallelForCases,
                         ::testing::Values(ForCase{0, 1000, 64}, ForCase{3, 1000, 64}, ForCase{3, 1001, 100},
                                           ForCase{2, 10, 256}, ForCase{7, 5000, 1}, ForCase{3, 0, 16}));

class TransformJobTest : public ::testing::Test {
 protected:
  engine::FrameDriver driver;
  JobSystem& jobs = driver.AddModule<JobSystem>(3);
  engine::GameObject& row = driver.GetScene().CreateObject("row");
  std::vector<engine::Transform*> drinks;

  // Builds row, slot and drink three levels deep: the row gives y = 10, slot i gives x = i and the
  // drink gives z = 1, so drink i starts at world (i, 10, 1).
  TransformJobTest() {
    row.GetTransform().SetPosition({0, 10, 0});
    for (int i = 0; i < 1000; ++i) {
      engine::GameObject& slot = driver.GetScene().CreateObject("slot", &row.GetTransform());
      slot.GetTransform().SetLocalPosition({static_cast<float>(i), 0, 0});
      engine::GameObject& drink = driver.GetScene().CreateObject("drink", &slot.GetTransform());
      drink.GetTransform().SetLocalPosition({0, 0, 1});
      drinks.push_back(&drink.GetTransform());
    }
  }
};

TEST_F(TransformJobTest, EachTransformIsMovedOnceAndTheHierarchyStaysRight) {
  TransformAccessArray set(drinks);
  EXPECT_EQ(set.Length(), 1000);
  std::vector<std::atomic<int>> calls(1000);
  jobs.RunOnTransforms(set, [&calls](int index, TransformAccess& drink) {
    calls[static_cast<std::size_t>(index)].fetch_add(1);
    Vec3 p = drink.LocalPosition();
    drink.SetLocalPosition({p.x, 0.3f + 0.04f * std::sin(static_cast<float>(index)), p.z});
  });
  for (int i = 0; i < 1000; ++i) {
    EXPECT_EQ(calls[static_cast<std::size_t>(i)].load(), 1);
    // World positions must follow the local ones written by the job: drink 0 gets a local y of 0.3
    // and ends at (0, 10.3, 1).
    Vec3 world = drinks[static_cast<std::size_t>(i)]->Position();
    EXPECT_FLOAT_EQ(world.x, static_cast<float>(i));
    EXPECT_FLOAT_EQ(world.y, 10.3f + 0.04f * std::sin(static_cast<float>(i)));
    EXPECT_FLOAT_EQ(world.z, 1.0f);
  }
}

TEST_F(TransformJobTest, DestroyedTransformsAreSkippedAndDuplicatesKeptOnce) {
  TransformAccessArray set;
  set.Add(*drinks[0]);
  set.Add(*drinks[0]);
  set.Add(*drinks[1]);
  set.Add(*drinks[2]);
  EXPECT_EQ(set.Length(), 3);
  // The destroyed entry keeps its place in the set, so the drink after it is still reported as
  // index 2, not 1.
  driver.GetScene().DestroyImmediate(drinks[1]->GetGameObject());
  std::vector<int> seen;
  jobs.RunOnTransforms(set, [&seen](int index, TransformAccess&) { seen.push_back(index); });
  EXPECT_EQ(seen, (std::vector<int>{0, 2}));  // one chunk: runs on this thread, in order
}

TEST(JobSystemModule, OneThreadRunsEverythingOnTheCaller) {
  JobSystem jobs(0);
  EXPECT_EQ(jobs.WorkerCount(), 0);
  std::vector<int> order;
  jobs.ParallelFor(5, 2, [&order](int begin, int end) {
    for (int i = begin; i < end; ++i) order.push_back(i);
  });
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST(JobSystemModule, WorkersStartWithTheFirstJobThatHasWorkForThem) {
  JobSystem jobs(3);
  EXPECT_EQ(jobs.WorkerCount(), 3);
  // WorkerCount is the number configured; the threads themselves do not exist until a job is
  // split.
  EXPECT_FALSE(jobs.WorkersStarted());
  std::atomic<int> visited{0};
  auto count = [&visited](int begin, int end) { visited.fetch_add(end - begin); };
  jobs.ParallelFor(8, 8, count);  // one chunk: this thread alone
  EXPECT_FALSE(jobs.WorkersStarted());
  jobs.ParallelFor(64, 4, count);
  EXPECT_TRUE(jobs.WorkersStarted());
  jobs.ParallelFor(64, 4, count);
  EXPECT_EQ(visited.load(), 8 + 64 + 64);
}

}  // namespace

// Held to two cores (as by taskset), the default is one worker beside the caller, whatever
// the machine has.
TEST(JobSystemModule, TheDefaultWorkerCountFollowsTheCoresTheProcessMayUse) {
  cpu_set_t before;
  ASSERT_EQ(::sched_getaffinity(0, sizeof before, &before), 0);
  if (CPU_COUNT(&before) < 2) GTEST_SKIP() << "this machine lets the test use one core";
  cpu_set_t two;
  CPU_ZERO(&two);
  // Takes the first two cores out of those already allowed, since cores 0 and 1 may not be among
  // them.
  for (int cpu = 0, kept = 0; cpu < CPU_SETSIZE && kept < 2; ++cpu) {
    if (CPU_ISSET(cpu, &before)) {
      CPU_SET(cpu, &two);
      ++kept;
    }
  }
  ASSERT_EQ(::sched_setaffinity(0, sizeof two, &two), 0);
  int workers = JobSystem::DefaultWorkerCount();
  // The old mask is restored before the result is checked, so a wrong count cannot leave later
  // tests held to two cores.
  ASSERT_EQ(::sched_setaffinity(0, sizeof before, &before), 0);
  EXPECT_EQ(workers, 1);
}
