/*
 * Keeps the player's progress in a SQLite file and gets that file into a usable state at start-up.
 * init() copies the shipped database when there is none, then sorts what it opens into sound,
 * holding bad values, damaged or locked, and accordingly uses, mends, replaces or refuses it. The
 * reads and writes of play rely on that check, for example on 36 level rows and one settings row.
 * Writes made during play pass through saved(), which compares failure counts and tells the player
 * about the first lost save. Level names are also kept in memory, so they can be given without a
 * query.
 */
#include "app/progressDb.hpp"

#include <unistd.h>

#include <array>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

#include "app/globals.hpp"

namespace app {

namespace fs = std::filesystem;

namespace {

struct ColumnInfo {
  LevelColumn column;
  std::string_view name;
  // True for columns that must hold an integer or real. valueProblem() and mendValues() check
  // these, and setLevelValue() and sumLevels() refuse the others.
  bool numeric;
};

// info() uses the enumerator's value as an index here, so the rows must stay in the order of
// LevelColumn. A row out of place would pair a column with another one's name and pass unnoticed.
constexpr std::array<ColumnInfo, 16> kColumns{{
    {LevelColumn::LevelNbr, "level_nbr", true},
    {LevelColumn::LevelName, "level_name", false},
    {LevelColumn::Locked, "locked", true},
    {LevelColumn::BestTime, "best_time", true},
    {LevelColumn::HighScore, "high_score", true},
    {LevelColumn::TotalWin, "total_win", true},
    {LevelColumn::Splat, "splat", true},
    {LevelColumn::Electricity, "electricity", true},
    {LevelColumn::CatLady, "cat_lady", true},
    {LevelColumn::AnimalControl, "animal_control", true},
    {LevelColumn::NumPosters, "num_posters", true},
    {LevelColumn::AvgTime, "avg_time", true},
    {LevelColumn::AvgJumps, "avg_jumps", true},
    {LevelColumn::TotalTime, "total_time", true},
    {LevelColumn::TotalJumps, "total_jumps", true},
    {LevelColumn::TargetTime, "target_time", false},
}};

constexpr std::array<LevelColumn, 16> kAllColumns{
    LevelColumn::LevelNbr,  LevelColumn::LevelName,     LevelColumn::Locked,     LevelColumn::BestTime,
    LevelColumn::HighScore, LevelColumn::TotalWin,      LevelColumn::Splat,      LevelColumn::Electricity,
    LevelColumn::CatLady,   LevelColumn::AnimalControl, LevelColumn::NumPosters, LevelColumn::AvgTime,
    LevelColumn::AvgJumps,  LevelColumn::TotalTime,     LevelColumn::TotalJumps, LevelColumn::TargetTime,
};

const ColumnInfo& info(LevelColumn c) { return kColumns[static_cast<size_t>(c)]; }

// Gives a clause with a leading space, ready to append to a SELECT without a WHERE. The stages
// meet at 12/13 and 24/25: level 12 counts in Stage1, 13 and 24 in Stage2, 25 in Stage3.
std::string_view rangeClause(LevelRange r) {
  switch (r) {
    case LevelRange::All: return "";
    case LevelRange::Stage1: return " WHERE level_nbr < 13";
    case LevelRange::Stage2: return " WHERE level_nbr > 12 AND level_nbr < 25";
    case LevelRange::Stage3: return " WHERE level_nbr > 24";
  }
  return "";
}

// Words for the player for a system error of writing in `folder`.
std::string writeErrorReason(int err, const fs::path& folder) {
  if (err == ENOSPC || err == EDQUOT || err == EFBIG) return "the disk is full";
  if (err == EACCES || err == EPERM || err == EROFS) return "the game cannot write to " + folder.string();
  return std::strerror(err);
}

// Copies `from` over `target` through a temporary file in the same folder: written, flushed to
// the disk, then renamed, so the target is never half written. Returns 0, or the system's error
// (errno) with `error` naming the file and the reason.
int copyFile(const fs::path& from, const fs::path& target, std::string& error) {
  std::ifstream in(from, std::ios::binary);
  if (!in) {
    error = "cannot read the game's progress database " + from.string();
    return EIO;
  }
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) {
    error = "cannot read the game's progress database " + from.string();
    return EIO;
  }
  const fs::path tmp = target.string() + ".tmp";
  std::FILE* f = std::fopen(tmp.c_str(), "wb");
  if (!f) {
    // Saved at once, because building the message below may change errno.
    const int err = errno;
    error =
        "cannot write in the documents folder " + target.parent_path().string() + ": " + std::strerror(err);
    return err;
  }
  int err = 0;
  // Keeps the first error: a later step that fails because of an earlier one does not hide the
  // cause. EIO stands in when a step fails without setting errno.
  auto check = [&](bool ok) {
    if (!ok && err == 0) err = errno ? errno : EIO;
    return ok;
  };
  errno = 0;
  bool ok = check(std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size());
  // The call stands before "&& ok" so that it runs even after a failed step; written the other way
  // round, a failed write would skip fclose and leak the file.
  ok = check(std::fflush(f) == 0) && ok;
  ok = check(::fsync(fileno(f)) == 0) && ok;
  ok = check(std::fclose(f) == 0) && ok;
  std::error_code ec;
  if (ok) fs::rename(tmp, target, ec);
  if (ok && ec) err = ec.value();
  if (!ok || ec) {
    // This overwrites ec, which is why the rename's error was moved into err beforehand.
    fs::remove(tmp, ec);
    error = "cannot write " + target.string() + ": " + std::strerror(err);
    return err;
  }
  return 0;
}

// The first free name for an old copy: "tumbix.db.bad", or "tumbix.db.bad.2", ".3", ...
fs::path freeBadName(const fs::path& file) {
  std::error_code ec;
  fs::path dest = file.string() + ".bad";
  for (int n = 2; fs::exists(dest, ec); ++n) dest = file.string() + ".bad." + std::to_string(n);
  return dest;
}

// Moves a damaged copy out of the way, under the first free name.
bool moveAside(const fs::path& file, fs::path& movedTo) {
  // The name is chosen before the rename, so an older copy put aside is not overwritten. movedTo
  // is set only when the database itself was moved.
  std::error_code ec;
  const fs::path dest = freeBadName(file);
  fs::rename(file, dest, ec);
  if (ec) return false;
  // A journal left beside the damaged file belongs to it, not to the fresh copy.
  const fs::path journal = file.string() + "-journal";
  if (fs::exists(journal, ec)) fs::rename(journal, dest.string() + "-journal", ec);
  movedTo = dest;
  return true;
}

// Runs a query whose result column must be called n. An empty result means the query failed or
// gave no row, and it compares unequal to every number, so the "!= expected" tests in
// valueProblem() treat a failed count as a problem.
std::optional<std::int64_t> countOf(engine::Database& db, const std::string& sql,
                                    const engine::Params& params = {}) {
  bool ok = false;
  auto rows = db.query(sql, params, ok);
  if (!ok || rows.empty()) return std::nullopt;
  return rows.back().get("n").asInt();
}

}  // namespace

