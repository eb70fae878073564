/*
 * Checks two small engine facilities: the garbage collector keeps the mode it is given and counts
 * a collection request that finds nothing, and IsDebugBuild agrees with NDEBUG.
 */
#include <gtest/gtest.h>

#include "engine/platform/build_info.h"
#include "engine/platform/garbage_collector.h"

namespace {

TEST(GarbageCollector, KeepsTheModeAndHasNothingToCollect) {
  engine::GarbageCollector gc;
  EXPECT_EQ(gc.Mode(), engine::GCMode::Enabled);
  gc.SetMode(engine::GCMode::Manual);
  EXPECT_EQ(gc.Mode(), engine::GCMode::Manual);
  EXPECT_FALSE(gc.CollectIncremental(0));
  EXPECT_EQ(gc.RequestCount(), 1);
}

TEST(BuildInfo, TellsADebugBuildByItsAssertions) {
#ifdef NDEBUG
  EXPECT_FALSE(engine::IsDebugBuild());
#else
  EXPECT_TRUE(engine::IsDebugBuild());
#endif
}

}  // namespace
