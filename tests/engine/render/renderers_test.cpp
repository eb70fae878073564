/*
 * Checks what materials hold and which bounds each kind of renderer reports. The fixture gives
 * every test that uses it a fresh scene with one object; a test adds a renderer to it, changes
 * fields or the transform, and reads the bounds back. Expected bounds are written as a centre
 * followed by half sizes.
 */
#include <gtest/gtest.h>

#include "engine/frame/frame_driver.h"
#include "engine/render/line_renderer.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_renderer.h"
#include "support/expect_near.h"

using engine::Vec3;

namespace {

class RenderersTest : public ::testing::Test {
 protected:
  engine::FrameDriver driver;
  // Declared after the driver because it is created in the driver's scene, and members are
  // initialised in order of declaration.
  engine::GameObject& object = driver.GetScene().CreateObject("object");
};

TEST(Material, PropertiesReadZeroUntilSetAndCopiesAreIndependent) {
  engine::Material m;
  m.SetName("fade");
  EXPECT_FALSE(m.HasProperty("_Progress"));
  EXPECT_FLOAT_EQ(m.GetFloat("_Progress"), 0.0f);
  m.SetFloat("_Progress", 0.5f);
  m.SetInt("_ZTest", 8);
  EXPECT_TRUE(m.HasProperty("_Progress"));
  EXPECT_TRUE(m.HasProperty("_ZTest"));
  EXPECT_EQ(m.GetInt("_ZTest"), 8);
  auto copy = m.Copy();
  EXPECT_EQ(copy->Name(), "fade (Instance)");
  // Changed only after the copy is made, so a store shared by the two would show up as 1.0 in the
  // original.
  copy->SetFloat("_Progress", 1.0f);
  EXPECT_FLOAT_EQ(m.GetFloat("_Progress"), 0.5f);
  EXPECT_FLOAT_EQ(copy->GetFloat("_Progress"), 1.0f);
  EXPECT_EQ(copy->GetInt("_ZTest"), 8);
}

TEST_F(RenderersTest, ARendererChangesItsOwnInstanceAndLeavesTheSharedMaterialAlone) {
  engine::Material shared;
  shared.color = {1, 0, 0, 1};
  auto& a = object.AddComponent<engine::MeshRenderer>();
  auto& b = driver.GetScene().CreateObject("b").AddComponent<engine::MeshRenderer>();
  a.material = shared;
  b.material = shared;
  // Until a renderer asks for its own instance, it draws the shared material itself, not a copy:
  // the addresses match.
  EXPECT_EQ(a.DrawnMaterial(), &shared);
  // The first GetMaterial call gives this renderer an instance of its own, which DrawnMaterial
  // returns from then on; b keeps drawing the shared one.
  a.GetMaterial().SetColor({0, 1, 0, 0.5f});
  EXPECT_EQ(shared.color, (engine::Rgba{1, 0, 0, 1}));
  EXPECT_NE(a.DrawnMaterial(), &shared);
  EXPECT_EQ(a.DrawnMaterial()->color, (engine::Rgba{0, 1, 0, 0.5f}));
  EXPECT_EQ(b.DrawnMaterial(), &shared);
  // Later calls must return the same instance, or earlier changes would be lost.
  EXPECT_EQ(&a.GetMaterial(), &a.GetMaterial());
  auto& plain = driver.GetScene().CreateObject("c").AddComponent<engine::MeshRenderer>();
  EXPECT_EQ(plain.DrawnMaterial(), nullptr);
  // GetMaterial works without an assigned material too: it creates one, which is then drawn.
  plain.GetMaterial().SetFloat("_Glow", 2.0f);
  EXPECT_FLOAT_EQ(plain.DrawnMaterial()->GetFloat("_Glow"), 2.0f);
}

TEST_F(RenderersTest, MeshBoundsFollowTheShapeAndTheTransform) {
  auto& mesh = object.AddComponent<engine::MeshRenderer>();
  object.GetTransform().SetPosition({1, 2, 3});
  object.GetTransform().SetLocalScale({2, 1, 1});
  // A unit box has half sizes of 0.5, and the scale of 2 along x makes that one 1.
  test::ExpectBounds(mesh.WorldBounds(), {1, 2, 3}, {1, 0.5f, 0.5f}, 1e-5f);
  object.GetTransform().SetEulerAngles({0, 90, 0});
  // A quarter turn about y lays the long side along z, so the x and z half sizes swap.
  test::ExpectBounds(mesh.WorldBounds(), {1, 2, 3}, {0.5f, 0.5f, 1}, 1e-5f);
  mesh.mesh = engine::MeshKind::Capsule;
  object.GetTransform().SetLocalScale({1, 1, 1});
  // The turn about y is still in force but does not show, as the capsule is equally wide in x and
  // z.
  test::ExpectBounds(mesh.WorldBounds(), {1, 2, 3}, {0.5f, 1, 0.5f}, 1e-5f);
}

TEST_F(RenderersTest, SpriteBoundsAreItsSizeInUnitsAroundThePivot) {
  engine::Sprite sprite;
  sprite.size = {200, 100};
  sprite.pivot = {0, 0};
  auto& r = object.AddComponent<engine::SpriteRenderer>();
  // Without a sprite the bounds are a point at the origin.
  test::ExpectBounds(r.LocalBounds(), {}, {}, 1e-5f);
  r.sprite = sprite;
  // 200 by 100 becomes 2 by 1 units, and a pivot at the lower left corner puts the centre at (1,
  // 0.5).
  test::ExpectBounds(r.LocalBounds(), {1, 0.5f, 0}, {1, 0.5f, 0}, 1e-5f);
}

TEST_F(RenderersTest, TextBoundsAreItsLineAroundTheObjectsPosition) {
  auto& text = object.AddComponent<engine::TextRenderer>();
  text.text = "x12";
  text.fontSize = 2.0f;
  // Width is estimated as characters times font size times the average advance, then halved; the
  // half height is half the font size, 1.
  test::ExpectBounds(text.LocalBounds(), {}, {3 * 2.0f * engine::TextRenderer::AVERAGE_ADVANCE / 2, 1.0f, 0}, 1e-5f);
}

TEST_F(RenderersTest, LinePointsAreWorldPointsUnlessTheLineIsInItsObjectsSpace) {
  auto& line = object.AddComponent<engine::LineRenderer>();
  // Zero width leaves the bounds to the points alone.
  line.startWidth = line.endWidth = 0.0f;
  line.SetPositionCount(3);
  // The count of 3 limits what is taken: the fourth point is ignored and would otherwise stretch
  // the bounds to 9.
  line.SetPositions({{0, 0, 0}, {0, 2, 4}, {0, 0, 8}, {9, 9, 9}});
  EXPECT_EQ(line.PositionCount(), 3);
  EXPECT_EQ(line.GetPosition(2), (Vec3{0, 0, 8}));
  object.GetTransform().SetPosition({10, 0, 0});
  // Moving the object changes nothing while the points are world points; in the object's space,
  // below, the same points shift by 10 in x.
  test::ExpectBounds(line.WorldBounds(), {0, 1, 4}, {0, 1, 4}, 1e-5f);
  line.useWorldSpace = false;
  test::ExpectBounds(line.WorldBounds(), {10, 1, 4}, {0, 1, 4}, 1e-5f);
}

}  // namespace