std::string_view columnName(LevelColumn c) { return info(c).name; }
bool isNumericColumn(LevelColumn c) { return info(c).numeric; }
bool isLossCounter(LevelColumn c) {
  return c == LevelColumn::Splat || c == LevelColumn::Electricity || c == LevelColumn::CatLady ||
         c == LevelColumn::AnimalControl;
}
std::span<const LevelColumn> allLevelColumns() { return kAllColumns; }

namespace {

// Damage that no mending reaches: the file is no database, its pages are damaged, or a table or
// column the game needs is missing.
std::string structureProblem(engine::Database& db) {
  // Each test here needs the one before it to have passed, and the first problem found is the one
  // reported.
  if (!db.isOpen()) return "it cannot be opened as a database";
  {
    bool ok = false;
    auto rows = db.query("PRAGMA quick_check", {}, ok);
    // SQLite answers a single "ok" when it finds nothing wrong. A query that fails for a lock also
    // ends up here as damage, so init() looks for a lock before it believes this result.
    if (!ok || rows.empty() || rows.front().at(0).asText() != "ok") return "it is damaged";
  }
  // Names must match exactly; further columns in the table do no harm.
  auto hasColumns = [&](std::string_view table, const std::vector<std::string_view>& wanted) {
    auto cols = db.tableColumns(table);
    for (auto w : wanted) {
      bool found = false;
      for (auto& c : cols) found = found || c.name == w;
      if (!found) return false;
    }
    return true;
  };
  if (!hasColumns("system", {"volume", "rate"})) return "the system table is missing or incomplete";
  std::vector<std::string_view> levelCols;
  for (auto& c : kColumns) levelCols.push_back(c.name);
  if (!hasColumns("level", levelCols)) return "the level table is missing or incomplete";
  return {};
}

// Tests the type of the stored value, not the declared type of the column, so NULL, text and blobs
// all count as bad. The name is pasted into the SQL, so it must come from this code's own column
// names.
std::string notANumber(std::string_view column) {
  return "typeof(" + std::string(column) + ") NOT IN ('integer', 'real')";
}

// Bad values in sound tables: rows missing or too many, a value that is not a number.
std::string valueProblem(engine::Database& db) {
  if (countOf(db, "SELECT count(*) AS n FROM system") != 1) return "the system table does not hold one row";
  if (countOf(db, "SELECT count(*) AS n FROM system WHERE " + notANumber("volume") + " OR " +
                      notANumber("rate")) != 0)
    return "the system table holds a setting that is not a number";
  if (countOf(db, "SELECT count(*) AS n FROM level") != kLevelCount)
    return "the level table does not hold 36 rows";
  // Together with the row count above, this proves one row for each level. With level 5 stored
  // twice and level 6 absent there are still 36 rows, but only 35 distinct numbers.
  if (countOf(db,
              "SELECT count(DISTINCT level_nbr) AS n FROM level WHERE typeof(level_nbr) = 'integer' AND "
              "level_nbr BETWEEN 1 AND 36") != kLevelCount)
    return "the level table does not number its levels 1 to 36";
  std::string where;
  for (auto& c : kColumns) {
    if (!c.numeric) continue;
    if (!where.empty()) where += " OR ";
    where += notANumber(c.name);
  }
  if (countOf(db, "SELECT count(*) AS n FROM level WHERE " + where) != 0)
    return "the level table holds a statistic that is not a number";
  return {};
}

std::string joined(const std::vector<std::string>& parts, const char* sep = ", ") {
  std::string out;
  for (const auto& p : parts) out += (out.empty() ? "" : sep) + p;
  return out;
}

// Sets every bad value and row of `db` from the shipped file, in one transaction, keeping every
// good one. A level's `locked` is mended from the progress around it (open when it is level 1 or
// it or the level before has been won). Returns what was mended, or nothing when it could not be.
std::optional<std::vector<std::string>> mendValues(engine::Database& db, const fs::path& shippedFile) {
  engine::Database shipped;
  if (!shipped.open(shippedFile.string(), engine::Database::OpenMode::ReadOnly)) return std::nullopt;
  std::map<std::int64_t, engine::Row> ship;
  // emplace ignores a second row with the same number, so the size tested below counts distinct
  // levels rather than rows.
  for (auto& r : shipped.query("SELECT * FROM level")) ship.emplace(r.asInt("level_nbr"), r);
  auto shipSystem = shipped.query("SELECT volume, rate FROM system");
  if (ship.size() != static_cast<size_t>(kLevelCount) || shipSystem.size() != 1) return std::nullopt;

  std::vector<std::string> mended;
  // The type test matters because SQLite sorts text above numbers: a total_win of 'abc' would pass
  // "> 0" and open a level that was not won. The locked column is mended before total_win, so such
  // values can still be there.
  auto won = [&](std::int64_t level) {
    return countOf(db,
                   "SELECT count(*) AS n FROM level WHERE level_nbr = ? AND total_win > 0 AND NOT " +
                       notANumber("total_win"),
                   {level}) > 0;
  };
  // A shipped `locked` would close levels the player has already reached. If level 5 has a bad
  // value and level 4 has been won twice, level 5 gets 0 (open); with no win on either, it gets 1.
  auto valueFor = [&](LevelColumn c, std::int64_t level) -> engine::Value {
    if (c == LevelColumn::Locked)
      return engine::Value(std::int64_t{level == 1 || won(level) || won(level - 1) ? 0 : 1});
    return ship.at(level).get(columnName(c));
  };
  // The order matters: stray and repeated rows go first, so that an update by level number reaches
  // a single row, and absent levels are filled in last, when the wins of their neighbours have
  // been mended. Returning false at any step undoes all of them.
  const bool ok = db.transaction([&] {
    // The settings row.
    const auto systemRows = countOf(db, "SELECT count(*) AS n FROM system").value_or(-1);
    if (systemRows == 0) {
      if (!db.exec("INSERT INTO system (volume, rate) VALUES (?, ?)",
                   {shipSystem[0].get("volume"), shipSystem[0].get("rate")}))
        return false;
      mended.push_back("the settings row refilled");
    } else if (systemRows > 1) {
      if (!db.exec("DELETE FROM system WHERE rowid <> (SELECT min(rowid) FROM system)")) return false;
      mended.push_back("extra settings rows removed");
    }
    for (const char* col : {"volume", "rate"}) {
      const std::string c(col);
      if (!db.exec("UPDATE system SET " + c + " = ? WHERE " + notANumber(c), {shipSystem[0].get(c)}))
        return false;
      // changes() refers to the statement just run, so it must be read before the next one.
      if (db.changes() > 0) mended.push_back("the setting " + c + " set afresh");
    }
    // Rows that are no level of the game, and second rows of one level.
    if (!db.exec("DELETE FROM level WHERE typeof(level_nbr) <> 'integer' OR level_nbr NOT BETWEEN 1 AND 36"))
      return false;
    if (db.changes() > 0) mended.push_back("rows of no level removed");
    if (!db.exec("DELETE FROM level WHERE rowid NOT IN (SELECT min(rowid) FROM level GROUP BY level_nbr)"))
      return false;
    if (db.changes() > 0) mended.push_back("repeated level rows removed");
    // Values that are not numbers, by level.
    std::map<std::int64_t, std::vector<std::string>> badCells;
    for (const ColumnInfo& c : kColumns) {
      if (!c.numeric || c.column == LevelColumn::LevelNbr) continue;
      bool queried = false;
      auto rows = db.query("SELECT level_nbr FROM level WHERE " + notANumber(c.name), {}, queried);
      if (!queried) return false;
      for (const auto& r : rows) {
        const std::int64_t level = r.asInt("level_nbr");
        if (!db.exec("UPDATE level SET " + std::string(c.name) + " = ? WHERE level_nbr = ?",
                     {valueFor(c.column, level), level}))
          return false;
        badCells[level].push_back(std::string(c.name));
      }
    }
    for (const auto& [level, cols] : badCells)
      mended.push_back("level " + std::to_string(level) + " (" + joined(cols) + ") set afresh");
    // Levels without a row.
    std::vector<std::string> refilled;
    for (std::int64_t level = 1; level <= kLevelCount; ++level) {
      // A level whose count fails is skipped here as well; if its row really is absent, the check
      // at the end finds it and the transaction is undone.
      if (countOf(db, "SELECT count(*) AS n FROM level WHERE level_nbr = ?", {level}) != 0) continue;
      std::string names, marks;
      engine::Params values;
      for (const ColumnInfo& c : kColumns) {
        names += (names.empty() ? "" : ", ") + std::string(c.name);
        marks += marks.empty() ? "?" : ", ?";
        values.push_back(c.column == LevelColumn::Locked ? valueFor(c.column, level)
                                                         : ship.at(level).get(c.name));
      }
      if (!db.exec("INSERT INTO level (" + names + ") VALUES (" + marks + ")", values)) return false;
      refilled.push_back(std::to_string(level));
    }
    if (!refilled.empty())
      mended.push_back((refilled.size() == 1 ? "level " : "levels ") + joined(refilled) + " refilled");
    // The same check that found the bad values must now pass, or the whole mending is rolled back.
    return valueProblem(db).empty();
  });
  if (!ok) return std::nullopt;
  return mended;
}

// Whether the game can write the file and its folder: a change made and rolled back.
bool canWrite(engine::Database& db) {
  // The result of the update is carried out through this variable, because the transaction itself
  // is told to fail. It stays false when the transaction cannot even begin.
  bool wrote = false;
  db.transaction([&] {
    wrote = db.exec("UPDATE system SET volume = volume + 1");
    return false;
  });
  return wrote;
}

}  // namespace

