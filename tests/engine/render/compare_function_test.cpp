/*
 * Loads CompareFunction values from their JSON names through the engine's value type, checks the
 * numbers behind them, and saves them back to the same names.
 */
#include "engine/render/compare_function.h"

#include <gtest/gtest.h>

#include "engine/types/json.h"
#include "engine/types/value_types.h"
#include "support/test_load_context.h"

namespace {

using engine::CompareFunction;

TEST(CompareFunctionTest, DataNamesItsValuesWhichKeepTheGraphicsApiNumbers) {
  const engine::ValueType& type = engine::ValueTypeOf<CompareFunction>();
  struct Case {
    const char* name;
    int number;
  } cases[] = {{"Disabled", 0}, {"Never", 1}, {"LessEqual", 4}, {"Always", 8}};
  for (const Case& c : cases) {
    // A fresh context for each name, so an error from one cannot fail the next.
    test::TestLoadContext ctx;
    CompareFunction value = CompareFunction::Never;
    type.Load(engine::Json(c.name), &value, ctx);
    EXPECT_TRUE(ctx.errors.empty()) << c.name;
    EXPECT_EQ(static_cast<int>(value), c.number) << c.name;
    test::TestSaveContext save;
    EXPECT_EQ(engine::SaveValue(type, &value, save), engine::Json(c.name));
  }
}

}  // namespace
