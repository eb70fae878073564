/*
 * Opens the SDL audio backend on SDL's dummy driver, which needs no sound hardware, hands it to
 * the audio system and checks that a started source is still playing and holds one mixer voice
 * after a frame.
 */
#include "engine/sdl/sdl_audio_backend.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/frame/frame_driver.h"
#include "support/audio_files.h"

namespace {

using engine::AudioClip;

TEST(SdlAudioBackend, PlaysThroughTheDummyDevice) {
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  engine::FrameDriver driver;
  // Made after the variable is set, since SDL reads it when audio starts.
  auto backend = std::make_unique<engine::SdlAudioBackend>();
  ASSERT_TRUE(backend->IsOpen());
  engine::AudioSystem& audio = driver.AddModule<engine::AudioSystem>(std::move(backend));
  auto& source = driver.GetScene().CreateObject("speaker").AddComponent<engine::AudioSource>();
  AudioClip clip;
  test::FillClip(clip, 0.1f, 10.0f, 2);
  source.clip = clip;
  source.Play();
  driver.Step(0.1f);
  EXPECT_TRUE(source.IsPlaying());
  EXPECT_EQ(audio.Mixer().VoiceCount(), 1u);
}

}  // namespace
