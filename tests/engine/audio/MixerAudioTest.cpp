#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>

#include "CafBytes.hpp"
#include "engine/audio/Audio.hpp"
#include "engine/audio/MixerAudioBackend.hpp"

using namespace tumbix_test;
using engine::Audio;
using engine::AudioCompletion;
using engine::PlayOptions;

namespace {

// The real SDL_mixer backend on SDL's dummy driver, which consumes audio in real time.
class MixerAudio : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    audio = Audio::create(true);
    ASSERT_TRUE(audio->isReal()) << "the dummy audio driver should open";
  }

  // Runs the game's update with real time until `pred` holds; the limit only ends a wait for
  // what never comes, however slow and busy the machine.
  template <class Pred>
  bool pollUntil(Pred pred, Uint32 limitMs = 60000) {
    const Uint32 start = SDL_GetTicks();
    while (!pred()) {
      if (SDL_GetTicks() - start > limitMs) return false;
      SDL_Delay(5);
      audio->update(SDL_GetTicks());
    }
    return true;
  }

  std::unique_ptr<Audio> audio;
};

}  // namespace

TEST_F(MixerAudio, PlaysOurCafToTheEndAndReportsIt) {
  // 22.05 kHz mono, 150 ms: converted to the device's 44.1 kHz stereo.
  const engine::Sound s = audio->loadSound(writeFile("real.caf", monoCaf(22050, 3307)));
  ASSERT_TRUE(s.loaded());
  EXPECT_NEAR(s.durationMs(), 150.0, 0.1);

  std::vector<AudioCompletion> got;
  PlayOptions o;
  o.loops = 1;
  o.onComplete = [&](const AudioCompletion& c) { got.push_back(c); };
  const Uint32 start = SDL_GetTicks();
  const int ch = audio->play(s, o);
  EXPECT_GE(ch, 3);
  EXPECT_TRUE(audio->isPlaying(ch));
  ASSERT_TRUE(pollUntil([&] { return !got.empty(); }));
  // The mixer works a buffer ahead, so the end shows up to a few buffers early; one pass would
  // end before 150 ms.
  EXPECT_GE(SDL_GetTicks() - start, 150u) << "two passes of 150 ms";
  EXPECT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].channel, ch);
  EXPECT_TRUE(got[0].completed);
  EXPECT_FALSE(audio->isPlaying(ch));
}

TEST_F(MixerAudio, StoppingAndReplacingReportNotCompleted) {
  const engine::Sound s = audio->loadSound(writeFile("loop.caf", monoCaf(44100, 4410)));
  std::vector<AudioCompletion> got;
  auto record = [&](const AudioCompletion& c) { got.push_back(c); };

  PlayOptions fan;
  fan.channel = 2;
  fan.loops = -1;
  fan.fadeInMs = 50;
  fan.onComplete = record;
  EXPECT_EQ(audio->play(s, fan), 2);
  EXPECT_EQ(audio->play(s, fan), 2);  // replaces the first
  PlayOptions any;
  any.loops = -1;
  any.onComplete = record;
  const int other = audio->play(s, any);
  EXPECT_GE(other, 3);
  SDL_Delay(150);
  audio->update(SDL_GetTicks());
  EXPECT_EQ(got, (std::vector<AudioCompletion>{{2, false}}));
  EXPECT_TRUE(audio->isPlaying(2));

  audio->stop(2);
  EXPECT_FALSE(audio->isPlaying(2));
  EXPECT_TRUE(audio->isPlaying(other));
  audio->stop();
  EXPECT_FALSE(audio->isPlaying(0));
  audio->update(SDL_GetTicks());
  EXPECT_EQ(got, (std::vector<AudioCompletion>{{2, false}, {2, false}, {other, false}}));

  // The channels work as before after all that: a fresh play still reports its natural end.
  got.clear();
  PlayOptions once;
  once.channel = 2;
  once.onComplete = record;
  audio->play(s, once);
  ASSERT_TRUE(pollUntil([&] { return !got.empty(); }));
  EXPECT_EQ(got, (std::vector<AudioCompletion>{{2, true}}));
}

