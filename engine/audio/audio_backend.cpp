/*
 * Turns elapsed real time into whole mixer frames, carrying the fraction over between calls.
 */
#include "engine/audio/audio_backend.h"

namespace engine {

void AudioBackend::KeepTime(float realDelta) {
  pendingFrames_ += static_cast<double>(realDelta) * AudioData::RATE;
  int frames = static_cast<int>(pendingFrames_);
  pendingFrames_ -= frames;
  if (frames > 0) mixer_.Skip(frames);
}

}  // namespace engine
