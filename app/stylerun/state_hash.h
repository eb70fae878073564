// The state a replay checks every few frames: a small tuple of what a run is made of (the
// character's placement, energy and style, the level index, the game's random generator and
// the number of live objects). Kept as values rather than one hash, so that a replay that
// drifts can say which part drifted and by how much.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/quat.h"
#include "engine/core/vec3.h"
#include "engine/scene/ref.h"

namespace engine {
class AssetDatabase;
class FrameDriver;
}  // namespace engine

class Character;
namespace Verdane::LevelManager {
class LevelSaveManager;
}

namespace app {

struct GameState {
  engine::Vec3 position;      // the character's, in the world; zero without a character
  engine::Quat rotation;
  float energy = 0.0f;
  uint32_t style = 0;         // StyleHash of the character's style; 0 for none
  int32_t levelIndex = -1;    // the level being played; -1 before the save manager knows it
  uint64_t random = 0;        // the scene's random generator
  uint32_t liveObjects = 0;   // scene objects
  bool operator==(const GameState&) const = default;
};

// FNV-1a of the style's asset path: the same style has the same number in every build.
uint32_t StyleHash(std::string_view stylePath);

// Captures the state; it keeps the character and the save manager it found, so a capture is
// not a walk over the scene, and looks again when either is destroyed or deactivated (a
// level change). A recorder and a replayer that capture at the same frames find the same.
class StateProbe {
 public:
  GameState Capture(engine::FrameDriver& driver);

 private:
  engine::Ref<Character> character_;
  engine::Ref<Verdane::LevelManager::LevelSaveManager> save_;
};

// One line per part that differs, "energy: recorded 80, replayed 75"; styles are named from
// `data` where it has them. Floats compare by their bits: a replay on the same build
// computes the very same numbers, and any change at all is drift.
std::vector<std::string> StateDifferences(const GameState& recorded, const GameState& replayed,
                                          const engine::AssetDatabase& data);

}  // namespace app