TEST_F(MixerAudio, MissingSoundsPlaySilentlyAndVolumeIsAccepted) {
  const engine::Sound missing = audio->loadSound(writeFile("x", {}) + "-gone.ogg");
  EXPECT_FALSE(missing.loaded());
  bool done = false;
  PlayOptions o;
  o.onComplete = [&](const AudioCompletion& c) { done = c.completed; };
  audio->setVolume(0.6);
  EXPECT_DOUBLE_EQ(audio->volume(), 0.6);
  EXPECT_GE(audio->play(missing, o), 3);
  EXPECT_TRUE(pollUntil([&] { return done; }));
}

TEST_F(MixerAudio, OnlyOneDeviceAtATime) {
  auto second = Audio::create(true);
  EXPECT_FALSE(second->isReal());
  second.reset();
  audio.reset();
  EXPECT_TRUE(Audio::create(true)->isReal()) << "the device opens again once closed";
}

// What the mixer sends to the device, recorded by SDL's disk driver: the left samples of a run
// of the real backend in which `play` starts and stops sounds, in real time or (`fast`) as fast
// as the mixer goes. `steady` is a sound at a steady half-scale level, so that any step of the
// output is the game's own.
using Session = std::function<void(Audio&, const engine::Sound& steady, const engine::Sound& silence,
                                   const std::function<void(Uint32 ms)>& wait)>;
std::vector<std::int16_t> recordedOutput(const std::string& name, const Session& play, bool fast = false) {
  const auto recording = (scratchDir() / (name + ".raw")).string();
  const char* driver = std::getenv("SDL_AUDIODRIVER");
  const std::string before = driver ? driver : "";
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", recording.c_str(), 1);
  if (fast) setenv("SDL_DISKAUDIODELAY", "0", 1);
  {
    auto audio = Audio::create(true);
    setenv("SDL_AUDIODRIVER", before.c_str(), 1);
    unsetenv("SDL_DISKAUDIODELAY");
    EXPECT_TRUE(audio->isReal());
    if (!audio->isReal()) return {};
    const std::vector<std::int16_t> level(4410, 16384), zeros(4410, 0);
    Desc d;
    const auto steady =
        audio->loadSound(writeFile("steady.caf", CafBuilder().desc(d).data(s16le(level)).bytes()));
    const auto silence =
        audio->loadSound(writeFile("silence.caf", CafBuilder().desc(d).data(s16le(zeros)).bytes()));
    auto wait = [&](Uint32 ms) {
      const Uint32 start = SDL_GetTicks();
      while (SDL_GetTicks() - start < ms) {
        SDL_Delay(5);
        audio->update(SDL_GetTicks());
      }
    };
    play(*audio, steady, silence, wait);
  }
  std::ifstream f(recording, std::ios::binary);
  const std::vector<char> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  std::vector<std::int16_t> left(bytes.size() / 4);
  for (size_t i = 0; i < left.size(); ++i) std::memcpy(&left[i], &bytes[i * 4], 2);
  return left;
}

// A long track in the device's own format, more than a megabyte, plays straight from its file:
// every sample reaches the device, in order, as it is in the file.
TEST(MixerLongTracks, ALongTrackInTheDevicesFormatPlaysEverySampleFromItsFile) {
  constexpr std::size_t kFrames = 44100 * 7;  // seven seconds of stereo at 44.1 kHz
  std::vector<std::int16_t> track(kFrames * 2);
  for (std::size_t i = 0; i < kFrames; ++i) {
    track[2 * i] = static_cast<std::int16_t>(i % 20000 + 100);
    track[2 * i + 1] = static_cast<std::int16_t>(-static_cast<int>(i % 17000) - 100);
  }
  Desc d;
  d.channels = 2;
  d.bytesPerPacket = 4;
  const std::string file = writeFile("long.caf", CafBuilder().desc(d).data(s16le(track)).bytes());
  bool completed = false;
  const auto left = recordedOutput(
      "long",
      [&](Audio& audio, const engine::Sound&, const engine::Sound&, const auto& wait) {
        const engine::Sound s = audio.loadSound(file);
        ASSERT_TRUE(s.loaded());
        EXPECT_NEAR(s.durationMs(), 7000.0, 0.1);
        audio.setVolume(1);
        PlayOptions o;
        o.onComplete = [&](const AudioCompletion& c) { completed = c.completed; };
        ASSERT_GT(audio.play(s, o), 0);
        for (int i = 0; i < 6000 && !completed; ++i) wait(10);
      },
      true);
  EXPECT_TRUE(completed);
  const auto first = std::find(left.begin(), left.end(), track[0]);
  ASSERT_NE(first, left.end()) << "the track never reached the device";
  const auto at = static_cast<std::size_t>(first - left.begin());
  ASSERT_GE(left.size() - at, kFrames) << "the recording ends before the track";
  for (std::size_t i = 0; i < kFrames; ++i) ASSERT_EQ(left[at + i], track[2 * i]) << "frame " << i;
}

