#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/sdl_audio_backend.h"
#include "engine/core/log.h"
#include "engine/frame/frame_driver.h"
#include "support/temp_folder.h"

using engine::AudioClip;
using engine::AudioData;
using engine::AudioMixer;

namespace {

// A clip of constant stereo samples at the mixer's rate, `seconds` long.
void Fill(AudioClip& clip, float value, float seconds) {
  clip.SetSamples(std::vector<float>(static_cast<std::size_t>(seconds * AudioData::RATE) * 2, value), 2,
                  AudioData::RATE);
}

void WriteWav(const std::filesystem::path& file, int rate, int channels, const std::vector<int16_t>& samples) {
  std::ofstream out(file, std::ios::binary);
  auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  uint32_t bytes = static_cast<uint32_t>(samples.size() * 2);
  out << "RIFF";
  u32(36 + bytes);
  out << "WAVEfmt ";
  u32(16);
  u16(1);
  u16(static_cast<uint16_t>(channels));
  u32(static_cast<uint32_t>(rate));
  u32(static_cast<uint32_t>(rate * channels * 2));
  u16(static_cast<uint16_t>(channels * 2));
  u16(16);
  out << "data";
  u32(bytes);
  out.write(reinterpret_cast<const char*>(samples.data()), bytes);
}

TEST(AudioMixer, SumsItsVoicesAtTheirVolumesAndDropsThemAtTheirEnd) {
  AudioClip a, b;
  Fill(a, 0.5f, 0.001f);  // 48 frames
  Fill(b, 0.25f, 0.002f);
  AudioMixer mixer;
  engine::VoiceId va = mixer.Start(a.Data(), 1.0f, false);
  engine::VoiceId vb = mixer.Start(b.Data(), 0.5f, false);
  std::vector<float> out(64 * 2);
  mixer.Mix(out.data(), 64);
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
  Fill(loud, 0.8f, 0.001f);
  AudioMixer mixer;
  engine::VoiceId v = mixer.Start(loud.Data(), 1.0f, true);
  mixer.Start(loud.Data(), 1.0f, false);
  std::vector<float> out(100 * 2);
  mixer.Mix(out.data(), 100);
  EXPECT_FLOAT_EQ(out[0], 1.0f);
  EXPECT_FLOAT_EQ(out[99 * 2], 0.8f);
  mixer.Skip(100000);
  EXPECT_TRUE(mixer.IsPlaying(v));
  EXPECT_EQ(mixer.VoiceCount(), 1u);
}

TEST(AudioClip, ReadsAWavFileIntoTheMixersFormat) {
  test::TempFolder folder;
  std::vector<int16_t> samples(6000, 16384);  // a quarter second of mono at 24 kHz, at half scale
  WriteWav(folder / "hit.wav", 24000, 1, samples);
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

class AudioSourceTest : public ::testing::Test {
 protected:
  engine::FrameDriver driver;
  engine::AudioSystem& audio = driver.AddModule<engine::AudioSystem>();
  engine::AudioSource& source = driver.GetScene().CreateObject("speaker").AddComponent<engine::AudioSource>();
  AudioClip jingle, pop;

  AudioSourceTest() {
    Fill(jingle, 0.1f, 1.0f);
    Fill(pop, 0.1f, 0.25f);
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

TEST(SdlAudioBackend, PlaysThroughTheDummyDevice) {
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  engine::FrameDriver driver;
  auto backend = std::make_unique<engine::SdlAudioBackend>();
  ASSERT_TRUE(backend->IsOpen());
  engine::AudioSystem& audio = driver.AddModule<engine::AudioSystem>(std::move(backend));
  auto& source = driver.GetScene().CreateObject("speaker").AddComponent<engine::AudioSource>();
  AudioClip clip;
  Fill(clip, 0.1f, 10.0f);
  source.clip = clip;
  source.Play();
  driver.Step(0.1f);
  EXPECT_TRUE(source.IsPlaying());
  EXPECT_EQ(audio.Mixer().VoiceCount(), 1u);
}

}  // namespace