std::string ProgressDb::schemaProblem(engine::Database& db) {
  // Structure comes first, since the value queries need the tables and columns to exist. init()
  // runs the two checks apart because it answers them differently: replacement for one, mending
  // for the other.
  if (auto p = structureProblem(db); !p.empty()) return p;
  return valueProblem(db);
}

// Returns with ok set when the game can run, even if progress cannot be saved (readOnly is then
// set too). Otherwise error holds a full line for stderr. A file with bad values is mended or used
// as it is; only a damaged one is moved aside and replaced by the shipped copy.
DbInitResult ProgressDb::init(const std::string& documentsDir, const std::string& resourcesDir,
                              bool existed) {
  DbInitResult r;
  saveFailureTold_ = false;
  const fs::path docs(documentsDir);
  const fs::path target = docs / kDbFile;
  const fs::path shipped = fs::path(resourcesDir) / kDbFile;
  std::error_code ec;
  // An error here is not looked at: the folder may exist already, and the test below decides.
  fs::create_directories(docs, ec);
  if (!fs::is_directory(docs, ec)) {
    r.error = "tumbix: cannot use the documents folder " + docs.string();
    return r;
  }
  auto install = [&]() {
    if (!fs::is_regular_file(shipped, ec)) {
      r.error = "tumbix: the game's progress database is missing: " + shipped.string();
      return false;
    }
    std::string err;
    if (copyFile(shipped, target, err) != 0) {
      r.error = "tumbix: " + err;
      return false;
    }
    console("Database copy done");
    return true;
  };
  // Another program's lock is waited for as long as start-up allows, and is no damage.
  db_.setLockWait(startupLockWaitMs_);
  // Tells a lock from other failures. The count shows that something failed since the caller noted
  // it, so an older lock failure is not taken for a new one. When it returns true the database is
  // closed and r.error is set, and init() can return r at once.
  auto lockedOut = [&](std::uint64_t failuresBefore) {
    if (db_.failures() == failuresBefore || !db_.lastFailureWasLock()) return false;
    db_.close();
    r.error = "tumbix: the progress database " + target.string() +
              " is in use by another program; close it and start the game again";
    return true;
  };
  // Sound is used, BadValues is mended in place, Damaged is replaced, and Locked ends start-up
  // with r.error already filled in.
  enum class Found { Sound, BadValues, Damaged, Locked };
  std::string problem;
  auto openAndCheck = [&]() {
    const auto failuresBefore = db_.failures();
    if (!db_.open(target.string())) {
      if (lockedOut(failuresBefore)) return Found::Locked;
      problem = "it cannot be opened as a database";
      return Found::Damaged;
    }
    problem = structureProblem(db_);
    // Must come before problem is judged. A query refused by another program's lock looks like
    // damage to structureProblem(), and the player's healthy file would be moved aside for a fresh
    // one.
    if (lockedOut(failuresBefore)) return Found::Locked;
    if (!problem.empty()) return Found::Damaged;
    problem = valueProblem(db_);
    if (lockedOut(failuresBefore)) return Found::Locked;
    return problem.empty() ? Found::Sound : Found::BadValues;
  };
  // The file is closed before it is renamed, and moved away before install() writes under its
  // name. If the move fails nothing is copied, so the old progress stays where it was.
  auto replace = [&]() {
    db_.close();
    fs::path movedTo;
    if (!moveAside(target, movedTo)) {
      r.error = "tumbix: cannot move the damaged progress database " + target.string() + " aside";
      return false;
    }
    console("Database " + target.string() + " is unusable (" + problem + "): moved aside as " +
            movedTo.filename().string() + ", copying afresh");
    return install();
  };

  // True once the target is a fresh copy of the shipped file. Mending and replacing are then
  // skipped, as both draw on that same file and could not improve it; a problem that remains is
  // reported as the shipped file's own.
  bool copied = false;
  if (!existed) {
    // A journal whose database is gone belongs to that file: SQLite would play its old pages
    // into the fresh copy.
    const fs::path journal = target.string() + "-journal";
    if (fs::exists(journal, ec)) {
      const fs::path dest = freeBadName(journal);
      fs::rename(journal, dest, ec);
      if (ec) {
        r.error = "tumbix: cannot move the journal " + journal.string() + " aside: " + ec.message();
        return r;
      }
      console("Database journal " + journal.string() + " has no database: moved aside as " +
              dest.filename().string());
    }
    console("Database not present :copying");
    if (!install()) return r;
    copied = true;
  } else {
    console("Database Present");
  }

  Found found = openAndCheck();
  if (found == Found::Locked) return r;
  if (found == Found::BadValues && !copied) {
    // Keep the old file as it is, then mend the copy in use. Where either cannot be done, the
    // file is used as it is, never replaced: the progress in it stays.
    db_.close();
    const fs::path keptAs = freeBadName(target);
    std::string err;
    if (const int copyError = copyFile(target, keptAs, err); copyError != 0) {
      console("Database " + target.string() + " holds bad values (" + problem +
              ") and cannot be kept aside to be mended: " + err);
      return useReadOnly(target.string(), writeErrorReason(copyError, docs));
    }
    // The file was closed for the copy and may have changed meanwhile, so it is judged again. If
    // it is now sound, mending is skipped; if damaged, it goes on to the replacement below.
    found = openAndCheck();
    if (found == Found::Locked) return r;
    // Lets the message tell a database failure during mending, such as a full disk, from values
    // that the mending could not put right.
    const auto failuresBefore = db_.failures();
    const auto mended = found == Found::BadValues ? mendValues(db_, shipped) : std::nullopt;
    if (mended) {
      console("Database " + target.string() + " held bad values, now mended: " + joined(*mended, "; ") +
              "; the old file is kept as " + keptAs.filename().string());
      found = Found::Sound;
    } else if (found == Found::BadValues) {
      const std::string reason = db_.failures() != failuresBefore
                                     ? failureReason()
                                     : "the game cannot mend the values in " + target.string();
      db_.close();
      fs::remove(keptAs, ec);  // the same bytes as the file, which stays as it was
      console("Database " + target.string() + " holds bad values (" + problem + ") that could not be mended");
      return useReadOnly(target.string(), reason);
    }
  }
  if (found == Found::Damaged && !copied) {
    if (!replace()) return r;
    copied = true;
    found = openAndCheck();
  }
  if (found == Found::Locked) return r;
  // BadValues or Damaged can reach this point only with a fresh copy, which is why the message
  // names the shipped file and not the player's.
  if (found != Found::Sound) {
    db_.close();
    r.error = "tumbix: the game's progress database " + shipped.string() + " is unusable (" + problem + ")";
    return r;
  }
  const auto failuresBefore = db_.failures();
  // Not being able to write does not stop the game, unless a lock is the cause: then start-up ends
  // with the request to close the other program.
  if (!canWrite(db_)) {
    if (lockedOut(failuresBefore)) return r;
    r.readOnly = true;
    r.readOnlyReason = db_.lastFailure() == engine::Database::Failure::Full
                           ? failureReason()
                           : "the game cannot write to " + target.string();
    // The start-up notice already tells the player, so later failed saves are not announced again.
    saveFailureTold_ = true;
    console("Progress cannot be saved: " + r.readOnlyReason);
  }
  noteLevelNames(db_.query("SELECT level_nbr, level_name FROM level"));
  // The start-up wait applies only to the checks above; play goes on with the default one.
  // useReadOnly() does the same on its own way out.
  db_.setLockWait(engine::Database::kDefaultLockWaitMs);
  r.ok = true;
  return r;
}

