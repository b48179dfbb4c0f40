// The progress database: damaged documents copies replaced, and the game's statements.

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <gmock/gmock.h>

#include "GameFixture.hpp"
#include "engine/db/Database.hpp"

namespace fs = std::filesystem;
using app::LevelColumn;
using app::LevelRange;
using apptest::GameFixture;
using apptest::GameRun;
using apptest::shippedDb;

namespace {
// A file that cannot be opened reads as an empty string rather than an error, so tests that care
// whether a file is there ask fs::exists as well.
std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}
// Replaces whatever the file held. The stream is a temporary, so it is flushed and closed at the
// end of the statement, before the game can open the file.
void writeAll(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}
// A copy of the shipped file changed by a few statements.
void writeAltered(const std::string& path, std::initializer_list<const char*> statements) {
  fs::copy_file(apptest::shippedDb(), path, fs::copy_options::overwrite_existing);
  engine::Database d;
  // A failed ASSERT returns from this helper only; the calling test goes on with the failure
  // recorded. It also needs the helper to return void.
  ASSERT_TRUE(d.open(path));
  for (const char* sql : statements) ASSERT_TRUE(d.exec(sql)) << sql;
}
// The braces pick the initializer_list overload; passing sql bare would call this function again
// without end.
void writeAltered(const std::string& path, const char* sql) { writeAltered(path, {sql}); }

// Makes a file or folder unwritable for as long as it lives, even for root (who passes over
// permissions, but not over the immutable mark). ok() is false when neither can be set here.
class Unwritable {
 public:
  explicit Unwritable(std::string path) : path_(std::move(path)) {
    if (geteuid() != 0) {
      // Only the write bits go, so the file can still be opened for reading and compared. With ec_
      // a refusal comes back as a value instead of an exception, and the test can skip.
      fs::permissions(path_, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                      fs::perm_options::remove, ec_);
      ok_ = !ec_;
      return;
    }
    ok_ = setImmutable(true);
  }
  // Undoes only what the constructor managed to do. It has to run before the folder is emptied or
  // written again, so tests end the object's life (or reset its pointer) before their next case.
  ~Unwritable() {
    if (!ok_) return;
    if (geteuid() != 0)
      fs::permissions(path_, fs::perms::owner_write, fs::perm_options::add, ec_);
    else
      setImmutable(false);
  }
  bool ok() const { return ok_; }

 private:
  bool setImmutable(bool on) {
    // Reading is enough to change the flags, and an immutable file can still be opened this way,
    // which lets the same function take the mark off again.
    const int fd = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK);
    if (fd < 0) return false;
    int flags = 0;
    bool done = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    // Changes the one bit and carries the others over: flags of 0x80000 become 0x80010 when set
    // and 0x80000 again when cleared.
    flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
    // Nothing is written when the flags could not be read: they would still be the 0 from above,
    // and storing that would wipe the file's other flags.
    done = done && ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    ::close(fd);
    return done;
  }
  std::string path_;
  std::error_code ec_;
  bool ok_ = false;
};

// Holds the documents copy locked, as another program writing it would, for `ms`.
std::thread holdLocked(const std::string& path, int ms) {
  // Shared, because the connection must outlive this function: the thread's lambda holds its own
  // reference until the COMMIT has run.
  auto other = std::make_shared<engine::Database>();
  EXPECT_TRUE(other->open(path));
  // The lock is taken on the caller's thread, so it is already held when this function returns and
  // the game cannot slip in first. The caller must join the returned thread, since destroying a
  // joinable one ends the program.
  EXPECT_TRUE(other->exec("BEGIN EXCLUSIVE"));
  return std::thread([other, ms] {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    other->exec("COMMIT");
  });
}
}  // namespace

