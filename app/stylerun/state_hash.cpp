/*
 * Captures a small snapshot of the running game and describes how two snapshots differ.
 * StateProbe::Capture fills a GameState from the character, the save manager and the scene, and
 * StateDifferences compares a recorded one with a replayed one field by field. Styles are stored
 * as hashes, so putting a name in a message means searching the asset data for a style with the
 * same hash.
 */
#include "app/stylerun/state_hash.h"

#include <bit>
#include <cstdio>

#include "engine/core/name_hash.h"
#include "engine/data/asset_database.h"
#include "engine/frame/frame_driver.h"
#include "game/levels/level_save_manager.h"
#include "game/runner/character.h"
#include "game/runner/fighting_style.h"

namespace app {

namespace {

// Stricter than ==: 0.0 and -0.0 count as different, while two NaNs with the same bits count as
// equal.
bool SameBits(float a, float b) { return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b); }

std::string Numbers(std::initializer_list<float> values) {
  std::string text = "(";
  char number[32];
  for (float v : values) {
    // Nine significant digits are enough to tell any two different floats apart, so values that
    // differ in a single bit do not print alike. The text starts as "(", so a size above 1 means a
    // number is already there and a comma is due.
    std::snprintf(number, sizeof number, "%s%.9g", text.size() > 1 ? ", " : "", static_cast<double>(v));
    text += number;
  }
  return text + ")";
}

std::string StyleName(uint32_t style, const engine::AssetDatabase& data) {
  if (style == 0) return "none";
  for (const engine::Asset* asset : data.All()) {
    // The type is tested first, so an asset of another kind whose name has the same hash is not
    // taken for the style.
    if (dynamic_cast<const FightingStyle*>(asset) && StyleHash(asset->Name()) == style) return "\"" + asset->Name() + "\"";
  }
  char unknown[40];
  std::snprintf(unknown, sizeof unknown, "a style not in this data (#%08x)", style);
  return unknown;
}

}  // namespace

uint32_t StyleHash(std::string_view stylePath) {
  // The cast keeps the low 32 bits. A name whose low bits are all zero gets 1, so a real style is
  // never mistaken for none.
  uint32_t h = static_cast<uint32_t>(engine::NameHash(stylePath));
  return h == 0 ? 1 : h;  // 0 stands for no style
}

namespace {

// The first active T in the scene, keeping the one found while it stays active.
template <class T>
T* Kept(engine::Ref<T>& kept, const engine::Scene& scene) {
  T* found = kept.Get();
  if (!found || !found->GetGameObject().ActiveInHierarchy()) {
    // When nothing active is found, null is stored, and the next capture searches again.
    found = scene.FindObjectOfType<T>();
    kept = found;
  }
  return found;
}

}  // namespace

// Whatever cannot be found keeps its default from GameState: without a character the energy is 0
// and the style 0, and without a save manager the level index is -1. Recorder and replayer
// therefore agree on absent objects too.
GameState StateProbe::Capture(engine::FrameDriver& driver) {
  engine::Scene& scene = driver.GetScene();
  GameState s;
  if (const Character* character = Kept(character_, scene)) {
    const engine::Transform& body = character->GetTransform();
    s.position = body.Position();
    s.rotation = body.Rotation();
    if (character->energy) s.energy = character->energy->GetValue();
    if (character->fightingStyle) {
      if (const FightingStyle* style = character->fightingStyle->GetValue().Get()) s.style = StyleHash(style->Name());
    }
  }
  if (const auto* save = Kept(save_, scene); save && save->currentLevel) s.levelIndex = save->currentLevel->GetValue();
  s.random = scene.Rng().State();
  s.liveObjects = static_cast<uint32_t>(scene.ObjectCount());
  return s;
}

// All the fields are compared, without stopping at the first mismatch, so one report shows
// everything that drifted. An empty result means the states match.
std::vector<std::string> StateDifferences(const GameState& recorded, const GameState& replayed,
                                          const engine::AssetDatabase& data) {
  std::vector<std::string> out;
  const engine::Vec3& a = recorded.position;
  const engine::Vec3& b = replayed.position;
  if (!SameBits(a.x, b.x) || !SameBits(a.y, b.y) || !SameBits(a.z, b.z)) {
    out.push_back("character position: recorded " + Numbers({a.x, a.y, a.z}) + ", replayed " + Numbers({b.x, b.y, b.z}));
  }
  const engine::Quat& p = recorded.rotation;
  const engine::Quat& q = replayed.rotation;
  if (!SameBits(p.x, q.x) || !SameBits(p.y, q.y) || !SameBits(p.z, q.z) || !SameBits(p.w, q.w)) {
    out.push_back("character rotation: recorded " + Numbers({p.x, p.y, p.z, p.w}) + ", replayed " +
                  Numbers({q.x, q.y, q.z, q.w}));
  }
  if (!SameBits(recorded.energy, replayed.energy)) {
    out.push_back("energy: recorded " + Numbers({recorded.energy}) + ", replayed " + Numbers({replayed.energy}));
  }
  if (recorded.style != replayed.style) {
    out.push_back("fighting style: recorded " + StyleName(recorded.style, data) + ", replayed " +
                  StyleName(replayed.style, data));
  }
  if (recorded.levelIndex != replayed.levelIndex) {
    out.push_back("level index: recorded " + std::to_string(recorded.levelIndex) + ", replayed " +
                  std::to_string(replayed.levelIndex));
  }
  if (recorded.random != replayed.random) {
    out.push_back("random generator: recorded state " + std::to_string(recorded.random) + ", replayed " +
                  std::to_string(replayed.random) + " (the game drew another number of random values)");
  }
  if (recorded.liveObjects != replayed.liveObjects) {
    out.push_back("live objects: recorded " + std::to_string(recorded.liveObjects) + ", replayed " +
                  std::to_string(replayed.liveObjects));
  }
  return out;
}

}  // namespace app