// The fallback when bad values cannot be kept aside or mended. It expects db_ to be closed, and
// opens the file so that no later write can change it. If even this fails, ok stays unset and the
// game does not start.
DbInitResult ProgressDb::useReadOnly(const std::string& path, const std::string& reason) {
  DbInitResult r;
  if (!db_.open(path, engine::Database::OpenMode::ReadOnly)) {
    r.error = "tumbix: cannot open the progress database " + path + ": " + db_.lastError();
    return r;
  }
  r.ok = r.readOnly = true;
  r.readOnlyReason = reason;
  saveFailureTold_ = true;
  console("Progress cannot be saved: " + reason + "; " + path + " is used as it is, read-only");
  noteLevelNames(db_.query("SELECT level_nbr, level_name FROM level"));
  db_.setLockWait(engine::Database::kDefaultLockWaitMs);
  return r;
}

// Describes the latest failure, so it must be asked before another statement fails. The words end
// without a full stop, because they are placed inside a longer sentence shown to the player.
std::string ProgressDb::failureReason() const {
  using F = engine::Database::Failure;
  switch (db_.lastFailure()) {
    case F::Full: return "the disk is full";
    case F::ReadOnly: return "the game cannot write to " + db_.path();
    case F::Lock: return "the progress database " + db_.path() + " is in use by another program";
    case F::Io: return "the disk failed (" + db_.lastError() + ")";
    case F::None:
    case F::Other: break;
  }
  return db_.lastError();
}

