// Feeds arbitrary bytes to the data loader as one file among a few valid ones, then saves
// what loaded and loads that again. Nothing a data file holds may crash, leak or trip a
// sanitizer.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/log.h"
#include "engine/data/asset_database.h"
#include "engine/data/data_source.h"
#include "engine/data/template.h"
#include "engine/scene/scene.h"

namespace {

const char* CHANNEL = R"({"type": "EventChannel"})";
const char* VARIABLE = R"({"type": "SharedVariable<float>", "value": 2})";
const char* PIECE = R"({"type": "Template", "root": {"name": "Piece", "children": [{"name": "Hook"}],
  "components": [{"type": "EventChannelListener", "channel": "channels/onWin",
                  "response": [{"object": "Hook", "operation": "SetActive", "argument": false}]}]}})";

void LoadAndResave(engine::MemorySource& source) {
  engine::AssetDatabase db;
  db.Load(source);
  engine::MemorySource saved;
  engine::Scene edit(engine::SceneMode::Edit);
  for (engine::Asset* asset : db.All()) {
    std::string text = db.Save(*asset);
    if (!text.empty()) saved.Set(asset->Path() + ".json", text);
    if (auto* t = dynamic_cast<engine::Template*>(asset); t && t->IsValid()) t->Instantiate(edit);
  }
  engine::AssetDatabase again;
  again.Load(saved);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    engine::Log::SetSink({});
    return true;
  }();
  (void)quiet;
  engine::MemorySource source;
  source.Set("channels/onWin.json", CHANNEL);
  source.Set("vars/speed.json", VARIABLE);
  source.Set("pieces/straight.json", PIECE);
  source.Set("fuzz/input.json", std::string(reinterpret_cast<const char*>(data), size));
  LoadAndResave(source);
  return 0;
}