// Each case builds one kind of unusable file, starts the game on it and checks both halves of the
// result: the old bytes under the .bad name and a working shipped copy in their place.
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
      {"a table missing", [](const std::string& p) { writeAltered(p, "DROP TABLE system"); }},
      {"a column missing",
       [](const std::string& p) { writeAltered(p, "ALTER TABLE level DROP COLUMN avg_jumps"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // An empty folder for each case keeps the name tumbix.db.bad free. With the last case's file
    // still there, the next would be set aside as tumbix.db.bad.2 and the checks below would fail.
    fs::remove_all(docs.path);
    fs::create_directories(docs.path);
    c.make(docFile());
    // Taken before the start, which moves the file away.
    const std::string bad = readAll(docFile());
    lines.clear();
    testing::internal::CaptureStderr();  // the engine reports the failing reads
    const int status = start();
    testing::internal::GetCapturedStderr();
    // Checked only after the capture has ended: a failing ASSERT leaves the test at once, and a
    // capture left open would disturb the next one.
    ASSERT_EQ(status, 0);
    // Both lines are expected: a file was found, and then a fresh copy was made all the same.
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
    // The first scene is swapped in after 50 ms, so the menu needs a few ticks to become current.
    ticks(3);
    EXPECT_EQ(app::scenes().currentSceneName(), "mainMenu");
  }
}

// Unlike an unusable file, one with single bad values is mended and stays in use. Each case lays
// the same progress, adds its damage, and then checks the mended value beside the good ones.
TEST_F(GameFixture, BadValuesAreMendedAndEveryGoodOneIsKept) {
  // Progress made before the damage: level 2 won, a best time and a splat on level 3, silence.
  const auto progress = {"UPDATE level SET total_win = 1, high_score = 4321, locked = 0 WHERE level_nbr <= 2",
                         "UPDATE level SET locked = 0, best_time = 17, splat = 4 WHERE level_nbr = 3",
                         "UPDATE system SET volume = 0"};
  // The level table again, without its constraints, as an older or hand-edited file may have it.
  const auto unconstrained = {"CREATE TABLE loose AS SELECT * FROM level", "DROP TABLE level",
                              "ALTER TABLE loose RENAME TO level"};
  struct Case {
    const char* what;
    // CREATE TABLE ... AS SELECT copies the values but not the constraints, so the rebuilt table
    // accepts the NULLs that this case puts in.
    bool loose;  // the level table without its constraints
    std::vector<const char*> damage;
    // Compared as part of a console line, so the order of levels and columns in it matters.
    const char* said;  // what the console names as mended
    std::function<void(app::ProgressDb&)> check;
  } cases[] = {
      {"text in a statistic",
       false,
       {"UPDATE level SET splat = 'lots' WHERE level_nbr = 5"},
       "level 5 (splat)",
       [](app::ProgressDb& db) { EXPECT_EQ(db.levelValue(5, LevelColumn::Splat), 0.0); }},
      {"nothing where numbers belong",
       true,
       {"UPDATE level SET high_score = NULL, avg_time = NULL WHERE level_nbr = 9"},
       "level 9 (high_score, avg_time)",
       [](app::ProgressDb& db) { EXPECT_EQ(db.levelValue(9, LevelColumn::AvgTime), 0.0); }},
      {"a lock that is no number after a won level",
       false,
       {"UPDATE level SET locked = 'x' WHERE level_nbr IN (3, 4)"},
       "level 3 (locked) set afresh; level 4 (locked) set afresh",
       [](app::ProgressDb& db) {
         // A lost lock is worked out from the level before: level 2 has total_win = 1, so level 3
         // opens. Level 3 is open but was given no win, so level 4 is locked.
         EXPECT_EQ(db.levelValue(3, LevelColumn::Locked), 0.0);  // level 2 was won
         EXPECT_EQ(db.levelValue(4, LevelColumn::Locked), 1.0);
       }},
      {"a level row missing",
       false,
       {"DELETE FROM level WHERE level_nbr = 36"},
       "level 36 refilled",
       [](app::ProgressDb& db) {
         EXPECT_EQ(db.levelRow(36, {LevelColumn::LevelName})->asText("level_name"), "Top of the City");
       }},
      {"two settings rows",
       false,
       {"INSERT INTO system VALUES (1, 1)"},
       "extra settings rows removed",
       nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(docs.path);
    fs::create_directories(docs.path);
    fs::copy_file(shippedDb(), docFile());
    {
      engine::Database d;
      ASSERT_TRUE(d.open(docFile()));
      // Progress first, then the loosened table, then the damage: the rebuilt table must carry the
      // progress over, and the damage needs the constraints gone.
      for (const char* sql : progress) ASSERT_TRUE(d.exec(sql));
      if (c.loose) {
        for (const char* sql : unconstrained) ASSERT_TRUE(d.exec(sql));
      }
      for (const char* sql : c.damage) ASSERT_TRUE(d.exec(sql)) << sql;
    }
    const std::string bad = readAll(docFile());
    lines.clear();
    testing::internal::CaptureStderr();
    const int status = start();
    testing::internal::GetCapturedStderr();
    ASSERT_EQ(status, 0);
    // No fresh copy was made, so the values checked below can only come from the player's own
    // file.
    EXPECT_FALSE(printed("Database copy done"));
    const bool saysSo = std::any_of(lines.begin(), lines.end(), [&](const std::string& l) {
      // One line has to say both what was mended and where the old file went.
      return l.find(c.said) != std::string::npos &&
             l.find("the old file is kept as tumbix.db.bad") != std::string::npos;
    });
    EXPECT_TRUE(saysSo) << (lines.empty() ? "" : lines.back());
    EXPECT_EQ(readAll(docFile("tumbix.db.bad")), bad);
    auto& db = app::db();
    EXPECT_EQ(app::ProgressDb::schemaProblem(db.conn()), "");
    // The good values are kept.
    EXPECT_EQ(db.levelValue(2, LevelColumn::HighScore), 4321.0);
    EXPECT_EQ(db.levelValue(3, LevelColumn::BestTime), 17.0);
    EXPECT_EQ(db.levelValue(2, LevelColumn::TotalWin), 1.0);
    // In the case with two settings rows the added row holds 1 in both columns, so a 0 here shows
    // that the original row is the one kept.
    EXPECT_EQ(db.volume(), 0);
    EXPECT_EQ(db.levelValue(3, LevelColumn::Splat), 4.0);
    // The settings case has no check of its own, and calling an empty std::function would throw.
    if (c.check) c.check(db);
  }
}

TEST_F(GameFixture, AFileHeldLockedIsWaitedForAndNeverSetAside) {
  writeAltered(docFile(), "UPDATE level SET high_score = 777 WHERE level_nbr = 4");
  // Held for longer than a moment: start-up waits, then opens it as it is.
  std::thread release = holdLocked(docFile(), 2500);
  const int status = start();
  // Joined before the ASSERT, which could otherwise leave the test with the thread still joinable
  // and end the whole program.
  release.join();
  ASSERT_EQ(status, 0);
  EXPECT_FALSE(fs::exists(docFile("tumbix.db.bad")));
  EXPECT_EQ(app::db().levelValue(4, LevelColumn::HighScore), 777.0);
  stop();

  // Held for longer than start-up waits: it ends saying so, and the file stays as it is.
  const std::string before = readAll(docFile());
  engine::Database other;
  ASSERT_TRUE(other.open(docFile()));
  ASSERT_TRUE(other.exec("BEGIN EXCLUSIVE"));
  // A separate ProgressDb is used so that its wait can be cut short and the error of init read
  // directly.
  app::ProgressDb db;
  db.setStartupLockWait(200);
  testing::internal::CaptureStderr();
  const auto r = db.init(docs.path, TUMBIX_ASSETS_DIR, true);
  testing::internal::GetCapturedStderr();
  // Ends the lock without changing a byte, so the comparison with the earlier contents is fair.
  other.exec("ROLLBACK");
  EXPECT_FALSE(r.ok);
  EXPECT_THAT(r.error, testing::HasSubstr("is in use by another program"));
  EXPECT_FALSE(fs::exists(docFile("tumbix.db.bad")));
  EXPECT_EQ(readAll(docFile()), before);
}

TEST_F(GameFixture, ProgressThatCannotBeSavedIsToldToThePlayerOnce) {
  // The folder matters as much as the file: SQLite creates its journal beside the database, so a
  // write fails in a read-only folder even when the file itself is writable.
  for (const bool folder : {false, true}) {
    SCOPED_TRACE(folder ? "a read-only folder" : "a read-only file");
    fs::copy_file(shippedDb(), docFile(), fs::copy_options::overwrite_existing);
    // Lives for one turn of the loop, so the file or folder is writable again before the next turn
    // copies over it.
    Unwritable locked(folder ? docs.path : docFile());
    if (!locked.ok()) GTEST_SKIP() << "cannot make a file unwritable here";
    lines.clear();
    GameRun run;
    run.offline = true;  // the login fails too: its alert must not be lost
    testing::internal::CaptureStderr();
    ASSERT_EQ(start(run), 0);
    ticks(5);
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
      // rfind from position 0 matches only at the start of the line.
      return l.rfind("Progress cannot be saved: ", 0) == 0;
    }));
    auto& alerts = game->alerts();
    ASSERT_TRUE(alerts.isAlertOpen());
    EXPECT_EQ(alerts.title(), "Tumbix!");
    EXPECT_THAT(alerts.message(), testing::HasSubstr("Your progress cannot be saved"));
    // Alerts queue up: answering the one about progress brings up the one about the login.
    ASSERT_TRUE(alerts.answerAlert(1));
    ASSERT_TRUE(alerts.isAlertOpen());
    EXPECT_EQ(alerts.title(), "Not Connected");
    ASSERT_TRUE(alerts.answerAlert(1));
    // Time enough for a repeated alert to appear, if the game were to raise one.
    ticks(60);
    EXPECT_FALSE(alerts.isAlertOpen());
    stop();
  }
}

