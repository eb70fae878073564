// The engine's modules, put together in the one order that works: input first, physics in
// the fixed steps, animation and tweens after the routines, cameras before the renderer,
// the services last. The game and the tests that drive whole levels use it; tests of one
// facility add just the modules they need.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>

#include "engine/audio/audio_backend.h"
#include "engine/platform/analytics.h"
#include "engine/render/render_backend.h"

namespace engine {

class FrameDriver;

struct EngineSetup {
  std::filesystem::path preferencesFile;     // empty: the user's data folder
  AnalyticsSettings analytics;               // the event log lives in the user's data folder by default
  std::unique_ptr<RenderBackend> renderer;   // null: draws nothing
  std::unique_ptr<AudioBackend> audio;       // null: silent
  int jobWorkers = -1;                       // -1: one per spare core
  uint64_t seed = 1;                         // the scene's random generator
};

void AddEngineModules(FrameDriver& driver, EngineSetup setup);

}  // namespace engine