// A sound that is stopped, or silenced by the master volume, or replaced on its channel, ends
// over a few milliseconds instead of stepping to silence in one sample (a click).
struct StopCase {
  const char* name;
  std::function<void(Audio&, int channel, const engine::Sound& silence)> stop;
  bool stillPlays = false;  // the channel plays on (silenced, or with the sound that replaced)
};
void PrintTo(const StopCase& c, std::ostream* os) { *os << c.name; }

class MixerStops : public ::testing::TestWithParam<StopCase> {};

TEST_P(MixerStops, EndOverAFewMillisecondsInsteadOfAStep) {
  const auto left = recordedOutput(GetParam().name, [this](Audio& audio, const engine::Sound& steady,
                                                           const engine::Sound& silence, const auto& wait) {
    audio.setVolume(1);
    PlayOptions o;
    o.channel = 1;
    o.loops = -1;
    ASSERT_EQ(audio.play(steady, o), 1);
    wait(200);
    GetParam().stop(audio, 1, silence);
    EXPECT_EQ(audio.isPlaying(1), GetParam().stillPlays);
    wait(200);
  });
  // The last sample still at the steady level, and the first one silent after it.
  size_t last = 0;
  for (size_t i = 0; i < left.size(); ++i)
    if (left[i] >= 16000) last = i;
  ASSERT_GT(last, 0u) << "the steady sound never reached the device";
  size_t silent = last;
  while (silent < left.size() && left[silent] > 64) ++silent;
  ASSERT_LT(silent, left.size()) << "the sound never ended";
  EXPECT_GE(silent - last, 44100u * 4 / 1000) << "it ended in " << silent - last << " samples";
  EXPECT_LE(silent - last, 44100u * 20 / 1000) << "it ended in " << silent - last << " samples";
}

// The sound button that turns sound off plays its press after the master volume went to 0: the
// press is not heard, not even while the volume is still on its way down, and neither is a sound
// started once it is there. Turned on again, the volume lets a sound be heard.
TEST(MixerVolume, ASoundStartedAsTheVolumeGoesToZeroIsNeverHeard) {
  const auto left = recordedOutput(
      "Muted", [](Audio& audio, const engine::Sound& steady, const engine::Sound&, const auto& wait) {
        audio.setVolume(1);
        wait(100);
        audio.setVolume(0);
        PlayOptions press;
        press.channel = 1;
        ASSERT_EQ(audio.play(steady, press), 1);
        wait(150);
        PlayOptions later;
        later.channel = 2;
        ASSERT_EQ(audio.play(steady, later), 2);
        wait(150);
        audio.setVolume(0.6);
        wait(50);
        audio.play(steady, later);
        wait(150);
      });
  ASSERT_FALSE(left.empty());
  // Every sample heard is the last sound's, at the volume of 0.6; none of the press at full level.
  const auto loudest = *std::max_element(left.begin(), left.end());
  EXPECT_GT(loudest, 16384 * 0.6 - 500) << "the sound played with the volume on again was not heard";
  EXPECT_LT(loudest, 16384 * 0.6 + 500) << "the press was heard";
}

INSTANTIATE_TEST_SUITE_P(
    Ways, MixerStops,
    ::testing::Values(StopCase{"Stopped", [](Audio& a, int ch, const engine::Sound&) { a.stop(ch); }},
                      StopCase{"AllStopped", [](Audio& a, int, const engine::Sound&) { a.stop(); }},
                      StopCase{"Silenced", [](Audio& a, int, const engine::Sound&) { a.setVolume(0); }, true},
                      StopCase{"Replaced",
                               [](Audio& a, int ch, const engine::Sound& silence) {
                                 PlayOptions o;
                                 o.channel = ch;
                                 o.loops = -1;
                                 EXPECT_EQ(a.play(silence, o), ch);
                               },
                               true}),
    [](const auto& info) { return std::string(info.param.name); });
