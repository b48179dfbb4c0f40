/*
 * Feeds readCaf files built in memory and checks either the decoded 16-bit samples or the error
 * text. The good cases fix how each sample format is converted and which chunk layouts are
 * accepted; the bad ones look for a telling word in the message. After that come shortened and
 * randomly damaged files, where either outcome is allowed but must be consistent. The last test
 * goes to disk, through readCafFile.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "CafBytes.hpp"
#include "engine/audio/CafReader.hpp"

using namespace tumbix_test;
using engine::readCaf;

namespace {

// width is in bytes. Only that many low bytes of each raw value are written, so one list can be
// laid out in either byte order.
Bytes pack(int width, bool little, const std::vector<std::uint64_t>& raws) {
  Bytes b;
  for (auto v : raws) little ? putLE(b, v, width) : putBE(b, v, width);
  return b;
}

std::uint64_t f32(float v) { return std::bit_cast<std::uint32_t>(v); }
std::uint64_t f64(double v) { return std::bit_cast<std::uint64_t>(v); }
// Goes through the unsigned 32-bit type so that a negative value does not fill the upper half of
// the 64 bits with ones.
std::uint64_t i32(std::int32_t v) { return static_cast<std::uint32_t>(v); }

struct FormatCase {
  const char* name;
  std::uint32_t flags;
  std::uint32_t bits;
  std::uint32_t channels;
  std::vector<std::uint64_t> raw;  // sample bit patterns, interleaved
  std::vector<std::int16_t> expected;
};

}  // namespace

// Integers keep their top 16 bits: 8-bit 0x40 becomes 0x4000 = 16384 and 24-bit 0x123456 becomes
// 0x1234. Floats are limited to -1..1, multiplied by 32767 and rounded: 0.5 gives 16383.5, hence
// 16384. So -1.0 ends at -32767, while the lowest integer ends at -32768. NaN becomes 0.
TEST(CafReader, DecodesEveryLinearPcmLayoutToSixteenBit) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const std::vector<FormatCase> cases = {
      {"s8", 0, 8, 1, {0x00, 0x40, 0x80, 0x7f}, {0, 16384, -32768, 32512}},
      {"s16 LE mono", kLittle, 16, 1, {0, 1234, 0x8000, 0x7fff}, {0, 1234, -32768, 32767}},
      {"s16 BE stereo", 0, 16, 2, {100, 0xff9c, 0x7fff, 0x8000}, {100, -100, 32767, -32768}},
      {"s24 LE", kLittle, 24, 1, {0x123456, 0x800000, 0x7fffff}, {0x1234, -32768, 32767}},
      {"s24 BE stereo", 0, 24, 2, {0x123456, 0x800000}, {0x1234, -32768}},
      {"s32 BE",
       0,
       32,
       1,
       {i32(0x12345678), i32(std::numeric_limits<std::int32_t>::min())},
       {0x1234, -32768}},
      {"s32 LE", kLittle, 32, 1, {i32(-65536)}, {-1}},
      {"f32 LE, clamped",
       kFloat | kLittle,
       32,
       1,
       {f32(0.0f), f32(0.5f), f32(-1.0f), f32(2.0f), f32(-7.0f), f32(nan)},
       {0, 16384, -32767, 32767, -32767, 0}},
      {"f32 BE stereo", kFloat, 32, 2, {f32(0.25f), f32(-0.25f)}, {8192, -8192}},
      {"f64 LE", kFloat | kLittle, 64, 1, {f64(0.25), f64(-1.0)}, {8192, -32767}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Desc d;
    d.rate = 22050;
    d.flags = c.flags;
    d.bits = c.bits;
    d.channels = c.channels;
    // With one frame a packet, two channels of 24 bits make 2 * 24 / 8 = 6 bytes.
    d.bytesPerPacket = c.channels * c.bits / 8;
    const auto file =
        CafBuilder().desc(d).data(pack(static_cast<int>(c.bits / 8), c.flags & kLittle, c.raw)).bytes();
    const auto r = readCaf(file);
    ASSERT_TRUE(r) << r.error;
    EXPECT_EQ(r.sound->sampleRate, 22050);
    EXPECT_EQ(r.sound->channels, static_cast<int>(c.channels));
    EXPECT_EQ(r.sound->samples, c.expected);
    EXPECT_EQ(r.sound->frames(), c.expected.size() / c.channels);
  }
}

TEST(CafReader, FindsChunksInAnyOrderAndSkipsOthers) {
  Desc d;
  d.rate = 8000;
  const Bytes samples = s16le({1, 2, 3});
  // Unknown chunks around, data before desc, a zero-sized chunk.
  const auto file =
      CafBuilder().chunk("free", Bytes(7, 0xee)).data(samples).chunk("info", Bytes{}).desc(d).bytes();
  // With data ahead of desc, the sample format is still unknown when the audio is met, so decoding
  // has to wait until desc has been found.
  const auto r = readCaf(file);
  ASSERT_TRUE(r) << r.error;
  EXPECT_EQ(r.sound->samples, (std::vector<std::int16_t>{1, 2, 3}));
  EXPECT_DOUBLE_EQ(r.sound->durationMs(), 3 * 1000.0 / 8000);
}

TEST(CafReader, DataOfUnknownSizeRunsToTheEndAndPartialFramesAreDropped) {
  Desc d;
  d.channels = 2;
  d.bytesPerPacket = 4;
  Bytes samples = s16le({10, -10, 20, -20});
  samples.push_back(0x55);  // half a sample: not a whole frame
  samples.push_back(0x55);
  // CAF uses -1 for an unknown size, which the data chunk may have. The ten sample bytes hold two
  // stereo frames of 4 bytes, and the 2 left over are dropped.
  const auto r = readCaf(CafBuilder().desc(d).data(samples, -1).bytes());
  ASSERT_TRUE(r) << r.error;
  EXPECT_EQ(r.sound->samples, (std::vector<std::int16_t>{10, -10, 20, -20}));

  // An edit count with no audio behind it is valid and gives no frames.
  const auto empty = readCaf(CafBuilder().desc(Desc{}).data(Bytes{}).bytes());
  ASSERT_TRUE(empty) << empty.error;
  EXPECT_EQ(empty.sound->frames(), 0u);
}

TEST(CafReader, RejectsMalformedFilesWithAReason) {
  const Bytes good = s16le({1, 2, 3, 4});
  // Starts from the valid default, so a case breaks only what its change touches.
  auto descWith = [](auto change) {
    Desc d;
    change(d);
    return d;
  };
  Bytes cut = CafBuilder().desc(Desc{}).data(good).bytes();
  // The data chunk claims 4 + 8 = 12 bytes, and 9 remain.
  cut.resize(cut.size() - 3);  // the data chunk says more than the file holds

  struct Case {
    const char* name;
    Bytes file;
    const char* reason;  // a word the message must contain
  };
  const std::vector<Case> cases = {
      {"empty file", {}, "short"},
      {"bad magic", Bytes{'R', 'I', 'F', 'F', 0, 1, 0, 0}, "magic"},
      {"version 2", CafBuilder(2).desc(Desc{}).data(good).bytes(), "version"},
      {"no desc", CafBuilder().data(good).bytes(), "desc"},
      {"no data", CafBuilder().desc(Desc{}).bytes(), "data"},
      {"header only", CafBuilder().bytes(), "desc"},
      {"truncated data", cut, "past the end"},
      {"data size beyond the file", CafBuilder().desc(Desc{}).data(good, 1000).bytes(), "past the end"},
      {"huge chunk size",
       CafBuilder().chunk("free", Bytes{}, std::numeric_limits<std::int64_t>::max()).bytes(), "past the end"},
      {"negative size", CafBuilder().desc(Desc{}).chunk("data", Bytes(8, 0), -5).bytes(), "negative"},
      {"unsized chunk that is not data", CafBuilder().chunk("free", Bytes(4, 0), -1).bytes(), "no size"},
      {"desc too short", CafBuilder().chunk("desc", Bytes(20, 0)).data(good).bytes(), "too short"},
      {"data without edit count", CafBuilder().desc(Desc{}).chunk("data", Bytes(2, 0)).bytes(), "edit count"},
      {"compressed", CafBuilder().desc(descWith([](Desc& d) { d.format = "aac "; })).data(good).bytes(),
       "aac"},
      {"three channels",
       CafBuilder()
           .desc(descWith([](Desc& d) {
             // Set together with bytesPerPacket, 3 * 2 = 6, so the sizes agree and the channel
             // count is the one thing to object to.
             d.channels = 3;
             d.bytesPerPacket = 6;
           }))
           .data(good)
           .bytes(),
       "channel"},
      {"no channels",
       CafBuilder()
           .desc(descWith([](Desc& d) {
             // Zero bytes agree with zero channels, so it takes a test of the count itself to
             // refuse this.
             d.channels = 0;
             d.bytesPerPacket = 0;
           }))
           .data(good)
           .bytes(),
       "channel"},
      {"12-bit", CafBuilder().desc(descWith([](Desc& d) { d.bits = 12; })).data(good).bytes(), "sample size"},
      {"16-bit float", CafBuilder().desc(descWith([](Desc& d) { d.flags = kFloat; })).data(good).bytes(),
       "float"},
      {"packet size mismatch",
       CafBuilder().desc(descWith([](Desc& d) { d.bytesPerPacket = 3; })).data(good).bytes(),
       "bytes per packet"},
      {"frames per packet",
       CafBuilder().desc(descWith([](Desc& d) { d.framesPerPacket = 0; })).data(good).bytes(),
       "frame per packet"},
      {"zero rate", CafBuilder().desc(descWith([](Desc& d) { d.rate = 0; })).data(good).bytes(),
       "sample rate"},
      {"NaN rate", CafBuilder().desc(descWith([](Desc& d) { d.rate = std::nan(""); })).data(good).bytes(),
       "sample rate"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto r = readCaf(c.file);
    EXPECT_FALSE(r);
    EXPECT_NE(r.error.find(c.reason), std::string::npos) << r.error;
  }
}

// Any prefix or corruption of a good file gives a result or an error, never a bad read
// (the sanitizer build checks the "never").
TEST(CafReader, SurvivesEveryTruncationAndRandomDamage) {
  Desc d;
  d.channels = 2;
  d.bytesPerPacket = 4;
  const Bytes good = CafBuilder().desc(d).chunk("free", Bytes(5, 1)).data(s16le({1, 2, 3, 4, 5, 6})).bytes();
  for (std::size_t n = 0; n < good.size(); ++n) {
    // A fresh vector of n bytes, so a read beyond the prefix leaves its allocation and a sanitizer
    // can see it; a view into good would hide it.
    const Bytes prefix(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(n));
    const auto r = readCaf(prefix);
    if (!r) {
      EXPECT_FALSE(r.error.empty());
    }
  }
  // A fixed seed gives the same damage on every run, so a failure can be repeated.
  std::mt19937 rng(1234);
  for (int round = 0; round < 2000; ++round) {
    Bytes damaged = good;
    for (int k = 0; k < 3; ++k) damaged[rng() % damaged.size()] = static_cast<std::uint8_t>(rng());
    const auto r = readCaf(damaged);
    // Damage to a sample or to the skipped chunk's contents can leave a readable file. Damage in
    // desc can change the channel count, and the samples must still come to whole frames.
    if (r) {
      EXPECT_EQ(r.sound->samples.size() % static_cast<std::size_t>(r.sound->channels), 0u);
    }
  }
}

TEST(CafReader, ReadsFilesFromDiskAndReportsMissingOnes) {
  // 441 frames at 44100 a second last 10 ms.
  const auto path = writeFile("reader.caf", monoCaf(44100, 441));
  const auto r = engine::readCafFile(path);
  ASSERT_TRUE(r) << r.error;
  EXPECT_DOUBLE_EQ(r.sound->durationMs(), 10.0);

  const auto missing = engine::readCafFile(path + ".nope");
  EXPECT_FALSE(missing);
  EXPECT_NE(missing.error.find("cannot open"), std::string::npos);
}
