/*
 * Checks sound from the sample mixer up to the component that plays it. The mixer tests pull
 * frames by hand from voices over constant clips, so an output value is a sum that can be worked
 * out on paper. The source tests add the audio system to a frame driver, play through a component
 * in its scene, and read the result back from that system's mixer. Time moves there by steps of
 * the driver, not by a sound device.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/frame/frame_driver.h"
#include "support/audio_files.h"
#include "support/temp_folder.h"

using engine::AudioClip;
using engine::AudioData;
using engine::AudioMixer;

namespace {

TEST(AudioMixer, SumsItsVoicesAtTheirVolumesAndDropsThemAtTheirEnd) {
  AudioClip a, b;
  test::FillClip(a, 0.5f, 0.001f, 2);  // 48 frames
  test::FillClip(b, 0.25f, 0.002f, 2);
  AudioMixer mixer;
  engine::VoiceId va = mixer.Start(a.Data(), 1.0f, false);
  engine::VoiceId vb = mixer.Start(b.Data(), 0.5f, false);
  std::vector<float> out(64 * 2);
  mixer.Mix(out.data(), 64);
  // Voice a gives 0.5 × 1.0 and b gives 0.25 × 0.5, together 0.625. Frame 47 is a's last, so from
  // frame 48 b's 0.125 is left alone.
  EXPECT_FLOAT_EQ(out[0], 0.625f);
  EXPECT_FLOAT_EQ(out[47 * 2 + 1], 0.625f);
  EXPECT_FLOAT_EQ(out[48 * 2], 0.125f);
  EXPECT_FALSE(mixer.IsPlaying(va));
  EXPECT_TRUE(mixer.IsPlaying(vb));
  mixer.Mix(out.data(), 64);
  EXPECT_FALSE(mixer.IsPlaying(vb));
  EXPECT_EQ(mixer.VoiceCount(), 0u);
}

TEST(AudioMixer, LoopsWhenAskedAndClampsTheSum) {
  AudioClip loud;
  test::FillClip(loud, 0.8f, 0.001f, 2);
  AudioMixer mixer;
  engine::VoiceId v = mixer.Start(loud.Data(), 1.0f, true);
  mixer.Start(loud.Data(), 1.0f, false);
  std::vector<float> out(100 * 2);
  mixer.Mix(out.data(), 100);
  // Two voices at 0.8 add up to 1.6, which is clamped to 1. The unlooped one ends after 48 frames,
  // so frame 99 holds the looping one by itself.
  EXPECT_FLOAT_EQ(out[0], 1.0f);
  EXPECT_FLOAT_EQ(out[99 * 2], 0.8f);
  mixer.Skip(100000);
  EXPECT_TRUE(mixer.IsPlaying(v));
  EXPECT_EQ(mixer.VoiceCount(), 1u);
}

TEST(AudioClip, ReadsAWavFileIntoTheMixersFormat) {
  test::TempFolder folder;
  std::vector<int16_t> samples(6000, 16384);  // a quarter second of mono at 24 kHz, at half scale
  test::WriteWav(folder / "hit.wav", 24000, 1, samples);
  AudioClip clip;
  ASSERT_TRUE(clip.LoadFile(folder / "hit.wav"));
  EXPECT_NEAR(clip.Length(), 0.25f, 0.002f);
  const AudioData& data = *clip.Data();
  EXPECT_NEAR(data.samples[data.samples.size() / 2], 0.5f, 0.01f);

  engine::LogCapture log;
  test::TempFolder::Write(folder / "bad.wav", "not a wave file");
  EXPECT_FALSE(clip.LoadFile(folder / "bad.wav"));
  EXPECT_FALSE(clip.LoadFile(folder / "missing.wav"));
  EXPECT_EQ(log.CountContaining("bad.wav"), 1);
  EXPECT_EQ(log.CountContaining("missing.wav"), 1);
  EXPECT_TRUE(clip.IsLoaded());  // the clip keeps the sound it had
}

// Members are initialised in the order written, so the driver has to stay first: the module and
// the speaker object are made through it.
class AudioSourceTest : public ::testing::Test {
 protected:
  engine::FrameDriver driver;
  engine::AudioSystem& audio = driver.AddModule<engine::AudioSystem>();
  engine::AudioSource& source = driver.GetScene().CreateObject("speaker").AddComponent<engine::AudioSource>();
  AudioClip jingle, pop;

  AudioSourceTest() {
    test::FillClip(jingle, 0.1f, 1.0f, 2);
    test::FillClip(pop, 0.1f, 0.25f, 2);
  }
};

TEST_F(AudioSourceTest, PlayReplacesTheClipAndOneShotsLayerOverIt) {
  source.clip = jingle;
  source.Play();
  source.Play();
  EXPECT_EQ(audio.Mixer().VoiceCount(), 1u);
  source.PlayOneShot(pop);
  source.PlayOneShot(pop);
  EXPECT_EQ(audio.Mixer().VoiceCount(), 3u);
  EXPECT_TRUE(source.IsPlaying());
  source.Stop();
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_EQ(audio.Mixer().VoiceCount(), 0u);
}

TEST_F(AudioSourceTest, SoundsEndInRealTimeWhateverTheTimeScale) {
  source.PlayOneShot(pop);
  driver.Clock().SetTimeScale(0.0f);
  driver.Step(0.2f);
  EXPECT_TRUE(source.IsPlaying());
  // 0.3 seconds of steps is past the 0.25 of pop, though the stopped clock let no scaled time go
  // by.
  driver.Step(0.1f);
  EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioSourceTest, TheVolumeScalesTheClipAndTheOneShots) {
  source.clip = jingle;
  source.volume = 0.5f;
  source.Play();
  source.PlayOneShot(pop, 0.5f);
  std::vector<float> out(2);
  audio.Mixer().Mix(out.data(), 1);
  EXPECT_FLOAT_EQ(out[0], 0.1f * 0.5f + 0.1f * 0.25f);
  // Voices already playing take the new volume at the next mix. That mix overwrites the buffer:
  // adding to it would give 0.225 here instead of 0.15.
  source.SetVolume(1.0f);
  audio.Mixer().Mix(out.data(), 1);
  EXPECT_FLOAT_EQ(out[0], 0.1f + 0.1f * 0.5f);
}

TEST_F(AudioSourceTest, DisablingSilencesAndPlayOnAwakePlaysWhenEnabled) {
  source.clip = jingle;
  source.Play();
  source.SetEnabled(false);
  EXPECT_EQ(audio.Mixer().VoiceCount(), 0u);
  source.playOnAwake = true;
  source.SetEnabled(true);
  EXPECT_TRUE(source.IsPlaying());
}

}  // namespace