// Passes ok through unchanged and, on a real failure, tells the player. failuresBefore must be
// read before the write: an equal count means the callback chose to return false, which is no lost
// save. Inside a transaction it stays silent, since the enclosing transaction() call reports once
// at the end.
bool ProgressDb::saved(bool ok, std::uint64_t failuresBefore) {
  if (ok || !db_.isOpen() || db_.inTransaction() || db_.failures() == failuresBefore) return ok;
  // Placed before the told check, so it applies to every save lost to a lock and not just the one
  // that is announced.
  if (db_.lastFailureWasLock()) db_.extendLockWaitOnce(kReadsAfterLostSaveMs);
  if (saveFailureTold_) return ok;
  // Set before the handler runs, so a save that fails inside the handler does not call it again.
  // init() clears the flag.
  saveFailureTold_ = true;
  if (onSaveFailure_) onSaveFailure_(failureReason());
  return ok;
}

bool ProgressDb::transaction(const std::function<bool()>& fn) {
  const auto before = db_.failures();
  return saved(db_.transaction(fn), before);
}

std::optional<std::int64_t> ProgressDb::volume() {
  bool ok = false;
  auto rows = db_.query("SELECT volume FROM system", {}, ok);
  if (!ok || rows.empty()) return std::nullopt;
  return rows.back().asInt("volume");
}

