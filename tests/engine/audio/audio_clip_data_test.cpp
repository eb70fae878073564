#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>

#include "engine/audio/audio_clip.h"
#include "engine/data/asset_database.h"
#include "engine/data/data_source.h"
#include "support/temp_folder.h"

namespace {

// A mono 16-bit WAV of `frames` samples at 22,050 Hz.
void WriteWav(const std::filesystem::path& path, int frames) {
  std::ofstream out(path, std::ios::binary);
  auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  out.write("RIFF", 4);
  u32(36 + frames * 2);
  out.write("WAVEfmt ", 8);
  u32(16);
  u16(1);
  u16(1);
  u32(22050);
  u32(44100);
  u16(2);
  u16(16);
  out.write("data", 4);
  u32(frames * 2);
  for (int i = 0; i < frames; ++i) u16(static_cast<uint16_t>(i * 64));
}

TEST(AudioClipDataTest, AClipDecodesItsFileFromTheDataFolderAndAMissingOneIsReported) {
  test::TempFolder dir;
  std::filesystem::create_directories(dir / "sounds");
  WriteWav(dir / "sounds/drink.wav", 2205);
  std::ofstream(dir / "sounds/drink.json") << R"({"type": "AudioClip", "file": "sounds/drink.wav"})";
  std::ofstream(dir / "sounds/hit.json") << R"({"type": "AudioClip", "file": "sounds/hit.wav"})";
  engine::DirectorySource source(dir.Path().string());
  engine::AssetDatabase db;
  db.Load(source);
  auto* drink = db.Find<engine::AudioClip>("sounds/drink");
  ASSERT_NE(drink, nullptr);
  EXPECT_TRUE(drink->IsLoaded());
  EXPECT_NEAR(drink->Length(), 0.1f, 0.001f);
  ASSERT_EQ(db.Errors().size(), 1u);
  EXPECT_EQ(db.Errors()[0].Format(), "sounds/hit.json: /: no sound file \"sounds/hit.wav\" in the data folder");
}

}  // namespace
