#pragma once
// The progress database: the shipped "tumbix.db" copied once into the documents folder, checked
// and opened at start-up, and the game's statements on it. Values always enter as bound
// parameters; column names come only from the fixed table below.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/db/Database.hpp"

namespace app {

inline constexpr const char* kDbFile = "tumbix.db";
inline constexpr int kLevelCount = 36;

// The columns of the `level` table.
enum class LevelColumn {
  LevelNbr,
  LevelName,
  Locked,
  BestTime,
  HighScore,
  TotalWin,
  Splat,
  Electricity,
  CatLady,
  AnimalControl,
  NumPosters,
  AvgTime,
  AvgJumps,
  TotalTime,
  TotalJumps,
  TargetTime,
};
std::string_view columnName(LevelColumn c);
// Every column but `level_name` and `target_time` must hold a number in every row.
bool isNumericColumn(LevelColumn c);
// The four loss counters.
bool isLossCounter(LevelColumn c);
std::span<const LevelColumn> allLevelColumns();

// Ranges of levels that sums run over.
enum class LevelRange { All, Stage1, Stage2, Stage3 };

// The outcome of installing and opening the database.
struct DbInitResult {
  bool ok = false;
  std::string error;  // one line naming the file or folder, when !ok
  // Opened, but the game cannot write it (a read-only file or folder, a full disk, a file it
  // could not mend): progress is not saved.
  bool readOnly = false;
  // Why, in words for the player ("the disk is full"), when readOnly.
  std::string readOnlyReason;
};

class ProgressDb {
 public:
  // How long start-up waits for another program that holds the file locked.
  static constexpr int kStartupLockWaitMs = 30000;
  // How long, at most, the reads after a save that gave up on a lock still wait for it, once
  // on each screen: the screen that follows a lost save can still show itself whole.
  static constexpr int kReadsAfterLostSaveMs = 2000;

  // Installs the documents copy when `existed` is false and opens it. Console lines: "Database
  // not present :copying" and "Database copy done" when a copy is made, "Database Present"
  // otherwise. A copy whose tables are sound but that holds bad values (text or nothing where a
  // number belongs, missing or extra rows) is mended: its old file is kept as "tumbix.db.bad" (a
  // number added if that is taken), only the bad values and rows are set afresh (from the shipped
  // file; a level's lock from the wins around it), and the console names them. A copy that is damaged beyond
  // that is moved aside under the same name and replaced by a fresh one. A file that another program holds
  // locked is waited for, and never taken for damaged: when the lock outlasts the wait, start-up fails with a
  // line saying so and the file is left as it is. A copy with bad values that cannot be kept aside
  // or mended (a read-only file or folder, a full disk) is used as it is, read-only. A journal
  // left beside a missing copy is moved aside before the fresh copy is made, so that SQLite never
  // plays an old file's pages into it.
  DbInitResult init(const std::string& documentsDir, const std::string& resourcesDir, bool existed);
  void setStartupLockWait(int ms) { startupLockWaitMs_ = ms; }

  // What is wrong with an open database (empty when it holds what the game needs).
  static std::string schemaProblem(engine::Database& db);

  // Called the first time in a run that a save fails (a write, or the work of a transaction, met
  // a failure of the database), with why in words for the player; never again in that run, and
  // not at all when start-up found that progress cannot be saved (it says so itself).
  void setSaveFailureHandler(std::function<void(const std::string& reason)> fn) {
    onSaveFailure_ = std::move(fn);
  }
  // Why the last failed statement failed, in words for the player.
  std::string failureReason() const;

  bool isOpen() const { return db_.isOpen(); }
  void close() { db_.close(); }
  engine::Database& conn() { return db_; }
  const std::string& path() const { return db_.path(); }

  // ---- settings (the `system` row) ----
  std::optional<std::int64_t> volume();
  // Sound on when `volume` is 1.
  bool soundOn() { return volume().value_or(0) == 1; }
  bool setVolume(bool on);
  std::optional<std::int64_t> rate();
  bool setRate(std::int64_t value);

  // ---- level rows ----
  // The named columns of one level's row; nullopt when there is no such row or on failure.
  std::optional<engine::Row> levelRow(int level, std::span<const LevelColumn> columns);
  std::optional<engine::Row> levelRow(int level, std::initializer_list<LevelColumn> columns) {
    bool failed = false;
    return levelRow(level, columns, failed);
  }
  // As levelRow, with `failed` telling a statement that failed from a level without a row.
  std::optional<engine::Row> levelRow(int level, std::span<const LevelColumn> columns, bool& failed);
  std::optional<engine::Row> levelRow(int level, std::initializer_list<LevelColumn> columns, bool& failed) {
    return levelRow(level, std::span<const LevelColumn>(columns.begin(), columns.size()), failed);
  }
  std::optional<double> levelValue(int level, LevelColumn column);
  // The level's name as last read (names never change: they are read at start-up, and again by
  // every read of the row that takes them); empty when it was never read. What a screen shows
  // when the file cannot be read just then.
  std::string knownLevelName(int level) const;
  // Writes one numeric column of one level (whole numbers as integers, others to 14 significant
  // digits). Refuses a non-finite value or a non-numeric column.
  bool setLevelValue(int level, LevelColumn column, double value);
  bool unlockLevel(int level);
  // Adds one to a loss counter of a level in one statement; returns the counter's sum over all
  // levels afterwards.
  std::optional<std::int64_t> countLoss(int level, LevelColumn counter);
  // sum(column) over a range of levels (0 over an empty range).
  std::optional<double> sumLevels(LevelColumn column, LevelRange range = LevelRange::All);

  // Every level locked but level 1, every statistic 0, the review prompt allowed again; names,
  // target times and the sound setting kept. One transaction.
  bool resetProgress();

  // Runs fn in one transaction (rolled back on any failure).
  bool transaction(const std::function<bool()>& fn);

 private:
  // Passes a write's outcome on; a write that failed on the database, outside a transaction
  // (which tells for all its work), is told once.
  bool saved(bool ok, std::uint64_t failuresBefore);
  // Opens the documents copy as it is, read-only, for the reason given.
  DbInitResult useReadOnly(const std::string& path, const std::string& reason);

  // Keeps the names a read of level rows found.
  void noteLevelNames(const std::vector<engine::Row>& rows);

  engine::Database db_;
  std::vector<std::string> levelNames_ = std::vector<std::string>(kLevelCount + 1);
  std::function<void(const std::string&)> onSaveFailure_;
  bool saveFailureTold_ = false;
  int startupLockWaitMs_ = kStartupLockWaitMs;
};

}  // namespace app
