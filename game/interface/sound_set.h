// SoundSet: one sound effect as designers name it: interchangeable clips of which one is
// picked at random each time, a volume, and whether it layers over what a source plays
// (one-shot) or replaces it. Channels and lists of sound sets are shared-state kinds too.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/scene/asset.h"
#include "engine/scene/ref.h"

namespace engine {
class Random;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace Verdane::Managers {

class SoundSet : public engine::Asset {
 public:
  std::string tag;  // a designer label; nothing reads it
  std::vector<engine::Ref<engine::AudioClip>> soundsElements;
  bool isOnePlayShoot = false;
  float volume = 1.0f;

  // One of the clips, uniformly, drawn from `random` (the scene's generator); empty when
  // the set has none.
  engine::Ref<engine::AudioClip> GetSound(engine::Random& random) const;

  static void Reflect(engine::TypeBuilder<SoundSet>& type);
};

}  // namespace Verdane::Managers
