#include "engine/web/web_audio_backend.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <emscripten/emscripten.h>

#include <string>

#include "engine/core/log.h"

namespace engine {

namespace {

// AL_EXT_float32, which emscripten's OpenAL has: the mixer's own samples, unconverted.
constexpr ALenum FORMAT_STEREO_FLOAT32 = 0x10011;

// A context made inside a touch's first handler can still start suspended (some browsers
// count only the release as the gesture); resuming it from a later handler starts it.
EM_JS(void, ResumeCurrentAudio, (), {
  if (typeof AL != 'undefined' && AL.currentCtx && AL.currentCtx.audioCtx.state == 'suspended') {
    AL.currentCtx.audioCtx.resume();
  }
});

}  // namespace

WebAudioBackend::~WebAudioBackend() {
  if (source_ != 0) {
    alSourceStop(source_);
    alDeleteSources(1, &source_);
  }
  if (!buffers_.empty()) alDeleteBuffers(static_cast<ALsizei>(buffers_.size()), buffers_.data());
  alcMakeContextCurrent(nullptr);
  if (context_) alcDestroyContext(static_cast<ALCcontext*>(context_));
  if (device_) alcCloseDevice(static_cast<ALCdevice*>(device_));
}

void WebAudioBackend::OnGesture() {
  if (IsOpen()) {
    ResumeCurrentAudio();
  } else if (!failed_ && !Open()) {
    failed_ = true;
  }
}

bool WebAudioBackend::Open() {
  auto* device = alcOpenDevice(nullptr);
  if (!device) {
    Log::Warning("Audio: the browser has no sound; playing without sound");
    return false;
  }
  device_ = device;
  const ALCint attributes[] = {ALC_FREQUENCY, AudioData::RATE, 0};
  auto* context = alcCreateContext(device, attributes);
  if (!context || !alcMakeContextCurrent(context)) {
    Log::Warning("Audio: no sound context (OpenAL error " + std::to_string(alcGetError(device)) + ")");
    return false;
  }
  context_ = context;
  alGenSources(1, &source_);
  buffers_.resize(QUEUED_BUFFERS);
  alGenBuffers(QUEUED_BUFFERS, buffers_.data());
  if (alGetError() != AL_NO_ERROR) {
    Log::Warning("Audio: no sound source");
    source_ = 0;
    return false;
  }
  free_ = buffers_;
  samples_.resize(static_cast<std::size_t>(BUFFER_FRAMES) * AudioData::CHANNELS);
  Refill();
  return true;
}

void WebAudioBackend::Refill() {
  ALint played = 0;
  alGetSourcei(source_, AL_BUFFERS_PROCESSED, &played);
  for (ALint i = 0; i < played; ++i) {
    ALuint buffer = 0;
    alSourceUnqueueBuffers(source_, 1, &buffer);
    free_.push_back(buffer);
  }
  for (ALuint buffer : free_) {
    mixer_.Mix(samples_.data(), BUFFER_FRAMES);
    alBufferData(buffer, FORMAT_STEREO_FLOAT32, samples_.data(), static_cast<ALsizei>(samples_.size() * sizeof(float)),
                 AudioData::RATE);
    alSourceQueueBuffers(source_, 1, &buffer);
  }
  free_.clear();
  // A source that ran dry (the tab was in the background, a long frame) has stopped.
  ALint state = 0;
  alGetSourcei(source_, AL_SOURCE_STATE, &state);
  if (state != AL_PLAYING) alSourcePlay(source_);
}

void WebAudioBackend::Advance(float realDelta) {
  if (IsOpen()) {
    Refill();
  } else {
    KeepTime(realDelta);
  }
}

}  // namespace engine