bool ProgressDb::setVolume(bool on) {
  const auto before = db_.failures();
  // Needs no WHERE, because init() has made sure that the table holds a single row.
  return saved(db_.exec("UPDATE system SET volume = ?", {on ? 1 : 0}), before);
}

std::optional<std::int64_t> ProgressDb::rate() {
  bool ok = false;
  auto rows = db_.query("SELECT rate FROM system", {}, ok);
  if (!ok || rows.empty()) return std::nullopt;
  return rows.back().asInt("rate");
}

bool ProgressDb::setRate(std::int64_t value) {
  const auto before = db_.failures();
  return saved(db_.exec("UPDATE system SET rate = ?", {value}), before);
}

std::optional<engine::Row> ProgressDb::levelRow(int level, std::span<const LevelColumn> columns) {
  bool failed = false;
  return levelRow(level, columns, failed);
}

// An empty result has two meanings, and failed tells them apart: true when the query went wrong,
// false when the level has no row or no columns were asked for.
std::optional<engine::Row> ProgressDb::levelRow(int level, std::span<const LevelColumn> columns,
                                                bool& failed) {
  failed = false;
  if (columns.empty()) return std::nullopt;
  std::string sql = "SELECT ";
  for (size_t i = 0; i < columns.size(); ++i) {
    if (i) sql += ", ";
    sql += columnName(columns[i]);
  }
  sql += " FROM level WHERE level_nbr = ?";
  bool ok = false;
  auto rows = db_.query(sql, {level}, ok);
  failed = !ok;
  if (!ok || rows.empty()) return std::nullopt;
  const std::string name(columnName(LevelColumn::LevelName));
  // The name is present only if the caller asked for that column. The range test guards the array,
  // which is indexed by level number from 1 to 36.
  if (level >= 1 && level <= kLevelCount && rows.back().has(name))
    levelNames_[static_cast<size_t>(level)] = rows.back().asText(name);
  return rows.back();
}

