#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/data/asset_database.h"
#include "engine/data/data_source.h"
#include "support/audio_files.h"
#include "support/temp_folder.h"

namespace {

TEST(AudioClipDataTest, AClipDecodesItsFileFromTheDataFolderAndAMissingOneIsReported) {
  test::TempFolder dir;
  std::filesystem::create_directories(dir / "sounds");
  std::vector<int16_t> ramp(2205);  // a tenth of a second of mono at 22,050 Hz
  for (std::size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<int16_t>(i * 64);
  test::WriteWav(dir / "sounds/drink.wav", 22050, 1, ramp);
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

TEST(AudioClipDataTest, TheShippedSoundsKeepTheirLengths) {
  // The engine tests have no define for the project's data folder: it is found from this file.
  const std::filesystem::path sounds = std::filesystem::path(__FILE__).parent_path() / "../../../data/sounds";
  // Measured when SDL's converter decoded the clips. Both are 16-bit mono at 22,050 Hz, of
  // 3969 frames (8640 at 48 kHz, exactly) and 661 (1438.9, the part frame dropped).
  struct Case {
    const char* file;
    int frames;
  };
  for (const Case& c : {Case{"hit.wav", 8640}, Case{"click.wav", 1438}}) {
    engine::AudioClip clip;
    ASSERT_TRUE(clip.LoadFile(sounds / c.file)) << c.file;
    EXPECT_EQ(clip.Data()->Frames(), c.frames) << c.file;
  }
}

}  // namespace
