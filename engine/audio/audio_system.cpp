/*
 * Moves the backend on by the clock's unscaled time; Attach must run before EndFrame, which reads
 * the clock.
 */
#include "engine/audio/audio_system.h"

#include "engine/scene/scene.h"

namespace engine {

AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend) : backend_(std::move(backend)) {}

void AudioSystem::Attach(Scene& scene) { clock_ = &scene.Clock(); }

void AudioSystem::EndFrame() { backend_->Advance(clock_->UnscaledDeltaTime()); }

}  // namespace engine
