// The sound bank: every file ships in both forms, the platform picks the form, the master
// volume follows the stored setting and is set before the bank loads.

#include <filesystem>

#include "GameFixture.hpp"
#include "app/sounds.hpp"
#include "engine/audio/Audio.hpp"
#include "engine/audio/NullAudioBackend.hpp"
#include "engine/db/Database.hpp"

namespace fs = std::filesystem;
using apptest::GameFixture;
using apptest::GameRun;
using apptest::shippedDb;

TEST(SoundBank, EverySoundShipsInBothForms) {
  // The keys go into a set, so a key entered twice in the table would leave fewer than 38 and fail
  // the count at the end.
  std::set<std::string> keys;
  for (const auto& e : app::kSoundTable) {
    keys.insert(std::string(e.key));
    for (bool android : {false, true}) {
      const auto file = fs::path(TUMBIX_ASSETS_DIR) / app::soundFile(e.stem, android);
      EXPECT_TRUE(fs::is_regular_file(file)) << file;
    }
  }
  EXPECT_EQ(keys.size(), 38u);
}

// These keys are put together from parts, so a search for the whole name does not find their use.
// A key missing from the table would show only as a silent sound and a console line.
TEST(SoundBank, KeysFormedAtRunTimeNameSoundsOfTheBank) {
  std::set<std::string> keys;
  for (const auto& e : app::kSoundTable) keys.insert(std::string(e.key));
  std::vector<std::string> formed = {"LightOn", "Light", "ambientsound1", "ambientsound2"};
  // This gives nine keys, from cat1grunt1 to cat3grunt3.
  for (int cat = 1; cat <= 3; ++cat)
    for (int n = 1; n <= 3; ++n) formed.push_back("cat" + std::to_string(cat) + "grunt" + std::to_string(n));
  for (int n = 1; n <= 3; ++n) formed.push_back("bounce" + std::to_string(n));
  for (std::string stem : {"gutter", "satdish", "wind"})
    for (int n = 1; n <= 2; ++n) formed.push_back(stem + std::to_string(n));
  for (const auto& k : formed) EXPECT_TRUE(keys.count(k)) << k;
}

TEST_F(GameFixture, BankLoadsTheFilesOfThePlatformInTableOrder) {
  // Every key whose file is named otherwise, and one that is not: a swap of two files (the
  // lamp's switch-on and switch-off sounds) would go unheard by every other test.
  const std::pair<const char*, const char*> files[] = {
      {"hitground", "splat"},
      {"leaves", "leaves2"},
      {"paper", "catcoin"},
      {"ambientsound1", "ambientsound"},
      {"ambientsound2", "cityambient"},
      {"LightOn", "light"},
      {"Light", "lightoff"},
      {"tumbix", "tumbix2"},
      {"zap", "zap"},
  };
  for (std::string platform : {"ios", "android"}) {
    SCOPED_TRACE(platform);
    GameRun run;
    run.platform = platform;
    ASSERT_EQ(start(run), 0);
    const auto& bank = app::globals().sounds;
    // The sizes are asserted first, so the loop below cannot index past the end of the load order.
    ASSERT_EQ(bank.loadOrder().size(), app::kSoundTable.size());
    for (size_t i = 0; i < app::kSoundTable.size(); ++i)
      EXPECT_EQ(bank.loadOrder()[i], app::kSoundTable[i].key);
    for (const auto& [key, stem] : files) {
      const engine::Sound* s = bank.find(key);
      ASSERT_TRUE(s) << key;
      EXPECT_TRUE(s->loaded()) << key;
      // For the key hitground this expects splat.caf on ios and splat_o.ogg on android.
      EXPECT_EQ(fs::path(s->path()).filename(), std::string(stem) + (platform == "ios" ? ".caf" : "_o.ogg"))
          << key;
    }
  }
}

TEST_F(GameFixture, MasterVolumeFollowsTheStoredSetting) {
  struct Case {
    int stored;
    double volume;
  } cases[] = {{1, 0.6}, {0, 0.0}, {7, 0.0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    // Each round starts from the shipped file again, written over the copy that the round before
    // has used.
    fs::copy_file(shippedDb(), docFile(), fs::copy_options::overwrite_existing);
    {
      engine::Database d;
      ASSERT_TRUE(d.open(docFile()));
      ASSERT_TRUE(d.exec("UPDATE system SET volume = ?", {c.stored}));
    }
    ASSERT_EQ(start(), 0);
    auto* audio = app::globals().audio.get();
    EXPECT_DOUBLE_EQ(audio->volume(), c.volume);
    // The volume is set before the first sound loads.
    auto* null = audio->nullBackend();
    ASSERT_TRUE(null);
    const auto& calls = null->calls();
    // An empty list has no front, so this must stop the test before the first call is examined.
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front().kind, engine::NullAudioCall::Kind::Volume);
    EXPECT_DOUBLE_EQ(calls.front().volume, c.volume);
    // Sounds play as usual when silent.
    EXPECT_GT(app::playSound("button"), 0);
  }
}

TEST_F(GameFixture, UnknownSoundKeyPlaysNothingAndStillAnswers) {
  ASSERT_EQ(start(), 0);
  // The two flags start with the opposite of what is expected, so the checks at the end pass only
  // if the callback has really set them.
  bool answered = false, completed = true;
  const int channel = app::playSound("meow", {.onComplete = [&](const engine::AudioCompletion& c) {
                                       answered = true;
                                       completed = c.completed;
                                     }});
  // Channel 0 is the answer for a sound that did not play. The callback still has to come, so that
  // code waiting for the end of a sound is not left hanging.
  EXPECT_EQ(channel, 0);
  EXPECT_TRUE(printed("No sound named meow"));
  EXPECT_TRUE(app::globals().audio->nullBackend()->plays().empty());
  ticks(1);
  EXPECT_TRUE(answered);
  EXPECT_FALSE(completed);
}
