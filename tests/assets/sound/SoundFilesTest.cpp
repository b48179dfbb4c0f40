// The shipped sound bank: every key's two files exist, are well formed, and sound like what plays them
// (short effects, seamless loops, a theme of tune length, no clipping, no offset, no clicks).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Synth.hpp"

namespace fs = std::filesystem;

namespace {

// The kind picks the limits a sound is held to. An effect must be mono, last between 0.03 and 4 s
// and be near zero at both ends; a loop or the theme may be stereo, has its own range of lengths,
// and must run from its last frame into its first.
enum class Kind { Effect, Loop, Theme };

// The stem names both sound files and the recipe, while the key names the test case. They can
// differ: key "paper" uses stem "catcoin".
struct SoundKey {
  const char* key;
  const char* stem;
  Kind kind;
};

// The bank, in load order.
const SoundKey kBank[] = {
    {"button", "button", Kind::Effect},
    {"hitground", "splat", Kind::Effect},
    {"leaves", "leaves2", Kind::Effect},
    {"cat1grunt1", "cat1grunt1", Kind::Effect},
    {"cat1grunt2", "cat1grunt2", Kind::Effect},
    {"cat1grunt3", "cat1grunt3", Kind::Effect},
    {"cat2grunt1", "cat2grunt1", Kind::Effect},
    {"cat2grunt2", "cat2grunt2", Kind::Effect},
    {"cat2grunt3", "cat2grunt3", Kind::Effect},
    {"cat3grunt1", "cat3grunt1", Kind::Effect},
    {"cat3grunt2", "cat3grunt2", Kind::Effect},
    {"cat3grunt3", "cat3grunt3", Kind::Effect},
    {"carbreak", "carbreak", Kind::Effect},
    {"birds", "birds", Kind::Effect},
    {"zap", "zap", Kind::Effect},
    {"win", "win", Kind::Effect},
    {"paper", "catcoin", Kind::Effect},
    {"gutter1", "gutter1", Kind::Effect},
    {"gutter2", "gutter2", Kind::Effect},
    {"ambientsound1", "ambientsound", Kind::Loop},
    {"ambientsound2", "cityambient", Kind::Loop},
    {"woosh", "woosh", Kind::Effect},
    {"dumpster", "dumpster", Kind::Effect},
    {"bounce1", "bounce1", Kind::Effect},
    {"bounce2", "bounce2", Kind::Effect},
    {"bounce3", "bounce3", Kind::Effect},
    {"driveby", "driveby", Kind::Effect},
    {"driveby2", "driveby2", Kind::Effect},
    {"wind1", "wind1", Kind::Effect},
    {"wind2", "wind2", Kind::Effect},
    {"satdish1", "satdish1", Kind::Effect},
    {"satdish2", "satdish2", Kind::Effect},
    {"fan", "fan", Kind::Loop},
    {"pulley", "pulley", Kind::Effect},
    {"LightOn", "light", Kind::Effect},
    {"Light", "lightoff", Kind::Effect},
    {"boom", "boom", Kind::Effect},
    {"tumbix", "tumbix2", Kind::Theme},
};

// A file that cannot be opened gives an empty vector, which parseCaf and oggFrames turn into an
// ordinary failure.
std::vector<std::uint8_t> readAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Reads a big-endian number without checking bounds, so callers make sure at + bytes fits first.
// The bytes 00 00 00 20 give 32.
std::uint64_t be(const std::vector<std::uint8_t>& b, size_t at, int bytes) {
  std::uint64_t v = 0;
  for (int i = 0; i < bytes; ++i) v = (v << 8) | b[at + i];
  return v;
}

// The length test comes before the comparison, so a tag that would run past the end is simply no
// match.
bool tagAt(const std::vector<std::uint8_t>& b, size_t at, const char* tag) {
  return at + 4 <= b.size() && std::equal(tag, tag + 4, b.begin() + static_cast<std::ptrdiff_t>(at));
}

struct Caf {
  double rate = 0;
  int channels = 0;
  std::vector<double> samples;  // interleaved, -1..1
  // Divides by channels, which stays 0 until a desc chunk has been read. Eight stereo samples make
  // four frames.
  size_t frames() const { return samples.size() / static_cast<size_t>(channels); }
};

// A strict reader for the one form we ship: lpcm, 16-bit little-endian integers.
std::optional<Caf> parseCaf(const std::vector<std::uint8_t>& b, std::string& why) {
  if (b.size() < 8 || !tagAt(b, 0, "caff") || be(b, 4, 2) != 1) {
    why = "not a version 1 'caff' file";
    return std::nullopt;
  }
  Caf caf;
  bool desc = false, data = false;
  // Chunks follow the 8-byte file header. Each opens with a 4-byte tag and an 8-byte size, hence
  // the 12 bytes stepped over to reach its body.
  size_t at = 8;
  while (at + 12 <= b.size()) {
    const std::uint64_t size = be(b, at + 4, 8);
    const size_t body = at + 12;
    // Comparing with the bytes left avoids computing body + size, which could wrap for a huge
    // 64-bit size. A data size of -1, the format's mark for an unknown length, reads as the
    // largest unsigned value and is refused here too.
    if (size > b.size() - body) {
      why = "a chunk runs past the end of the file";
      return std::nullopt;
    }
    if (tagAt(b, at, "desc")) {
      // The fields read below end at body + 32: 8 bytes of rate, then six fields of 4. With the
      // size fixed, none of those reads leaves the chunk.
      if (size != 32) {
        why = "desc is not 32 bytes";
        return std::nullopt;
      }
      // The rate is a big-endian double. Its bits are gathered as an integer and then copied over,
      // since a numeric cast would convert the value instead of keeping the bits.
      const std::uint64_t rateBits = be(b, body, 8);
      std::memcpy(&caf.rate, &rateBits, sizeof caf.rate);
      if (!tagAt(b, body + 8, "lpcm")) {
        why = "format is not lpcm";
        return std::nullopt;
      }
      const auto flags = be(b, body + 12, 4), bytesPerPacket = be(b, body + 16, 4),
                 framesPerPacket = be(b, body + 20, 4);
      caf.channels = static_cast<int>(be(b, body + 24, 4));
      const auto bits = be(b, body + 28, 4);
      // A packet is one frame of 2 bytes per channel, so stereo must state 4 bytes per packet.
      if (flags != 2 || bits != 16 || framesPerPacket != 1 || bytesPerPacket != 2u * caf.channels) {
        why = "desc is not 16-bit little-endian integer PCM, one frame a packet";
        return std::nullopt;
      }
      desc = true;
    } else if (tagAt(b, at, "data")) {
      // The frame check and the sample layout need the channel count, so desc has to come first.
      if (!desc) {
        why = "data before desc";
        return std::nullopt;
      }
      // This also makes data the last chunk: anything after it is refused.
      if (body + size != b.size()) {
        why = "the data chunk's size does not match the file";
        return std::nullopt;
      }
      // The body opens with a 4-byte edit count before the samples. Testing size < 4 first keeps
      // the unsigned subtraction from wrapping. A stereo body of 404 bytes leaves 400, which is
      // 100 whole frames.
      if (size < 4 || (size - 4) % (2u * caf.channels) != 0) {
        why = "data is not whole frames";
        return std::nullopt;
      }
      for (size_t i = body + 4; i + 1 < body + size; i += 2) {
        // Samples are low byte first, unlike the big-endian headers. Going through 16 bits brings
        // the sign back: bytes 00 80 become -32768, stored as -1.0.
        const auto v = static_cast<std::int16_t>(static_cast<std::uint16_t>(b[i] | (b[i + 1] << 8)));
        caf.samples.push_back(v / 32768.0);
      }
      data = true;
    }
    // Chunks with other tags are skipped by their size. The position grows by at least 12 each
    // time, so even empty chunks cannot stall the loop.
    at = body + size;
  }
  if (!desc || !data) {
    why = "desc or data chunk missing";
    return std::nullopt;
  }
  return caf;
}

// Frames in an Ogg Vorbis file: the granule position of its last page.
std::optional<std::int64_t> oggFrames(const std::vector<std::uint8_t>& b) {
  // Searches backwards from the last place where a 27-byte page header fits, so the first match is
  // the one nearest the end. The test for 0 comes before the decrement, which would otherwise
  // wrap.
  for (size_t at = b.size() >= 27 ? b.size() - 27 : 0;; --at) {
    if (tagAt(b, at, "OggS")) {
      std::int64_t g = 0;
      // The granule position is 8 bytes, low byte first, at offset 6 of the page, so it is built
      // from its highest byte down.
      for (int i = 7; i >= 0; --i) g = (g << 8) | b[at + 6 + i];
      return g;
    }
    if (at == 0) return std::nullopt;
  }
}

// Takes the largest magnitude over all channels together, so a deep negative swing counts as much
// as a positive one.
double peakOf(const Caf& c) {
  double p = 0;
  for (double v : c.samples) p = std::max(p, std::fabs(v));
  return p;
}

class SoundFile : public ::testing::TestWithParam<SoundKey> {};

TEST_P(SoundFile, BothFormsExistAndAgree) {
  const SoundKey& s = GetParam();
  const fs::path caf = fs::path(TUMBIX_ASSETS_DIR) / (std::string(s.stem) + ".caf");
  const fs::path ogg = fs::path(TUMBIX_ASSETS_DIR) / (std::string(s.stem) + "_o.ogg");
  ASSERT_TRUE(fs::exists(caf)) << caf;
  ASSERT_TRUE(fs::exists(ogg)) << ogg;

  std::string why;
  const auto parsed = parseCaf(readAll(caf), why);
  // Stops the test here, because the lines below dereference the parsed result.
  ASSERT_TRUE(parsed) << caf << ": " << why;
  EXPECT_EQ(parsed->rate, 44100.0);
  EXPECT_TRUE(parsed->channels == 1 || (parsed->channels == 2 && s.kind != Kind::Effect))
      << "effects are mono; " << parsed->channels << " channels";
  const double seconds = static_cast<double>(parsed->frames()) / parsed->rate;
  switch (s.kind) {
    case Kind::Effect: EXPECT_TRUE(seconds > 0.03 && seconds < 4.0) << seconds << " s"; break;
    case Kind::Loop: EXPECT_TRUE(seconds >= 2.0 && seconds <= 40.0) << seconds << " s"; break;
    case Kind::Theme: EXPECT_TRUE(seconds >= 20.0 && seconds <= 40.0) << seconds << " s"; break;
  }

  const auto oggBytes = readAll(ogg);
  ASSERT_TRUE(tagAt(oggBytes, 0, "OggS")) << ogg;
  const auto frames = oggFrames(oggBytes);
  ASSERT_TRUE(frames) << ogg << ": no page";
  // Vorbis counts granules in samples per channel, so the match is with frames, not with the
  // interleaved sample count.
  EXPECT_EQ(*frames, static_cast<std::int64_t>(parsed->frames())) << "the two forms differ in length";
}

TEST_P(SoundFile, IsCleanAndJoinsWithoutAClick) {
  const SoundKey& s = GetParam();
  std::string why;
  const auto caf = parseCaf(readAll(fs::path(TUMBIX_ASSETS_DIR) / (std::string(s.stem) + ".caf")), why);
  ASSERT_TRUE(caf) << why;
  const int ch = caf->channels;
  const size_t n = caf->frames();
  // With two frames or more there is at least one pair of neighbours, so the list of steps below
  // is not empty.
  ASSERT_GT(n, 1u);

  const double peak = peakOf(*caf);
  EXPECT_LT(peak, 0.97) << "too close to clipping";
  EXPECT_GT(peak, 0.1) << "nearly silent";

  // Jumps between neighbouring samples, pooled over all channels. They show what size of step is
  // normal within this sound, the yardstick for the loop seam.
  std::vector<double> steps;
  for (int c = 0; c < ch; ++c) {
    double sum = 0;
    for (size_t i = 0; i < n; ++i) sum += caf->samples[i * ch + c];
    // The mean of a channel should sit near zero; 0.005 is about 164 of the 32768 levels on one
    // side.
    EXPECT_LT(std::fabs(sum / n), 0.005) << "offset on channel " << c;
    for (size_t i = 1; i < n; ++i)
      steps.push_back(std::fabs(caf->samples[i * ch + c] - caf->samples[(i - 1) * ch + c]));
  }

  for (int c = 0; c < ch; ++c) {
    const double first = caf->samples[c], last = caf->samples[(n - 1) * ch + c];
    if (s.kind == Kind::Effect) {
      // An effect starts and ends at rest, so starting or cutting it never clicks.
      EXPECT_LT(std::fabs(first), 0.01);
      EXPECT_LT(std::fabs(last), 0.01);
    } else {
      // A loop's last frame runs on into its first like any other pair of neighbours.
      std::nth_element(steps.begin(), steps.begin() + static_cast<std::ptrdiff_t>(steps.size() * 999 / 1000),
                       steps.end());
      // Only about one step in a thousand is larger. One second of mono has 44099 steps, so the
      // index is 44054. The partial sort reorders the steps, but a second channel still gets the
      // same value.
      const double usualLargeStep = steps[steps.size() * 999 / 1000];
      // The floor of 0.002 keeps a very smooth sound, whose usual steps are tiny, from failing
      // over a seam too small to matter.
      EXPECT_LE(std::fabs(last - first), std::max(usualLargeStep, 0.002)) << "seam on channel " << c;
    }
  }
}

// GoogleTest accepts only letters, digits and underscores here, and no name twice, so every key in
// the bank must keep to that.
std::string keyName(const ::testing::TestParamInfo<SoundKey>& info) { return info.param.key; }

INSTANTIATE_TEST_SUITE_P(Bank, SoundFile, ::testing::ValuesIn(kBank), keyName);

// How loud a shipped sound is on a small speaker and over all, by the synthesiser's meter.
sfx::Stats loudness(const SoundKey& s) {
  std::string why;
  const auto caf = parseCaf(readAll(fs::path(TUMBIX_ASSETS_DIR) / (std::string(s.stem) + ".caf")), why);
  // An ASSERT cannot be used in a function that returns a value. The failure is recorded here, and
  // the check below returns default stats instead of reading an empty result.
  EXPECT_TRUE(caf) << s.stem << ": " << why;
  sfx::Pcm pcm;
  if (!caf) return {};
  pcm.channels = caf->channels;
  pcm.samples.assign(caf->samples.begin(), caf->samples.end());
  return sfx::measure(pcm);
}

// On a phone's speaker, where nothing under 300 Hz is heard, no effect stands out of the mix or
// drops under it: each lies within 3 dB of the effects' median there.
TEST(SoundBank, EffectsSoundAlikeLoudOnASmallSpeaker) {
  // The level comes first in the pair, so sorting orders the effects by loudness and the stem is
  // kept for the message.
  std::vector<std::pair<double, std::string>> effects;
  for (const auto& s : kBank)
    if (s.kind == Kind::Effect) effects.emplace_back(loudness(s).presenceDb, s.stem);
  std::sort(effects.begin(), effects.end());
  const size_t n = effects.size();
  // With an even count the two middle levels are averaged: for the bank's 34 effects, those at
  // indices 16 and 17.
  const double median = n % 2 ? effects[n / 2].first : (effects[n / 2 - 1].first + effects[n / 2].first) / 2;
  for (const auto& [db, stem] : effects)
    EXPECT_NEAR(db, median, 3.0) << stem << " against the median " << median << " dB";
}

// The ambiences carry most of their sound above 300 Hz, so they do not vanish on a small speaker:
// their loudest stretch there stands within 3 dB of their whole level.
TEST(SoundBank, AmbiencesKeepTheirPresenceOnASmallSpeaker) {
  for (const auto& s : kBank) {
    // Searching back from position 0 matches only a prefix. It tests the key, since the second
    // ambience has the stem "cityambient"; the "fan" loop is passed over.
    if (std::string(s.key).rfind("ambientsound", 0) != 0) continue;
    const auto st = loudness(s);
    EXPECT_GE(st.presenceDb, st.rmsDb - 3.0) << s.stem << ": level " << st.rmsDb << " dB";
  }
}

TEST(SoundBank, HasOneRecipePerStemAndNoOther) {
  std::set<std::string> keys, stems;
  for (const auto& s : kBank) {
    EXPECT_TRUE(keys.insert(s.key).second) << "key twice: " << s.key;
    EXPECT_TRUE(stems.insert(s.stem).second) << "stem twice: " << s.stem;
  }
  EXPECT_EQ(keys.size(), 38u);
  std::set<std::string> recipes;
  for (const auto& e : fs::directory_iterator(fs::path(TUMBIX_SOURCE_DIR) / "assets/sound"))
    if (e.path().extension() == ".txt" && e.path().filename() != "CMakeLists.txt")
      recipes.insert(e.path().stem().string());
  // Comparing whole sets catches both a stem without a recipe and a recipe that no key uses.
  EXPECT_EQ(recipes, stems);
}

// The synthesiser run by hand into a scratch folder.
class Synthesiser : public ::testing::Test {
 protected:
  // The test's name in the path keeps the tests of this fixture apart. Clearing the folder first
  // matters because a leftover output would upset the checks that nothing was written.
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("tumbix_sfx_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  // Returns the raw status of the shell command, 0 on success. The quotes allow spaces in paths,
  // and error output goes to stderr.txt, replaced on each run.
  int run(const fs::path& recipe, const std::string& stem) {
    const std::string cmd = std::string("\"") + TUMBIX_SFX_TOOL + "\" \"" + recipe.string() + "\" \"" +
                            (dir_ / (stem + ".caf")).string() + "\" \"" +
                            (dir_ / (stem + "_o.ogg")).string() + "\" 2>\"" + (dir_ / "stderr.txt").string() +
                            "\"";
    return std::system(cmd.c_str());
  }
  fs::path dir_;
};

TEST_F(Synthesiser, GivesTheSameBytesEveryRun) {
  // Randomly placed events (wing beats, chirps) come from fixed seeds.
  for (const char* stem : {"birds", "ambientsound"}) {
    ASSERT_EQ(run(fs::path(TUMBIX_SOURCE_DIR) / "assets/sound" / (std::string(stem) + ".txt"), stem), 0);
    for (const std::string suffix : {".caf", "_o.ogg"}) {
      // The fresh output is held against the shipped files, so this also fails when those no
      // longer match their recipes.
      EXPECT_EQ(readAll(dir_ / (stem + suffix)), readAll(fs::path(TUMBIX_ASSETS_DIR) / (stem + suffix)))
          << stem << suffix;
    }
  }
}

TEST_F(Synthesiser, RejectsABadRecipeByLineAndWritesNothing) {
  struct Case {
    const char* text;
    const char* message;
  };
  // Each message gives the line at fault, counted from 1. In the third recipe a crossfade of 1.5
  // is refused because half the length of 2 is 1.
  const Case cases[] = {
      {"sound peak=-1\ntone wave=sine dur=0.1\ntone wave=kazoo dur=0.1\n", "line 3: unknown wave 'kazoo'"},
      {"sound\nseq wave=sine step=0.1\n| C4 H4\n", "line 3: not a number: 'H4'"},
      {"sound length=2 loop=xfade xfade=1.5\ntone dur=3\n", "line 1: xfade must be under half the length"},
      {"# nothing but a comment\n", "no layers"},
  };
  for (const auto& c : cases) {
    const fs::path recipe = dir_ / "bad.txt";
    // The temporary stream closes at the end of this statement, so the recipe is fully on disk
    // before the tool reads it.
    std::ofstream(recipe) << c.text;
    EXPECT_NE(run(recipe, "bad"), 0) << c.text;
    std::ifstream err(dir_ / "stderr.txt");
    const std::string message((std::istreambuf_iterator<char>(err)), std::istreambuf_iterator<char>());
    EXPECT_NE(message.find(c.message), std::string::npos) << message;
    EXPECT_FALSE(fs::exists(dir_ / "bad.caf"));
    EXPECT_FALSE(fs::exists(dir_ / "bad_o.ogg"));
  }
}

}  // namespace