void ProgressDb::noteLevelNames(const std::vector<engine::Row>& rows) {
  for (const engine::Row& r : rows) {
    const auto n = r.asInt("level_nbr");
    if (n >= 1 && n <= kLevelCount) levelNames_[static_cast<size_t>(n)] = r.asText("level_name");
  }
}

// Answers from memory with the name last read, so it works while the database is locked. A level
// outside 1 to 36 gives an empty string.
std::string ProgressDb::knownLevelName(int level) const {
  if (level < 1 || level > kLevelCount) return {};
  return levelNames_[static_cast<size_t>(level)];
}

std::optional<double> ProgressDb::levelValue(int level, LevelColumn column) {
  auto row = levelRow(level, {column});
  // A stored value that is not a number gives no result, rather than a 0 that could be taken for a
  // real statistic.
  if (!row || !row->get(columnName(column)).isNumber()) return std::nullopt;
  return row->asDouble(columnName(column));
}

bool ProgressDb::setLevelValue(int level, LevelColumn column, double value) {
  // level_nbr is refused because it identifies the row, and changing it would break the numbering
  // 1 to 36. NaN and infinities are refused too. Such a refusal is a caller's mistake, so it goes
  // to the console and not to the save-failure notice.
  if (!isNumericColumn(column) || column == LevelColumn::LevelNbr || !std::isfinite(value)) {
    console("Progress not written: " + std::string(columnName(column)) + " of level " +
            std::to_string(level) + " cannot take that value");
    return false;
  }
  const std::string sql = "UPDATE level SET " + std::string(columnName(column)) + " = ? WHERE level_nbr = ?";
  const auto before = db_.failures();
  return saved(db_.exec(sql, {engine::Value::number(value), level}), before);
}

