// Data speed: loading a level-sized template (parse, check, build) against parsing its
// JSON alone, and instantiating it against creating the same objects in code.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/data/asset_database.h"
#include "engine/data/data_source.h"
#include "engine/data/template.h"
#include "engine/scene/scene.h"
#include "engine/scene/type_builder.h"
#include "engine/types/json.h"
#include "support/ratio_report.h"

namespace {

constexpr int GROUPS = 50;
constexpr int PER_GROUP = 100;  // 5,000 objects, three components each

class BenchMotion : public engine::Component {
 public:
  float speed = 0.0f;
  engine::Vec3 offset;
  static void Reflect(engine::TypeBuilder<BenchMotion>& t) {
    t.Field("speed", &BenchMotion::speed).Field("offset", &BenchMotion::offset);
  }
};
class BenchLink : public engine::Component {
 public:
  int count = 0;
  engine::Ref<engine::Transform> target;
  static void Reflect(engine::TypeBuilder<BenchLink>& t) {
    t.Field("count", &BenchLink::count).Field("target", &BenchLink::target);
  }
};
class BenchTag : public engine::Component {
 public:
  bool flag = false;
  std::string label;
  static void Reflect(engine::TypeBuilder<BenchTag>& t) { t.Field("flag", &BenchTag::flag).Field("label", &BenchTag::label); }
};

}  // namespace

ENGINE_REGISTER_AS(BenchMotion, engine::Component, "BenchMotion")
ENGINE_REGISTER_AS(BenchLink, engine::Component, "BenchLink")
ENGINE_REGISTER_AS(BenchTag, engine::Component, "BenchTag")

namespace {

std::string LevelText() {
  std::string s = R"({"type": "Template", "root": {"name": "Level", "children": [)";
  for (int g = 0; g < GROUPS; ++g) {
    if (g) s += ",";
    s += R"({"name": "Group)" + std::to_string(g) + R"(", "children": [)";
    for (int i = 0; i < PER_GROUP; ++i) {
      if (i) s += ",";
      std::string name = "Item" + std::to_string(i);
      s += R"({"name": ")" + name + R"(", "position": [)" + std::to_string(i) + R"(, 0, 2.5], "components": [)";
      s += R"({"type": "BenchMotion", "speed": 1.5, "offset": [0, 0.3, 0]},)";
      s += R"({"type": "BenchLink", "count": 3, "target": "Group)" + std::to_string(g) + "/" + name + R"("},)";
      s += R"({"type": "BenchTag", "flag": true, "label": "drink"}]})";
    }
    s += "]}";
  }
  s += "]}}";
  return s;
}

const std::string& Text() {
  static const std::string text = LevelText();
  return text;
}

void BM_ParseJson(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(nlohmann::json::parse(Text()));
}
BENCHMARK(BM_ParseJson)->Unit(benchmark::kMillisecond);

void BM_LoadTemplate(benchmark::State& state) {
  engine::MemorySource source({{"levels/big.json", Text()}});
  for (auto _ : state) {
    engine::AssetDatabase db;
    db.Load(source);
    benchmark::DoNotOptimize(db.Find("levels/big"));
    state.PauseTiming();  // tearing the database down is not loading
    db.~AssetDatabase();
    new (&db) engine::AssetDatabase();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_LoadTemplate)->Unit(benchmark::kMillisecond);

// How steady: a process's instantiation time used to settle at about 1.6 or at 4 to 5 ms and
// stay there, while making the objects in code stayed at 0.9 ms. Which one went with what the
// rest of the machine did: six processes in a row took 4.0 to 4.7 ms while another benchmark
// stepped a level of 10,000 props on two other cores, and 1.6 to 1.8 ms right after it
// stopped. A copy read its template's objects, scattered over the heap since loading, as it
// wrote its own, so it waited on memory that a neighbour's work pushes out of the shared
// cache; making them in code only writes. Not the allocator or page faults: every process
// faulted the same pages (6,830, give or take 5, fast or slow), malloc_trim between copies and
// pinning glibc's trim and mmap thresholds changed nothing, hardly any context switches
// happened (36 in a run), and without address randomisation (setarch -R) processes still
// differed. Copies now read the template's image instead, a few arrays front to back; what
// is left is activating the whole new tree once it is made (docs/benchmarks.md).
void BM_InstantiateTemplate(benchmark::State& state) {
  engine::MemorySource source({{"levels/big.json", Text()}});
  engine::AssetDatabase db;
  db.Load(source);
  auto* level = db.Find<engine::Template>("levels/big");
  engine::Scene scene;
  for (auto _ : state) {
    engine::GameObject& copy = level->Instantiate(scene);
    state.PauseTiming();
    scene.DestroyImmediate(copy);
    scene.RunStarts();  // drains the queue of Starts that the copies joined
    state.ResumeTiming();
  }
}
BENCHMARK(BM_InstantiateTemplate)->Unit(benchmark::kMillisecond);

void BM_CreateInCode(benchmark::State& state) {
  // The same memory conditions as the instantiation: the loaded template is there too.
  engine::MemorySource source({{"levels/big.json", Text()}});
  engine::AssetDatabase db;
  db.Load(source);
  engine::Scene scene;
  for (auto _ : state) {
    engine::GameObject& root = scene.CreateObject("Level");
    for (int g = 0; g < GROUPS; ++g) {
      engine::GameObject& group = scene.CreateObject("Group" + std::to_string(g), &root.GetTransform());
      for (int i = 0; i < PER_GROUP; ++i) {
        engine::GameObject& item = scene.CreateObject("Item" + std::to_string(i), &group.GetTransform());
        item.GetTransform().SetLocalPosition({static_cast<float>(i), 0, 2.5f});
        auto& motion = item.AddComponent<BenchMotion>();
        motion.speed = 1.5f;
        motion.offset = {0, 0.3f, 0};
        auto& link = item.AddComponent<BenchLink>();
        link.count = 3;
        link.target = item.GetTransform();
        auto& tag = item.AddComponent<BenchTag>();
        tag.flag = true;
        tag.label = "drink";
      }
    }
    state.PauseTiming();
    scene.DestroyImmediate(root);
    scene.RunStarts();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_CreateInCode)->Unit(benchmark::kMillisecond);

}  // namespace

BENCH_FIGURE("loading a 5,000-object template vs parsing its JSON alone", "BM_LoadTemplate", "BM_ParseJson", 3.0);
BENCH_FIGURE("instantiating it vs creating the same objects in code", "BM_InstantiateTemplate", "BM_CreateInCode", 1.5);
BENCH_RATIO_MAIN();
