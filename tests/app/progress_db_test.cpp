// The progress database: damaged documents copies replaced, and the game's statements.

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "GameFixture.hpp"
#include "engine/db/Database.hpp"

namespace fs = std::filesystem;
using app::LevelColumn;
using app::LevelRange;
using apptest::GameFixture;
using apptest::shippedDb;

namespace {
std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}
void writeAll(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}
// A copy of the shipped file changed by one statement.
void writeAltered(const std::string& path, const std::string& sql) {
  fs::copy_file(apptest::shippedDb(), path, fs::copy_options::overwrite_existing);
  engine::Database d;
  ASSERT_TRUE(d.open(path));
  ASSERT_TRUE(d.exec(sql));
}
}  // namespace

TEST_F(GameFixture, UnusableDocumentsCopyIsMovedAsideAndReplaced) {
  const std::string shipped = readAll(shippedDb());
  struct Case {
    const char* what;
    std::function<void(const std::string&)> make;
  } cases[] = {
      {"not a database",
       [](const std::string& p) { writeAll(p, "these are not the cats you are looking for"); }},
      {"empty file", [](const std::string& p) { writeAll(p, ""); }},
      {"truncated", [&](const std::string& p) { writeAll(p, shipped.substr(0, shipped.size() / 2)); }},
      {"a level row missing",
       [](const std::string& p) { writeAltered(p, "DELETE FROM level WHERE level_nbr = 36"); }},
      {"two system rows", [](const std::string& p) { writeAltered(p, "INSERT INTO system VALUES (1, 0)"); }},
      {"text in a statistic",
       [](const std::string& p) { writeAltered(p, "UPDATE level SET splat = 'lots' WHERE level_nbr = 3"); }},
      {"a table missing", [](const std::string& p) { writeAltered(p, "DROP TABLE system"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(docs.path);
    fs::create_directories(docs.path);
    c.make(docFile());
    const std::string bad = readAll(docFile());
    lines.clear();
    testing::internal::CaptureStderr();  // the engine reports the failing reads
    const int status = start();
    testing::internal::GetCapturedStderr();
    ASSERT_EQ(status, 0);
    EXPECT_TRUE(printed("Database Present"));
    EXPECT_TRUE(printed("Database copy done"));
    const bool saysSo = std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
      return l.find("moved aside as tumbix.db.bad") != std::string::npos;
    });
    EXPECT_TRUE(saysSo);
    // The damaged file is kept as it was; the fresh copy is the shipped file and works.
    EXPECT_EQ(readAll(docFile("tumbix.db.bad")), bad);
    EXPECT_EQ(readAll(docFile()), shipped);
    EXPECT_TRUE(app::db().isOpen());
    EXPECT_EQ(app::ProgressDb::schemaProblem(app::db().conn()), "");
    ticks(3);
    EXPECT_EQ(app::scenes().currentSceneName(), "mainMenu");
  }
}

TEST_F(GameFixture, SecondDamagedCopyTakesTheNextFreeName) {
  writeAll(docFile("tumbix.db.bad"), "older");
  writeAll(docFile(), "damaged");
  testing::internal::CaptureStderr();
  ASSERT_EQ(start(), 0);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(readAll(docFile("tumbix.db.bad")), "older");
  EXPECT_EQ(readAll(docFile("tumbix.db.bad.2")), "damaged");
}

TEST_F(GameFixture, SettingsStatementsReadAndWriteTheSystemRow) {
  ASSERT_EQ(start(), 0);
  auto& db = app::db();
  EXPECT_EQ(db.rate(), 0);
  ASSERT_TRUE(db.setVolume(false));
  EXPECT_EQ(db.volume(), 0);
  EXPECT_FALSE(db.soundOn());
  ASSERT_TRUE(db.setVolume(true));
  EXPECT_TRUE(db.soundOn());
  ASSERT_TRUE(db.setRate(1));
  EXPECT_EQ(db.rate(), 1);
}

TEST_F(GameFixture, LevelStatementsBindValuesAndRefuseBadOnes) {
  ASSERT_EQ(start(), 0);
  auto& db = app::db();
  // Whole numbers are stored as integers, fractions to 14 significant digits.
  ASSERT_TRUE(db.setLevelValue(7, LevelColumn::AvgTime, 37.0 / 3.0));
  ASSERT_TRUE(db.setLevelValue(7, LevelColumn::HighScore, 9120));
  auto row = db.levelRow(7, {LevelColumn::AvgTime, LevelColumn::HighScore, LevelColumn::LevelName});
  ASSERT_TRUE(row);
  EXPECT_EQ(row->get("avg_time"), engine::Value(12.333333333333));
  EXPECT_EQ(row->get("high_score"), engine::Value(9120));
  EXPECT_FALSE(row->asText("level_name").empty());
  // Values that the level table cannot take change nothing.
  EXPECT_FALSE(db.setLevelValue(7, LevelColumn::HighScore, std::nan("")));
  EXPECT_FALSE(db.setLevelValue(7, LevelColumn::HighScore, INFINITY));
  EXPECT_FALSE(db.setLevelValue(7, LevelColumn::LevelName, 3));
  EXPECT_FALSE(db.setLevelValue(7, LevelColumn::LevelNbr, 8));
  EXPECT_EQ(db.levelValue(7, LevelColumn::HighScore), 9120.0);
  // No such level: no row.
  EXPECT_FALSE(db.levelRow(37, {LevelColumn::Locked}));
}

TEST_F(GameFixture, LossCountersAndSumsOverStages) {
  ASSERT_EQ(start(), 0);
  auto& db = app::db();
  EXPECT_EQ(db.countLoss(3, LevelColumn::Splat), 1);
  EXPECT_EQ(db.countLoss(3, LevelColumn::Splat), 2);
  EXPECT_EQ(db.countLoss(20, LevelColumn::Splat), 3);
  EXPECT_EQ(db.levelValue(3, LevelColumn::Splat), 2.0);
  EXPECT_FALSE(db.countLoss(3, LevelColumn::HighScore));  // not a counter

  for (int level : {1, 12, 13, 24, 25, 36}) ASSERT_TRUE(db.setLevelValue(level, LevelColumn::NumPosters, 3));
  EXPECT_EQ(db.sumLevels(LevelColumn::NumPosters, LevelRange::Stage1), 6.0);
  EXPECT_EQ(db.sumLevels(LevelColumn::NumPosters, LevelRange::Stage2), 6.0);
  EXPECT_EQ(db.sumLevels(LevelColumn::NumPosters, LevelRange::Stage3), 6.0);
  EXPECT_EQ(db.sumLevels(LevelColumn::NumPosters), 18.0);
  EXPECT_FALSE(db.sumLevels(LevelColumn::LevelName));
}

TEST_F(GameFixture, ResetOfProgressKeepsNamesAndSound) {
  ASSERT_EQ(start(), 0);
  auto& db = app::db();
  const std::string name = db.levelRow(5, {LevelColumn::LevelName})->asText("level_name");
  ASSERT_TRUE(db.setVolume(false));
  ASSERT_TRUE(db.setRate(1));
  for (int level = 1; level <= 36; ++level) {
    ASSERT_TRUE(db.unlockLevel(level));
    ASSERT_TRUE(db.setLevelValue(level, LevelColumn::HighScore, 5000));
    ASSERT_TRUE(db.setLevelValue(level, LevelColumn::AvgJumps, 2.5));
  }
  ASSERT_TRUE(db.countLoss(9, LevelColumn::CatLady));

  ASSERT_TRUE(db.resetProgress());
  EXPECT_EQ(db.sumLevels(LevelColumn::Locked), 35.0);
  EXPECT_EQ(db.levelValue(1, LevelColumn::Locked), 0.0);
  for (LevelColumn c : {LevelColumn::HighScore, LevelColumn::AvgJumps, LevelColumn::CatLady})
    EXPECT_EQ(db.sumLevels(c), 0.0);
  EXPECT_EQ(db.rate(), 0);
  EXPECT_EQ(db.volume(), 0);
  EXPECT_EQ(db.levelRow(5, {LevelColumn::LevelName})->asText("level_name"), name);
}

TEST_F(GameFixture, StatementsOnAClosedDatabaseAreHarmless) {
  ASSERT_EQ(start(), 0);
  auto& db = app::db();
  db.close();
  testing::internal::CaptureStderr();
  EXPECT_FALSE(db.volume());
  EXPECT_FALSE(db.soundOn());
  EXPECT_FALSE(db.setVolume(true));
  EXPECT_FALSE(db.countLoss(1, LevelColumn::Splat));
  EXPECT_FALSE(db.sumLevels(LevelColumn::HighScore));
  EXPECT_FALSE(db.resetProgress());
  testing::internal::GetCapturedStderr();
}
