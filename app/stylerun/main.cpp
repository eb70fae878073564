// stylerun: for now a short headless demonstration of the engine core, printing what it
// does frame by frame. The playable game replaces it.
#include <cstdio>

#include "engine/frame/frame_driver.h"
#include "engine/routine/routine.h"
#include "engine/scene/transform.h"

namespace {

class DemoRunner : public engine::Component {
 public:
  float speed = 4.0f;
  void Start() override { StartRoutine(Announce()); }
  void Update() override {
    engine::Transform& t = GetTransform();
    t.SetPosition(t.Position() + t.Forward() * speed * Time().DeltaTime());
  }

 private:
  engine::Routine Announce() {
    std::printf("routine: started at t=%.2f\n", Time().TimeSinceStart());
    co_await engine::Seconds(0.5f);
    std::printf("routine: 0.5 s of game time later, t=%.2f, z=%.2f\n", Time().TimeSinceStart(),
                GetTransform().Position().z);
    GetGameObject().GetTransform().SetLocalEulerAngles({0, 90, 0});
    std::printf("routine: turned right\n");
  }
};

}  // namespace

int main() {
  engine::FrameDriver driver;
  auto& runner = driver.GetScene().CreateObject("Runner").AddComponent<DemoRunner>();
  for (int frame = 1; frame <= 8; ++frame) {
    driver.Step(0.125f);
    engine::Vec3 p = runner.GetTransform().Position();
    std::printf("frame %d: t=%.3f position=(%.2f, %.2f, %.2f)\n", frame, driver.Clock().TimeSinceStart(), p.x, p.y, p.z);
  }
  return 0;
}
