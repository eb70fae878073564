// WebAudioBackend: plays the mixer through the browser's sound, on emscripten's OpenAL (its
// Web Audio underneath). The page has no audio thread: each frame the backend mixes as many
// buffers as the browser has played since the last one and queues them, so a few buffers'
// worth of sound is always waiting. A browser starts a page's sound only in the handler of a
// touch or a click: until the first one the backend keeps time like the null one, and
// OnGesture, called from that handler, opens the device (and wakes the browser's sound again
// where it started suspended). A device that cannot be opened is reported once.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/audio/audio_backend.h"

namespace engine {

class WebAudioBackend final : public AudioBackend {
 public:
  // 1024 frames at 48 kHz are 21 ms; four queued keep about 85 ms ahead, more than a frame
  // that comes late by a few frames of the display.
  static constexpr int BUFFER_FRAMES = 1024;
  static constexpr int QUEUED_BUFFERS = 4;

  WebAudioBackend() = default;
  ~WebAudioBackend() override;
  WebAudioBackend(const WebAudioBackend&) = delete;
  WebAudioBackend& operator=(const WebAudioBackend&) = delete;

  // From a touch or mouse handler: opens the device the first time, resumes it after.
  void OnGesture();
  bool IsOpen() const { return source_ != 0; }
  void Advance(float realDelta) override;

 private:
  bool Open();
  // Mixes into every buffer the browser has played and queues them again.
  void Refill();

  void* device_ = nullptr;
  void* context_ = nullptr;
  uint32_t source_ = 0;
  std::vector<uint32_t> buffers_;
  std::vector<uint32_t> free_;
  std::vector<float> samples_;
  bool failed_ = false;
};

}  // namespace engine
