// WAV files made byte by byte: each sample format read to known floats, the chunks around the
// ones that matter skipped, and each way a file can be wrong refused by name, never read past.
#include "engine/audio/wav_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "support/audio_files.h"
#include "support/temp_folder.h"

using engine::WavSound;
using test::Bytes;
using test::RiffWave;
using test::WavChunk;
using test::WavExtensibleFormat;
using test::WavFormat;

namespace {

// `values` each as `size` little-endian bytes.
Bytes Samples(std::initializer_list<uint64_t> values, int size) {
  Bytes out;
  // The size must match the format's sample width. Negative samples are written as their two's
  // complement bits, so 0xFFFFFF in three bytes is a 24-bit -1.
  for (uint64_t v : values) test::PutLittleEndian(out, v, size);
  return out;
}

// Widened to 64 bits so that float samples can go through the same list as integer ones. The bits
// are copied, not converted, which is what lets a NaN or an infinity into a file.
uint64_t FloatBits(float v) { return std::bit_cast<uint32_t>(v); }

// The body is passed separately from its chunk header, so a test can damage a format's bytes first
// and still get a chunk whose size is right.
Bytes Fmt(const Bytes& body) { return WavChunk("fmt ", body); }
Bytes Data(const Bytes& body) { return WavChunk("data", body); }

TEST(WavFileTest, EachSampleFormatReadsToKnownFloats) {
  struct Case {
    const char* name;
    Bytes file;
    int rate;
    int channels;
    std::vector<float> samples;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  // Integer samples are divided by half their range, so the lowest value is exactly -1 and the
  // highest falls just short of 1. 8-bit samples are unsigned around 128: 64 gives (64 - 128) /
  // 128 = -0.5, and 255 gives 127 / 128 = 0.9921875. The 32-bit value 1 << 24 is 2^24 / 2^31 =
  // 1/128. With 24 valid bits in 32, the value sits in the upper bits, so dividing by the
  // container's range still holds: 0x7FFFFF00 gives 8388607 / 8388608.
  for (const Case& c : {
           Case{"8-bit unsigned",
                RiffWave({Fmt(WavFormat(1, 1, 22050, 8)), Data(Samples({0, 64, 128, 255}, 1))}),
                22050,
                1,
                {-1.0f, -0.5f, 0.0f, 0.9921875f}},
           Case{"16-bit stereo",
                RiffWave({Fmt(WavFormat(1, 2, 22050, 16)), Data(Samples({0x8000, 0x4000, 0, 0x7FFF}, 2))}),
                22050,
                2,
                {-1.0f, 0.5f, 0.0f, 32767.0f / 32768.0f}},
           Case{"24-bit",
                RiffWave({Fmt(WavFormat(1, 1, 44100, 24)), Data(Samples({0x800000, 0x400000, 0xFFFFFF, 1}, 3))}),
                44100,
                1,
                {-1.0f, 0.5f, -1.0f / 8388608.0f, 1.0f / 8388608.0f}},
           Case{"32-bit",
                RiffWave({Fmt(WavFormat(1, 1, 44100, 32)), Data(Samples({0x80000000, 0xC0000000, 1 << 24}, 4))}),
                44100,
                1,
                {-1.0f, -0.5f, 1.0f / 128.0f}},
           // A NaN or infinity would reach the device past the mixer's clamp: it is silence.
           Case{"float, three channels",
                RiffWave({Fmt(WavFormat(3, 3, 48000, 32)),
                          Data(Samples({FloatBits(0.25f), FloatBits(-0.75f), FloatBits(1.5f), FloatBits(nan),
                                        FloatBits(-inf), FloatBits(-0.125f)},
                                       4))}),
                48000,
                3,
                {0.25f, -0.75f, 1.5f, 0.0f, 0.0f, -0.125f}},
           Case{"extensible 16-bit",
                RiffWave({Fmt(WavExtensibleFormat(1, 2, 48000, 16, 16)), Data(Samples({0xC000, 0x2000}, 2))}),
                48000,
                2,
                {-0.5f, 0.25f}},
           Case{"extensible 24 valid bits of 32",
                RiffWave({Fmt(WavExtensibleFormat(1, 1, 48000, 32, 24)), Data(Samples({0xC0000000, 0x7FFFFF00}, 4))}),
                48000,
                1,
                {-0.5f, 8388607.0f / 8388608.0f}},
           Case{"extensible float",
                RiffWave({Fmt(WavExtensibleFormat(3, 1, 48000, 32, 32)), Data(Samples({FloatBits(-0.0625f)}, 4))}),
                48000,
                1,
                {-0.0625f}},
           // Chunks of odd size before and between, each with its pad byte; an odd data chunk.
           Case{"unknown chunks around",
                RiffWave({WavChunk("LIST", {1, 2, 3}), Fmt(WavFormat(1, 1, 8000, 8)), WavChunk("fact", {9}),
                          Data(Samples({255, 0, 128}, 1)), WavChunk("id3 ", {1})}),
                8000,
                1,
                {0.9921875f, -1.0f, 0.0f}},
           Case{"the data chunk first",
                RiffWave({Data(Samples({0x4000}, 2)), WavChunk("junk", {}), Fmt(WavFormat(1, 1, 8000, 16))}),
                8000,
                1,
                {0.5f}},
           Case{"no frames", RiffWave({Fmt(WavFormat(1, 1, 11025, 16)), Data({})}), 11025, 1, {}},
           // Six bytes of 16-bit stereo: a frame and half of one.
           Case{"a partial frame at the end",
                RiffWave({Fmt(WavFormat(1, 2, 8000, 16)), Data(Samples({0x4000, 0x2000, 0x01}, 2))}),
                8000,
                2,
                {0.5f, 0.25f}},
       }) {
    // A new sound for each case, so samples left by the case before can't pass for this one's.
    WavSound sound;
    std::string error;
    ASSERT_TRUE(engine::DecodeWav(c.file, sound, &error)) << c.name << ": " << error;
    EXPECT_EQ(sound.rate, c.rate) << c.name;
    EXPECT_EQ(sound.channels, c.channels) << c.name;
    // Pointwise also fails when the lengths differ, which is how the partial frame is seen to be
    // dropped and the empty data chunk to give no samples.
    EXPECT_THAT(sound.samples, ::testing::Pointwise(::testing::FloatEq(), c.samples)) << c.name;
  }
}

TEST(WavFileTest, AFileThatIsWrongIsRefusedWithWhatIsWrong) {
  const Bytes fmt16 = Fmt(WavFormat(1, 1, 22050, 16));
  const Bytes data = Data(Samples({1, 2, 3, 4}, 2));
  Bytes truncated = RiffWave({fmt16, data});
  // The data body is eight bytes, an even size with no pad byte after it, so the byte cut off is a
  // sample's and the chunk's stated size is one too many.
  truncated.resize(truncated.size() - 1);
  Bytes unknownSubformat = WavExtensibleFormat(1, 1, 22050, 16, 16);
  // The last byte belongs to the tail of the subformat's identifier, not to the format tag at its
  // start. The tag still reads as PCM, so the refusal depends on the whole identifier being
  // compared.
  unknownSubformat.back() ^= 1;
  Bytes badBlockAlign = WavFormat(1, 2, 22050, 16);
  // Offset 12 of a fmt body is the low byte of the block align. Two channels of two bytes need 4,
  // and 3 fits no whole sample count.
  badBlockAlign[12] = 3;
  // A chunk header with no body of its own: whatever follows it in the file, if anything, is all
  // there is to meet the size it claims.
  auto header = [](const char* id, uint32_t size) {
    Bytes out(id, id + 4);
    test::PutLittleEndian(out, size, 4);
    return out;
  };
  // The error is the whole expected message, compared for equality, so a change of wording in the
  // decoder has to be made here as well.
  struct Case {
    const char* name;
    Bytes file;
    const char* error;
  };
  // Each file is wrong in one respect where it can be, so that the message shows which check
  // refused it. The 4-bit ADPCM case is refused for its format tag and not for its bit depth, so
  // the tag has to be judged first. In the case of 65,535 channels, 131,070 bytes a frame wrap to
  // 65,534 in 16 bits; the product has to be worked out in a wider type for the mismatch to show.
  for (const Case& c : {
           Case{"empty", {}, "not a RIFF/WAVE file"},
           Case{"text", Bytes{'n', 'o', 't', ' ', 'a', ' ', 'w', 'a', 'v', 'e', ' ', 'f', 'i', 'l', 'e'},
                "not a RIFF/WAVE file"},
           Case{"another RIFF form", WavChunk("RIFF", {'A', 'V', 'I', ' '}), "not a RIFF/WAVE file"},
           Case{"no fmt", RiffWave({data}), "no fmt chunk"},
           Case{"no data", RiffWave({fmt16, WavChunk("LIST", {1, 2})}), "no data chunk"},
           Case{"truncated data", truncated, "data chunk runs past the end of the file"},
           Case{"absurd data size", RiffWave({fmt16, header("data", 0xFFFFFFFF)}),
                "data chunk runs past the end of the file"},
           Case{"absurd fmt size", RiffWave({header("fmt ", 0xFFFFFFF0), data}),
                "fmt chunk runs past the end of the file"},
           // Everything after a chunk that runs past the end is inside it.
           Case{"absurd other size", RiffWave({fmt16, header("LIST", 0x7FFFFFFF), data}), "no data chunk"},
           Case{"short fmt", RiffWave({Fmt(Bytes(14, 1)), data}), "fmt chunk too short"},
           Case{"short extensible", RiffWave({Fmt(WavFormat(0xFFFE, 1, 22050, 16)), data}),
                "fmt chunk too short for the extensible format"},
           Case{"unknown subformat", RiffWave({Fmt(unknownSubformat), data}),
                "unsupported sample format: an extensible subformat other than PCM or float"},
           Case{"12-bit", RiffWave({Fmt(WavFormat(1, 1, 22050, 12)), data}), "unsupported sample format: 12-bit"},
           Case{"extensible 12-bit", RiffWave({Fmt(WavExtensibleFormat(1, 1, 22050, 12, 12)), data}),
                "unsupported sample format: 12-bit"},
           Case{"64-bit float", RiffWave({Fmt(WavFormat(3, 1, 22050, 64)), data}),
                "unsupported sample format: 64-bit float"},
           Case{"ADPCM", RiffWave({Fmt(WavFormat(2, 1, 22050, 4)), data}),
                "unsupported sample format: format tag 0x0002"},
           Case{"zero channels", RiffWave({Fmt(WavFormat(1, 0, 22050, 16)), data}), "zero channels"},
           Case{"zero rate", RiffWave({Fmt(WavFormat(1, 1, 0, 16)), data}), "unsupported sample rate: 0 Hz"},
           Case{"absurd rate", RiffWave({Fmt(WavFormat(1, 1, 0xFFFFFFFF, 16)), data}),
                "unsupported sample rate: 4294967295 Hz"},
           // 65,535 channels of two bytes do not fit a block align's 16 bits.
           Case{"absurd channels", RiffWave({Fmt(WavFormat(1, 0xFFFF, 22050, 16)), data}),
                "block align 65534 does not match 65535 channels of 16-bit samples"},
           Case{"block align", RiffWave({Fmt(badBlockAlign), data}),
                "block align 3 does not match 2 channels of 16-bit samples"},
       }) {
    // Filled with values that none of the files would give, so that a decoder which writes its
    // output before its last check is caught.
    WavSound sound{7, 3, {0.5f}};
    std::string error;
    EXPECT_FALSE(engine::DecodeWav(c.file, sound, &error)) << c.name;
    EXPECT_EQ(error, c.error) << c.name;
    EXPECT_EQ(sound.rate, 7) << c.name << ": a refused file leaves the sound as it was";
    EXPECT_EQ(sound.samples.size(), 1u) << c.name;
  }
}

TEST(WavFileTest, EveryCutOfAFileIsRefusedWithoutReadingPastIt) {
  // The odd-sized LIST chunk puts a pad byte among the cuts. The data is 18 bytes, an even size,
  // so the file ends on a sample byte and even the longest cut loses part of the data.
  const Bytes file = RiffWave({WavChunk("LIST", {1, 2, 3}), Fmt(WavExtensibleFormat(1, 2, 44100, 24, 24)),
                               Data(Samples({1, 2, 3, 4, 5, 6}, 3))});
  WavSound sound;
  // The whole file has to decode first, or the refusals below would prove nothing. This call also
  // shows that the reason is optional: a null pointer is accepted.
  ASSERT_TRUE(engine::DecodeWav(file, sound, nullptr));
  for (std::size_t length = 0; length < file.size(); ++length) {
    // A copy of exactly the cut's length, so that a read past it is one the address sanitizer sees.
    const Bytes cut(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(length));
    // Made anew for each length, so the check that it isn't empty can't pass on an earlier cut's
    // message.
    std::string error;
    EXPECT_FALSE(engine::DecodeWav(cut, sound, &error)) << length;
    EXPECT_FALSE(error.empty()) << length;
  }
}

TEST(WavFileTest, AFileThatCannotBeReadIsNamedInTheReason) {
  test::TempFolder folder;
  // Four bytes that begin like a WAV file: it opens and reads, so the refusal comes from the
  // decoder and not from the file system.
  test::TempFolder::Write(folder / "hit.wav", "RIFF");
  WavSound sound;
  std::string error;
  EXPECT_FALSE(engine::ReadWavFile(folder / "hit.wav", sound, &error));
  EXPECT_EQ(error, (folder / "hit.wav").string() + ": not a RIFF/WAVE file");
  // The same string is passed again, still holding the first reason. The exact comparison below
  // shows that it is replaced, not added to.
  EXPECT_FALSE(engine::ReadWavFile(folder / "missing.wav", sound, &error));
  EXPECT_EQ(error, (folder / "missing.wav").string() + ": cannot open the file");
}

}  // namespace
