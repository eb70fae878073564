/*
 * Checks which types TypeInfo::IsA accepts as bases, and that registration order does not matter.
 * A small family of component classes is registered under test names and compared in a table with
 * each other and with engine types. Two more classes are registered inside a test, the derived one
 * first, to show the chain of bases being completed later. Components of the late class are then
 * looked up by their base through objects, the scene and the registry.
 */
#include "engine/types/type_info.h"

#include <gtest/gtest.h>

#include "engine/frame/frame_driver.h"
#include "engine/scene/asset.h"
#include "engine/scene/type_builder.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"

using engine::TypeInfo;
using engine::TypeOf;

namespace {

class Shape : public engine::Component {
 public:
  // Pure virtual, so a Shape can't be created; it has to register and answer IsA all the same.
  virtual float Area() const = 0;
};
class Square : public Shape {
 public:
  float Area() const override { return 1.0f; }
};
class BigSquare final : public Square {};
class Label : public engine::Component {};

// Registered only inside the test below, the leaf before its base.
class LateBase : public engine::Component {};
class LateLeaf final : public LateBase {};

}  // namespace

// The second argument is the direct base; further ancestors are reached through that base's own
// registration. TypeRegistry::Find looks types up by these names, so they must stay distinct from
// those of other types.
ENGINE_REGISTER_AS(Shape, engine::Component, "TestTypeShape")
ENGINE_REGISTER_AS(Square, Shape, "TestTypeSquare")
ENGINE_REGISTER_AS(BigSquare, Square, "TestTypeBigSquare")
ENGINE_REGISTER_AS(Label, engine::Component, "TestTypeLabel")

namespace {

struct Case {
  const char* what;
  // References, not copies: IsA is asked of the very objects that TypeOf returns.
  const TypeInfo& type;
  const TypeInfo& other;
  bool isA;
};

TEST(TypeInfoTest, AClassIsItselfAndEachOfItsBasesAndNothingElse) {
  const TypeInfo& component = TypeOf<engine::Component>();
  const Case cases[] = {
      {"itself", TypeOf<Square>(), TypeOf<Square>(), true},
      {"its base", TypeOf<Square>(), TypeOf<Shape>(), true},
      {"an abstract base two up", TypeOf<BigSquare>(), TypeOf<Shape>(), true},
      {"the root", TypeOf<BigSquare>(), TypeOf<engine::Object>(), true},
      {"a base is not its derived class", TypeOf<Shape>(), TypeOf<Square>(), false},
      {"a base is not its class two down", TypeOf<Shape>(), TypeOf<BigSquare>(), false},
      {"unrelated beside it", TypeOf<Label>(), TypeOf<Shape>(), false},
      {"unrelated below a sibling", TypeOf<BigSquare>(), TypeOf<Label>(), false},
      {"a component is no asset", TypeOf<Label>(), TypeOf<engine::Asset>(), false},
      {"an engine class under an abstract one", TypeOf<engine::Image>(), TypeOf<engine::Graphic>(), true},
      {"an engine sibling", TypeOf<engine::Canvas>(), TypeOf<engine::Graphic>(), false},
      {"an object is no component", TypeOf<engine::GameObject>(), component, false},
      {"the transform", TypeOf<engine::Transform>(), component, true},
  };
  for (const Case& c : cases) EXPECT_EQ(c.type.IsA(c.other), c.isA) << c.what;
}

// Files register in any order: a class whose base registers after it is known in full once
// the base is, and components made from then on are found by the base.
TEST(TypeInfoTest, AClassRegisteredBeforeItsBaseIsFoundByTheBaseOnceItRegisters) {
  const TypeInfo& component = TypeOf<engine::Component>();
  // A static initialiser runs once per process, so repeating the test in the same run doesn't
  // register the two classes again.
  static const bool registered = [&component] {
    engine::RegisterType<LateLeaf, LateBase>("TestTypeLateLeaf");
    EXPECT_FALSE(TypeOf<LateLeaf>().IsA(component)) << "the chain stops at the unregistered base";
    engine::RegisterType<LateBase, engine::Component>("TestTypeLateBase");
    return true;
  }();
  ASSERT_TRUE(registered);
  EXPECT_TRUE(TypeOf<LateLeaf>().IsA(TypeOf<LateBase>()));
  EXPECT_TRUE(TypeOf<LateLeaf>().IsA(component));
  EXPECT_FALSE(TypeOf<LateBase>().IsA(TypeOf<LateLeaf>()));

  engine::FrameDriver driver;
  engine::GameObject& parent = driver.GetScene().CreateObject("parent");
  engine::GameObject& child = driver.GetScene().CreateObject("child", &parent.GetTransform());
  // Created only now that both classes are registered, since the lookups by base are promised for
  // components made from then on.
  auto& leaf = child.AddComponent<LateLeaf>();
  EXPECT_EQ(child.GetComponent<LateBase>(), &leaf);
  EXPECT_EQ(parent.GetComponentInChildren<LateBase>(), &leaf);
  EXPECT_EQ(driver.GetScene().FindObjectOfType<LateBase>(), &leaf);
  // The same lookup with the type found by name at run time instead of given as a template
  // argument.
  EXPECT_EQ(child.GetComponent(*engine::TypeRegistry::Find("TestTypeLateBase")), &leaf);
  // The leaf sits on the child, and a search towards the parents must not look down.
  EXPECT_EQ(parent.GetComponentInParent<LateBase>(), nullptr);
}

}  // namespace
