/*
 * Drives the Audio class over a backend that makes no sound and whose clock the tests move by
 * calling update with a time in milliseconds. Tests start plays, move the clock and compare the
 * completions gathered by the callbacks, which arrive during update and not inside play or stop.
 * Two further records show what happened: the lines sent to the audio log and the calls the
 * backend noted. The last test does without the fixture and opens audio through create, under an
 * SDL driver name that cannot work.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "CafBytes.hpp"
#include "engine/audio/Audio.hpp"
#include "engine/audio/NullAudioBackend.hpp"

using namespace tumbix_test;
using engine::Audio;
using engine::AudioCompletion;
using engine::NullAudioCall;
using engine::PlayOptions;

namespace engine {
// Lives in namespace engine because GoogleTest finds it by argument-dependent lookup; otherwise a
// failed comparison would print raw bytes.
void PrintTo(const AudioCompletion& c, std::ostream* os) {
  *os << "{channel " << c.channel << (c.completed ? ", completed}" : ", stopped}");
}
}  // namespace engine

namespace {

// Collects the completions of the plays it hands callbacks to.
struct Completions {
  std::vector<AudioCompletion> got;
  // The callback holds a pointer to this object, which must therefore stay in place until the last
  // update that can deliver to it.
  std::function<void(const AudioCompletion&)> callback() {
    return [this](const AudioCompletion& c) { got.push_back(c); };
  }
};

class NullAudio : public ::testing::Test {
 protected:
  void SetUp() override {
    // Set before anything is loaded, so a complaint about the first sound is caught too. The sink
    // refers to this fixture, so TearDown takes it out again.
    engine::setAudioLog([this](const std::string& line) { log.push_back(line); });
    audio = std::make_unique<Audio>(std::make_unique<engine::NullAudioBackend>());
    null = audio->nullBackend();
    // 500 ms at 1 kHz: any rate will do.
    halfSecond = audio->loadSound(writeFile("half.caf", monoCaf(1000, 500)));
  }
  void TearDown() override { engine::setAudioLog(nullptr); }

  // Channel 0 asks for a free channel. loops counts repeats after the first pass, so 2 means three
  // passes, and -1 repeats until stopped.
  PlayOptions on(int channel, int loops = 0) {
    PlayOptions o;
    o.channel = channel;
    o.loops = loops;
    o.onComplete = done.callback();
    return o;
  }

  std::vector<std::string> log;
  std::unique_ptr<Audio> audio;
  engine::NullAudioBackend* null = nullptr;
  engine::Sound halfSecond;
  Completions done;
};

}  // namespace

TEST_F(NullAudio, LoadsSoundsWithTheirLength) {
  ASSERT_NE(null, nullptr);
  EXPECT_FALSE(audio->isReal());
  EXPECT_TRUE(halfSecond.loaded());
  EXPECT_DOUBLE_EQ(halfSecond.durationMs(), 500.0);
  ASSERT_EQ(null->calls().size(), 1u);
  EXPECT_EQ(null->calls()[0].kind, NullAudioCall::Kind::Load);
  EXPECT_EQ(null->calls()[0].path, halfSecond.path());
  EXPECT_TRUE(log.empty());
}

TEST_F(NullAudio, BadOrMissingFilesAreReportedOnceAndPlaySilently) {
  const auto missing = writeFile("x", {}) + "-missing.caf";
  // Six bytes, less than the 8-byte file header, which is why the log must say "short". The next
  // file holds valid CAF data, so only its extension can be at fault.
  const auto corrupt = writeFile("corrupt.caf", Bytes{'c', 'a', 'f', 'f', 0, 1});
  const auto wrongType = writeFile("sound.mp3", monoCaf(1000, 10));
  for (const auto& path : {missing, corrupt, wrongType}) {
    const engine::Sound s = audio->loadSound(path);
    audio->loadSound(path);  // the second attempt stays quiet on the console
    EXPECT_FALSE(s.loaded());
    EXPECT_EQ(s.path(), path);
    EXPECT_DOUBLE_EQ(s.durationMs(), 0.0);
  }
  ASSERT_EQ(log.size(), 3u);
  EXPECT_NE(log[0].find(missing), std::string::npos);
  EXPECT_NE(log[1].find(corrupt), std::string::npos);
  EXPECT_NE(log[1].find("short"), std::string::npos) << log[1];
  EXPECT_NE(log[2].find("sound.mp3"), std::string::npos);

  // A silent sound still takes a channel and ends at once; so does a default Sound.
  const int ch = audio->play(audio->loadSound(missing), on(0));
  EXPECT_EQ(ch, 3);
  EXPECT_EQ(audio->play(engine::Sound{}, on(5)), 5);
  // A silent sound has length 0, so an update that does not move the clock is enough to finish it.
  audio->update(0);
  EXPECT_EQ(done.got, (std::vector<AudioCompletion>{{3, true}, {5, true}}));
}

TEST_F(NullAudio, FreePlaysNeverTakeTheReservedChannels) {
  std::vector<int> used;
  for (int i = 0; i < Audio::kChannels - Audio::kReservedChannels; ++i)
    used.push_back(audio->play(halfSecond, on(0)));
  for (int i = 0; i < static_cast<int>(used.size()); ++i) EXPECT_EQ(used[static_cast<std::size_t>(i)], i + 3);
  EXPECT_FALSE(audio->isPlaying(1));
  EXPECT_FALSE(audio->isPlaying(2));

  // All free channels busy: the play fails, and says so through its callback.
  EXPECT_EQ(audio->play(halfSecond, on(0)), 0);
  // Naming a reserved channel still works.
  EXPECT_EQ(audio->play(halfSecond, on(1)), 1);
  EXPECT_EQ(audio->play(halfSecond, on(2)), 2);
  EXPECT_TRUE(done.got.empty());
  audio->update(0);
  EXPECT_EQ(done.got, (std::vector<AudioCompletion>{{0, false}}));

  // Freed channels are taken again, lowest first.
  audio->stop(7);
  audio->stop(4);
  // 7 was freed before 4, so getting 4 first shows that the number decides and not the order of
  // the stops.
  EXPECT_EQ(audio->play(halfSecond), 4);
  EXPECT_EQ(audio->play(halfSecond), 7);
}

TEST_F(NullAudio, NoChannelOutsideOneToThirtyTwo) {
  for (int bad : {-1, 33}) {
    EXPECT_EQ(audio->play(halfSecond, on(bad)), 0);
    EXPECT_FALSE(audio->isPlaying(bad));
    audio->stop(bad);  // ignored
  }
  audio->update(0);
  EXPECT_EQ(done.got, (std::vector<AudioCompletion>{{0, false}, {0, false}}));
  EXPECT_TRUE(null->plays().empty());
}

TEST_F(NullAudio, CompletionsArriveInUpdateWhenTheSoundHasRunItsLength) {
  // Starts the clock away from zero to show that lengths count from the play: a ends at 1000 +
  // 500, b at 1000 + 3 * 500 = 2500. The updates at 1499 and 2499 are one millisecond short of
  // those ends.
  audio->update(1000);
  const int a = audio->play(halfSecond, on(0));
  const int b = audio->play(halfSecond, on(0, 2));  // three passes: 1500 ms
  EXPECT_TRUE(audio->isPlaying(a));
  audio->update(1499);
  EXPECT_TRUE(done.got.empty());
  audio->update(1500);
  EXPECT_EQ(done.got, (std::vector<AudioCompletion>{{a, true}}));
  EXPECT_FALSE(audio->isPlaying(a));
  EXPECT_TRUE(audio->isPlaying(b));
  audio->update(2499);
  EXPECT_EQ(done.got.size(), 1u);
  audio->update(2500);
  EXPECT_EQ(done.got, (std::vector<AudioCompletion>{{a, true}, {b, true}}));
  audio->update(5000);
  EXPECT_EQ(done.got.size(), 2u);  // each play completes once
}

TEST_F(NullAudio, EndlessLoopsRunUntilStopped) {
  EXPECT_EQ(audio->play(halfSecond, on(1, -1)), 1);
  const int other = audio->play(halfSecond, on(0, -1));
  audio->update(1e9);
  EXPECT_TRUE(done.got.empty());
  EXPECT_TRUE(audio->isPlaying(1));

  audio->stop(1);
  EXPECT_FALSE(audio->isPlaying(1));
  EXPECT_TRUE(audio->isPlaying(other));
  EXPECT_TRUE(done.got.empty()) << "callbacks run in update only";
  audio->update(1e9 + 1);
  EXPECT_EQ(done.got, (std::vector<AudioCompletion>{{1, false}}));
}

TEST_F(NullAudio, StopAllEndsEveryPendingPlayAsNotCompleted) {
  audio->play(halfSecond, on(1, -1));
  audio->play(halfSecond, on(2, -1));
  const int a = audio->play(halfSecond, on(0));
  const int b = audio->play(halfSecond, on(0, 3));
  audio->stop();
  EXPECT_FALSE(audio->isPlaying(0));
  // Far beyond 500 and 2000, where a and b would have finished by themselves; they still report
  // false because the stop came first.
  audio->update(10000);
  EXPECT_EQ(done.got, (std::vector<AudioCompletion>{{1, false}, {2, false}, {a, false}, {b, false}}));
  // Nothing is left to complete later; stopping a quiet channel reports nothing.
  audio->stop();
  audio->stop(3);
  audio->update(20000);
  EXPECT_EQ(done.got.size(), 4u);
}

TEST_F(NullAudio, ANamedChannelDropsWhatItPlayed) {
  // Both completions carry channel 1, so a second collector is what tells the new play from the
  // dropped one.
  Completions second;
  audio->play(halfSecond, on(1, -1));
  PlayOptions o;
  o.channel = 1;
  o.onComplete = second.callback();
  EXPECT_EQ(audio->play(halfSecond, o), 1);
  EXPECT_EQ(null->soundOn(1), halfSecond.path());
  audio->update(100);
  EXPECT_EQ(done.got, (std::vector<AudioCompletion>{{1, false}}));
  EXPECT_TRUE(second.got.empty());
  audio->update(600);
  EXPECT_EQ(second.got, (std::vector<AudioCompletion>{{1, true}}));
}

TEST_F(NullAudio, StopAfterTheDeviceFinishedStillCountsAsCompleted) {
  const int ch = audio->play(halfSecond, on(0));
  // Moves the backend alone past the end at 500, so the finish is already pending when stop comes
  // and must not be reported as a stop.
  null->update(600);  // the device finished it; the game has not heard yet
  audio->stop();
  audio->update(600);
  EXPECT_EQ(done.got, (std::vector<AudioCompletion>{{ch, true}}));
}

TEST_F(NullAudio, CallbacksMayPlayAndStopSounds) {
  Completions chained;
  PlayOptions first;
  // Runs inside update at 500, when channel 3 has just come free, so the chained sound takes 3
  // again and ends at 1000.
  first.onComplete = [&](const AudioCompletion&) {
    PlayOptions next;
    next.onComplete = chained.callback();
    audio->play(halfSecond, next);
    audio->stop(1);
  };
  audio->play(halfSecond, on(1, -1));
  audio->play(halfSecond, first);
  audio->update(500);
  EXPECT_EQ(done.got, std::vector<AudioCompletion>{});  // the stop inside the callback is delivered next time
  audio->update(501);
  EXPECT_EQ(done.got, (std::vector<AudioCompletion>{{1, false}}));
  audio->update(1000);
  EXPECT_EQ(chained.got, (std::vector<AudioCompletion>{{3, true}}));
}

TEST_F(NullAudio, RecordsPlayOptionsStopsAndVolume) {
  PlayOptions theme;
  theme.channel = 1;
  theme.loops = -1;
  theme.fadeInMs = 3000;
  audio->update(250);
  audio->play(halfSecond, theme);
  PlayOptions zap;
  zap.loops = 1;
  audio->play(halfSecond, zap);
  audio->stop(2);
  audio->setVolume(0.6);

  const auto& calls = null->calls();
  // Index 0 is the load made in SetUp; two plays, a stop and a volume change follow, and update
  // leaves no entry.
  ASSERT_EQ(calls.size(), 5u);
  EXPECT_EQ(calls[1].kind, NullAudioCall::Kind::Play);
  EXPECT_EQ(calls[1].path, halfSecond.path());
  EXPECT_EQ(calls[1].channel, 1);
  EXPECT_EQ(calls[1].usedChannel, 1);
  EXPECT_EQ(calls[1].loops, -1);
  EXPECT_EQ(calls[1].fadeInMs, 3000);
  EXPECT_DOUBLE_EQ(calls[1].atMs, 250);
  // channel keeps what was asked for and usedChannel what was taken: 0 became 3.
  EXPECT_EQ(calls[2].channel, 0);
  EXPECT_EQ(calls[2].usedChannel, 3);
  EXPECT_EQ(calls[2].loops, 1);
  EXPECT_EQ(calls[3].kind, NullAudioCall::Kind::Stop);
  EXPECT_EQ(calls[3].channel, 2);
  EXPECT_EQ(calls[4].kind, NullAudioCall::Kind::Volume);
  EXPECT_DOUBLE_EQ(calls[4].volume, 0.6);
}

TEST_F(NullAudio, MasterVolumeStaysBetweenZeroAndOne) {
  EXPECT_DOUBLE_EQ(audio->volume(), 1.0);
  const std::vector<std::pair<double, double>> cases = {
      {0.6, 0.6}, {0, 0}, {1.5, 1}, {-0.2, 0}, {std::nan(""), 0}};
  // Ordered comparisons with NaN are false, so simple limits can let it through; here it must
  // become 0.
  for (const auto& [given, kept] : cases) {
    audio->setVolume(given);
    EXPECT_DOUBLE_EQ(audio->volume(), kept) << given;
    EXPECT_DOUBLE_EQ(null->masterVolume(), kept) << given;
  }
}

TEST(AudioCreate, FallsBackToSilenceWhenTheDeviceWillNotOpen) {
  std::vector<std::string> log;
  engine::setAudioLog([&](const std::string& line) { log.push_back(line); });
  const char* old = std::getenv("SDL_AUDIODRIVER");
  // Copied because the pointer from getenv may go stale once setenv changes the variable.
  const std::string saved = old ? old : "";
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  auto audio = Audio::create(true);
  // Restored before the assertions, since a failed ASSERT leaves the test at once. A variable that
  // was unset is removed again, as an empty one is not the same.
  old ? setenv("SDL_AUDIODRIVER", saved.c_str(), 1) : unsetenv("SDL_AUDIODRIVER");
  engine::setAudioLog(nullptr);

  ASSERT_NE(audio->nullBackend(), nullptr);
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].rfind("Audio device unavailable: running silent (", 0), 0u) << log[0];
  // Longer than the text with empty brackets, so a reason must stand between them.
  EXPECT_GT(log[0].size(), std::string("Audio device unavailable: running silent ()").size());

  log.clear();
  EXPECT_FALSE(Audio::create(false)->isReal());
  EXPECT_TRUE(log.empty());
}