bool ProgressDb::unlockLevel(int level) { return setLevelValue(level, LevelColumn::Locked, 0); }

// Adds one loss to a single level but returns the total over all levels. With splat at 2 on level
// 3 and 4 on level 7, a splat on level 3 stores 3 there and returns 7. An empty result can also
// mean that only the sum failed, with the loss already counted, so calling again could count it
// twice.
std::optional<std::int64_t> ProgressDb::countLoss(int level, LevelColumn counter) {
  if (!isLossCounter(counter)) return std::nullopt;
  const std::string col(columnName(counter));
  const auto before = db_.failures();
  if (!saved(db_.exec("UPDATE level SET " + col + " = " + col + " + 1 WHERE level_nbr = ?", {level}), before))
    return std::nullopt;
  auto sum = sumLevels(counter);
  if (!sum) return std::nullopt;
  return static_cast<std::int64_t>(*sum);
}

std::optional<double> ProgressDb::sumLevels(LevelColumn column, LevelRange range) {
  if (!isNumericColumn(column)) return std::nullopt;
  const std::string sql = "SELECT sum(" + std::string(columnName(column)) + ") AS total FROM level" +
                          std::string(rangeClause(range));
  bool ok = false;
  auto rows = db_.query(sql, {}, ok);
  if (!ok) return std::nullopt;
  if (rows.empty()) return 0.0;
  // SQL's sum() gives NULL when no row matches, and the fallback turns that into 0. An empty
  // result is thus left to mean a text column or a failed query.
  return rows.back().asDouble("total", 0.0);
}

bool ProgressDb::resetProgress() {
  // The three updates stand or fall together: the first that fails stops the chain and the
  // transaction is undone. All levels are locked before level 1 is opened, so the order of the
  // first two matters. Level names, target times and the sound setting are kept.
  return transaction([&] {
    return db_.exec(
               "UPDATE level SET locked = 1, best_time = 0, high_score = 0, total_time = 0, total_jumps = 0, "
               "total_win = 0, cat_lady = 0, electricity = 0, animal_control = 0, splat = 0, num_posters = "
               "0, "
               "avg_time = 0, avg_jumps = 0") &&
           db_.exec("UPDATE level SET locked = 0 WHERE level_nbr = ?", {1}) &&
           db_.exec("UPDATE system SET rate = ?", {0});
  });
}

}  // namespace app
