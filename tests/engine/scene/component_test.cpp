#include "engine/scene/component.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/frame/frame_driver.h"
#include "engine/scene/game_object.h"

namespace {

// Of a size no other component here has, so its pool holds only these.
class Payload : public engine::Component {
 public:
  unsigned char bytes[1496] = {};
};

// Larger than the pools' largest size: from the heap.
class Oversized : public engine::Component {
 public:
  unsigned char bytes[4096] = {};
};

uintptr_t Address(const void* p) { return reinterpret_cast<uintptr_t>(p); }

TEST(ComponentTest, ComponentsOfOneSizeMadeInTurnLieSideBySideAndAGoneOnesPlaceIsTakenFirst) {
  engine::FrameDriver driver;
  engine::Scene& scene = driver.GetScene();
  std::vector<Payload*> made;
  for (int i = 0; i < 4; ++i) made.push_back(&scene.CreateObject("holder").AddComponent<Payload>());
  const uintptr_t stride = Address(made[1]) - Address(made[0]);
  EXPECT_GE(stride, sizeof(Payload));
  EXPECT_LT(stride, sizeof(Payload) + 32);
  for (std::size_t i = 0; i < made.size(); ++i) EXPECT_EQ(Address(made[i]), Address(made[0]) + i * stride);
  // Through the scene, so its bookkeeping of the component goes too.
  const uintptr_t second = Address(made[1]);
  scene.DestroyImmediate(*made[2]);
  scene.DestroyImmediate(*made[1]);
  EXPECT_EQ(Address(&scene.CreateObject("holder").AddComponent<Payload>()), second);
  Oversized& big = scene.CreateObject("big").AddComponent<Oversized>();
  big.bytes[4095] = 1;
  scene.DestroyImmediate(big);
}

}  // namespace