TEST_F(GameFixture, SecondDamagedCopyTakesTheNextFreeName) {
  // With this name taken, the damaged copy must go to tumbix.db.bad.2 and leave the older file's
  // bytes alone.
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
  // The setter takes a bool and the column holds it as 0 or 1; soundOn() gives the same setting
  // back as a bool.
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
  // Two columns are refused whatever the number: the name is text, and the level number tells the
  // rows apart.
  EXPECT_FALSE(db.setLevelValue(7, LevelColumn::LevelName, 3));
  EXPECT_FALSE(db.setLevelValue(7, LevelColumn::LevelNbr, 8));
  EXPECT_EQ(db.levelValue(7, LevelColumn::HighScore), 9120.0);
  // No such level: no row.
  EXPECT_FALSE(db.levelRow(37, {LevelColumn::Locked}));
}

TEST_F(GameFixture, LossCountersAndSumsOverStages) {
  ASSERT_EQ(start(), 0);
  auto& db = app::db();
  // The count goes up on the given level, but the result is the sum over all levels: 1, then 2 on
  // level 3, then 3 after one loss on level 20, while level 3 itself still holds 2.
  EXPECT_EQ(db.countLoss(3, LevelColumn::Splat), 1);
  EXPECT_EQ(db.countLoss(3, LevelColumn::Splat), 2);
  EXPECT_EQ(db.countLoss(20, LevelColumn::Splat), 3);
  EXPECT_EQ(db.levelValue(3, LevelColumn::Splat), 2.0);
  EXPECT_FALSE(db.countLoss(3, LevelColumn::HighScore));  // not a counter

  // The first and last level of each stage (1-12, 13-24, 25-36) get 3 each, so a range off by one
  // at either end misses the expected 2 x 3 = 6. All six levels make 18.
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
  // Every level is given nonzero values, so a single row missed by the reset would show in the
  // sums below.
  for (int level = 1; level <= 36; ++level) {
    ASSERT_TRUE(db.unlockLevel(level));
    ASSERT_TRUE(db.setLevelValue(level, LevelColumn::HighScore, 5000));
    ASSERT_TRUE(db.setLevelValue(level, LevelColumn::AvgJumps, 2.5));
  }
  ASSERT_TRUE(db.countLoss(9, LevelColumn::CatLady));

  ASSERT_TRUE(db.resetProgress());
  // Only level 1 is open after a reset, so 35 of the 36 locks are 1.
  EXPECT_EQ(db.sumLevels(LevelColumn::Locked), 35.0);
  EXPECT_EQ(db.levelValue(1, LevelColumn::Locked), 0.0);
  for (LevelColumn c : {LevelColumn::HighScore, LevelColumn::AvgJumps, LevelColumn::CatLady})
    EXPECT_EQ(db.sumLevels(c), 0.0);
  // The rate goes back to 0 although it was set to 1, while the volume keeps the 0 chosen before
  // the reset.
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

namespace {
// The next write to `path` meets a full disk: the file is /dev/full.
void fullDiskAt(const std::string& path) { fs::create_symlink("/dev/full", path); }

bool anyLineHas(const std::vector<std::string>& lines, const std::string& part) {
  return std::any_of(lines.begin(), lines.end(),
                     [&](const std::string& l) { return l.find(part) != std::string::npos; });
}
}  // namespace

TEST_F(GameFixture, AJournalLeftWithoutItsDatabaseIsSetAsideBeforeTheFreshCopy) {
  // An earlier copy with a won level, whose write was cut off mid-transaction (the pages it had
  // changed already on the disk, the journal holding the old ones), and then deleted.
  writeAltered(docFile(), "UPDATE level SET total_win = 3, high_score = 4321 WHERE level_nbr = 2");
  // The half-finished write is made in a child process, which can end mid-transaction without
  // taking the test down with it.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    engine::Database d;
    // A cache of one page makes SQLite write changed pages to the file before any commit, and it
    // must put their old contents in the journal first. The filler, 300 rows of 1000 random bytes,
    // is far more than such a cache can hold.
    const bool ok = d.open(docFile()) && d.exec("PRAGMA cache_size = 1") && d.exec("BEGIN IMMEDIATE") &&
                    d.exec("UPDATE level SET high_score = 0") && d.exec("CREATE TABLE filler (b)") &&
                    d.exec("INSERT INTO filler SELECT randomblob(1000) FROM level, level LIMIT 300");
    // _Exit runs no destructors, so the connection is not closed and SQLite gets no chance to roll
    // back and remove the journal.
    std::_Exit(ok ? 0 : 1);  // ends with the transaction open, as a crash would
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  const std::string journal = readAll(docFile("tumbix.db-journal"));
  ASSERT_FALSE(journal.empty());
  // Only the database goes. A journal left beside a new file of the same name would be taken by
  // SQLite for that file's own and played back into it, bringing the old score of 4321 with it.
  fs::remove(docFile());

  ASSERT_EQ(start(), 0);
  // The fresh copy is the shipped file: no old win came back into it.
  EXPECT_EQ(app::db().levelValue(2, LevelColumn::HighScore), 0.0);
  EXPECT_EQ(app::db().levelValue(2, LevelColumn::TotalWin), 0.0);
  stop();
  // Compared after the game has stopped, so its connection no longer has the file open.
  EXPECT_EQ(readAll(docFile()), readAll(shippedDb()));
  EXPECT_FALSE(fs::exists(docFile("tumbix.db-journal")));
  EXPECT_EQ(readAll(docFile("tumbix.db-journal.bad")), journal);
  EXPECT_TRUE(anyLineHas(lines, "moved aside as tumbix.db-journal.bad"));
}

TEST_F(GameFixture, AFirstStartThatCannotWriteSaysWhy) {
  struct Case {
    const char* what;
    std::function<std::unique_ptr<Unwritable>()> make;
    // The reason depends on how the folder was blocked: missing permission bits give EACCES, the
    // immutable mark gives EPERM.
    std::vector<std::string> reasons;  // one of these
  } cases[] = {
      {"a folder the game may not write in",
       [&] { return std::make_unique<Unwritable>(docs.path); },
       {std::strerror(EACCES), std::strerror(EPERM)}},
      {"a full disk",
       [&] {
         // The copy is written under the .tmp name first. Opening that name follows the link to
         // /dev/full, where each write fails with ENOSPC.
         fullDiskAt(docFile("tumbix.db.tmp"));
         return nullptr;
       },
       {std::strerror(ENOSPC)}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(docs.path);
    fs::create_directories(docs.path);
    auto unwritable = c.make();
    if (unwritable && !unwritable->ok()) GTEST_SKIP() << "cannot make a folder unwritable here";
    testing::internal::CaptureStderr();
    const int status = start();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 1);
    EXPECT_THAT(err, testing::HasSubstr("tumbix: cannot write"));
    EXPECT_TRUE(std::any_of(c.reasons.begin(), c.reasons.end(), [&](const std::string& r) {
      return err.find(": " + r) != std::string::npos;
    })) << err;
    EXPECT_FALSE(fs::exists(docFile()));
    // Lifted before the next turn, whose remove_all could not empty a folder that is still
    // blocked.
    unwritable.reset();
    stop();
  }
}

// The bad value here could be mended, but the old file cannot be kept or the database not written.
// The game then runs on the file as it is, and every byte of it must survive.
TEST_F(GameFixture, BadValuesThatCannotBeMendedAreKeptAndUsedReadOnly) {
  struct Case {
    const char* what;
    std::function<std::unique_ptr<Unwritable>()> make;
    const char* said;  // in the alert
  } cases[] = {
      {"a read-only file", [&] { return std::make_unique<Unwritable>(docFile()); }, "cannot write to"},
      {"a read-only folder", [&] { return std::make_unique<Unwritable>(docs.path); }, "cannot write to"},
      {"a full disk",
       [&] {
         // The old file is copied aside through this name before anything is mended, so a full
         // disk here stops the mending and leaves the database untouched.
         fullDiskAt(docFile("tumbix.db.bad.tmp"));
         return nullptr;
       },
       "the disk is full"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(docs.path);
    fs::create_directories(docs.path);
    writeAltered(docFile(),
                 {"UPDATE level SET total_win = 1, high_score = 4321, locked = 0 WHERE level_nbr <= 2",
                  "UPDATE level SET splat = 'lots' WHERE level_nbr = 5"});
    const std::string before = readAll(docFile());
    // Made after the damaged file has been written and read, since nothing can be changed there
    // once the block is on.
    auto unwritable = c.make();
    if (unwritable && !unwritable->ok()) GTEST_SKIP() << "cannot make a file unwritable here";
    lines.clear();
    testing::internal::CaptureStderr();
    const int status = start();
    ticks(3);
    testing::internal::GetCapturedStderr();
    ASSERT_EQ(status, 0);
    // The progress is all there, and the game says that it cannot keep more.
    EXPECT_EQ(app::db().levelValue(2, LevelColumn::HighScore), 4321.0);
    ASSERT_TRUE(game->alerts().isAlertOpen());
    EXPECT_THAT(game->alerts().message(), testing::HasSubstr("Your progress cannot be saved: "));
    EXPECT_THAT(game->alerts().message(), testing::HasSubstr(c.said));
    testing::internal::CaptureStderr();
    EXPECT_FALSE(app::db().setLevelValue(3, LevelColumn::HighScore, 10));
    testing::internal::GetCapturedStderr();
    ASSERT_TRUE(game->alerts().answerAlert(1));
    EXPECT_FALSE(game->alerts().isAlertOpen());  // told once: the failed write adds nothing
    stop();
    // After stop(), so the game never sees the file become writable while it runs, and before the
    // next turn clears the folder.
    unwritable.reset();
    EXPECT_EQ(readAll(docFile()), before);
    EXPECT_FALSE(fs::exists(docFile("tumbix.db.bad")));
    // A fresh copy would have thrown away the win on level 2, so none may be made here.
    EXPECT_FALSE(printed("Database copy done"));
  }
}
