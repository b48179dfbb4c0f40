/*
 * Exercises engine::Database on real SQLite files, checking return values, the lines logged to
 * stderr and the data left behind. The fixture gives each test its own temporary directory and one
 * handle, `db`, which starts closed; many tests call openFresh() first to get a two-row table.
 * Lock tests then open a second handle on the same file through lockFromAnother() and hold a
 * transaction against `db`. Calls meant to fail often run through stderrOf(), which hands back
 * their log as a string. The last tests cover a full database, a file size limit and the allowance
 * of time spent waiting for locks.
 */
#include "engine/db/Database.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;
using engine::Database;
using engine::Row;
using engine::Value;
using Mode = Database::OpenMode;
using testing::HasSubstr;

// Redirects stderr for the whole process while `f` runs. GoogleTest allows one stderr capture at a
// time, so these calls must not be nested. ASSERT and EXPECT still work inside `f`, as their
// results are not taken from the captured text.
std::string stderrOf(const std::function<void()>& f) {
  testing::internal::CaptureStderr();
  f();
  return testing::internal::GetCapturedStderr();
}

// Counts newline characters, so an unfinished last line does not count: "a\nb" gives 1. A result
// of 1 thus also shows that a line break inside the logged SQL was not passed through.
int lineCount(const std::string& s) {
  int n = 0;
  for (char c : s) n += c == '\n';
  return n;
}

// GoogleTest builds a new fixture object for each test, so no open handle or file is carried from
// one test to the next.
class DatabaseTest : public testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs that run side by side apart, and the counter separates
    // tests within one process: process 4711 would use names ending in 4711-0, 4711-1 and so on.
    static std::atomic<int> counter{0};
    dir = fs::temp_directory_path() /
          ("tumbix-db-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
    fs::create_directories(dir);
  }
  void TearDown() override {
    // The handle lets go of its file before the directory is deleted. The error_code overload of
    // remove_all reports a failed deletion without throwing out of TearDown.
    db.close();
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  std::string file(const std::string& name) const { return (dir / name).string(); }

  // A fresh database with a table of counters like the game's.
  void openFresh() {
    ASSERT_TRUE(db.open(file("t.db"), Mode::ReadWriteCreate));
    ASSERT_TRUE(
        db.exec("CREATE TABLE level (level_nbr INTEGER PRIMARY KEY, level_name TEXT NOT NULL, "
                "splat INTEGER NOT NULL DEFAULT 0)"));
    // `splat` is left to its default, so both counters start at 0; the counts expected in the
    // tests build on that.
    ASSERT_TRUE(db.exec("INSERT INTO level (level_nbr, level_name) VALUES (1, 'One'), (2, 'Two')"));
  }
  // Gives -1 when the query returns no row, which keeps a failed query apart from an empty table's
  // 0. The table name is joined into the SQL because a bound parameter cannot stand for an
  // identifier, so pass only fixed names.
  std::int64_t count(const std::string& table) {
    auto rows = db.query("SELECT count(*) AS n FROM " + table);
    return rows.empty() ? -1 : rows[0].asInt("n");
  }
  // Another connection on the same file that begins a transaction and writes in it.
  void lockFromAnother(Database& other, const char* begin) {
    // Opened without the create mode, so openFresh() has to have made the file already.
    ASSERT_TRUE(other.open(file("t.db")));
    // `begin` decides how much is blocked: BEGIN IMMEDIATE takes the write lock at once, while
    // BEGIN EXCLUSIVE also keeps the other connection's reads out in these tests.
    ASSERT_TRUE(other.exec(begin));
    // The 5 stays uncommitted until the caller commits. An increment that really waited for the
    // commit therefore ends at 6, and one that ran on the old value would end at 1.
    ASSERT_TRUE(other.exec("UPDATE level SET splat = 5 WHERE level_nbr = 1"));
  }
  std::int64_t splat(int level) {
    auto rows = db.query("SELECT splat FROM level WHERE level_nbr = ?", {level});
    return rows.empty() ? -1 : rows[0].asInt("splat");
  }

  fs::path dir;
  Database db;
};

TEST_F(DatabaseTest, MissingFileIsReportedAndOnlyCreatedWhenAsked) {
  const std::string path = file("missing.db");
  std::string log = stderrOf([&] { EXPECT_FALSE(db.open(path)); });
  EXPECT_THAT(log, HasSubstr(path));
  EXPECT_EQ(lineCount(log), 1);
  EXPECT_FALSE(db.isOpen());
  EXPECT_TRUE(db.path().empty());
  EXPECT_FALSE(fs::exists(path));
  // A read-only open must not create the file either, which the next check confirms.
  EXPECT_FALSE(db.open(path, Mode::ReadOnly));
  EXPECT_FALSE(fs::exists(path));

  ASSERT_TRUE(db.open(path, Mode::ReadWriteCreate));
  EXPECT_TRUE(db.isOpen());
  EXPECT_EQ(db.path(), path);
  EXPECT_TRUE(db.exec("CREATE TABLE t (x)"));
  db.close();
  EXPECT_FALSE(db.isOpen());
  EXPECT_TRUE(db.path().empty());

  // Now it exists: the plain read-write open takes it, with what was written.
  ASSERT_TRUE(db.open(path));
  // The single column x was created through the earlier connection, so finding it shows that the
  // table reached the file and outlived close().
  EXPECT_EQ(db.tableColumns("t").size(), 1u);
}

TEST_F(DatabaseTest, GarbageFileIsRefusedAndLeavesTheHandleClosed) {
  const std::string path = file("garbage.db");
  {
    std::ofstream out(path, std::ios::binary);
    // The formula writes the same bytes on each run. The first is 11, whereas a SQLite file begins
    // with the letter S (83). The file must not be empty, since SQLite accepts an empty file as a
    // new database.
    for (int i = 0; i < 8192; ++i) out.put(static_cast<char>((i * 37 + 11) & 0xff));
  }
  // SQLite puts off reading the header until the first access, so a refusal at this point requires
  // open() to read from the file itself.
  std::string log = stderrOf([&] { EXPECT_FALSE(db.open(path)); });
  EXPECT_THAT(log, HasSubstr("not a database"));
  EXPECT_THAT(log, HasSubstr(path));
  EXPECT_FALSE(db.isOpen());
  log = stderrOf([&] { EXPECT_TRUE(db.query("SELECT 1").empty()); });
  EXPECT_EQ(lineCount(log), 1);
}

TEST_F(DatabaseTest, DamagedPagesFailTheStatementThatReadsThemWithoutACrash) {
  const std::string path = file("damaged.db");
  {
    Database make;
    ASSERT_TRUE(make.open(path, Mode::ReadWriteCreate));
    ASSERT_TRUE(make.exec("CREATE TABLE t (v TEXT)"));
    // 200 rows of 100 characters make some 20,000 bytes of text, enough to spread the table over
    // several pages beyond the first.
    for (int i = 0; i < 200; ++i)
      ASSERT_TRUE(make.exec("INSERT INTO t (v) VALUES (?)", {std::string(100, 'a' + i % 26)}));
  }
  // Keep the first page (header and schema), spoil every page of the table.
  const auto size = fs::file_size(path);
  // More than two pages of 4096 bytes must exist, or there would be too little of the table to
  // spoil.
  ASSERT_GT(size, 8192u);
  {
    // `in` together with `out` opens the file without truncating it; `out` alone would empty it
    // and lose the first page.
    std::fstream io(path, std::ios::binary | std::ios::in | std::ios::out);
    io.seekp(4096);
    for (auto i = 4096u; i < size; ++i) io.put(static_cast<char>(0xA5));
  }
  // The open succeeds because the header and schema are intact; the damage shows only when a
  // statement reads the table's pages.
  ASSERT_TRUE(db.open(path));
  const std::string sql = "SELECT count(*) AS n, sum(length(v)) AS len FROM t";
  // Starts as true so that the false checked below must have been set by query(), which returns an
  // empty result for failure and for no rows alike.
  bool ok = true;
  std::string log = stderrOf([&] { EXPECT_TRUE(db.query(sql, {}, ok).empty()); });
  EXPECT_FALSE(ok);
  EXPECT_EQ(lineCount(log), 1);
  EXPECT_THAT(log, HasSubstr(sql));
  EXPECT_THAT(log, HasSubstr("malformed"));
  EXPECT_FALSE(db.exec("UPDATE t SET v = 'b'"));
  EXPECT_FALSE(db.transaction([&] { return db.exec("DELETE FROM t"); }));
}

TEST_F(DatabaseTest, EveryCallOnAClosedHandleIsALoggedNoOp) {
  // Shared by both closed states, a handle that was never opened and one that was closed again, so
  // that they are held to the same behaviour.
  auto expectNoOps = [&] {
    std::string log = stderrOf([&] {
      EXPECT_FALSE(db.exec("UPDATE system SET volume = ?", {1}));
      EXPECT_TRUE(db.query("SELECT volume FROM system").empty());
      bool ran = false;
      // `return ran = true` both records that the work ran and reports success, so a false result
      // here can only come from transaction() refusing to start.
      EXPECT_FALSE(db.transaction([&] { return ran = true; }));
      EXPECT_FALSE(ran);
      EXPECT_TRUE(db.tableColumns("system").empty());
    });
    // One line for each of the four calls: exec, query, transaction and tableColumns.
    EXPECT_EQ(lineCount(log), 4) << log;
    EXPECT_THAT(log, HasSubstr("UPDATE system SET volume = ?"));
    EXPECT_THAT(log, HasSubstr("SELECT volume FROM system"));
    EXPECT_EQ(db.changes(), 0);
  };
  {
    SCOPED_TRACE("never opened");
    expectNoOps();
  }
  openFresh();
  db.close();
  {
    SCOPED_TRACE("closed");
    expectNoOps();
  }
  db.close();  // closing twice is harmless
}

TEST_F(DatabaseTest, BoundValuesComeBackWithTheirTypes) {
  openFresh();
  ASSERT_TRUE(db.exec("CREATE TABLE anything (v)"));  // no affinity: values keep their types
  struct Case {
    Value v;
    const char* kind;
  };
  // The largest and smallest 64-bit integers would expose a detour through double, which cannot
  // hold 2^63 - 1 exactly. The text with a NUL gives its length, 3 + 1 + 6 = 10, because a
  // std::string built from the bare literal would stop at the NUL. The empty string must come back
  // as text and not as null.
  const Case cases[] = {
      {Value(0), "integer"},
      {Value(-7), "integer"},
      {Value(std::numeric_limits<std::int64_t>::max()), "integer"},
      {Value(std::numeric_limits<std::int64_t>::min()), "integer"},
      {Value(0.5), "real"},
      {Value(-1e-300), "real"},
      {Value(12.333333333333), "real"},
      {Value(""), "text"},
      {Value("it's \"quoted\"; --"), "text"},
      {Value("Über die Dächer"), "text"},
      {Value(std::string("nul\0inside", 10)), "text"},
      {Value(), "null"},
  };
  for (const Case& c : cases) {
    // The argument is the fallback label, so the trace of the null case still has a name.
    SCOPED_TRACE(c.v.asText("null"));
    ASSERT_TRUE(db.exec("DELETE FROM anything"));
    ASSERT_TRUE(db.exec("INSERT INTO anything (v) VALUES (?)", {c.v}));
    // typeof() reports how SQLite stored the value, so a value stored under another type and
    // converted back on reading would still be noticed.
    auto rows = db.query("SELECT v, typeof(v) AS kind FROM anything");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].get("v"), c.v);
    EXPECT_EQ(rows[0].asText("kind"), c.kind);
  }
}

TEST_F(DatabaseTest, NumbersAreStoredAsTheirShortestTextWouldStoreThem) {
  openFresh();
  ASSERT_TRUE(db.exec("CREATE TABLE n (id INTEGER PRIMARY KEY, i INTEGER, r REAL)"));
  // With 14 significant digits, 0.1 + 0.2 becomes "0.3", 7.0 becomes "7" and 37.0 / 3.0 becomes
  // "12.333333333333". The list also has magnitudes that need an exponent and a negative zero.
  const double xs[] = {0.1 + 0.2, 7.0, 37.0 / 3.0, 1e20, 123456789012345678.0, -0.0, 2.5e-7};
  for (double x : xs) {
    SCOPED_TRACE(x);
    char text[32];
    std::snprintf(text, sizeof text, "%.14g", x);
    ASSERT_TRUE(db.exec("DELETE FROM n"));
    // Row 1 takes the number as literal text in the SQL and row 2 takes it bound through
    // Value::number. The two must agree in value and in stored type, in the INTEGER column as well
    // as the REAL one.
    ASSERT_TRUE(db.exec(std::string("INSERT INTO n VALUES (1, ") + text + ", " + text + ")"));
    ASSERT_TRUE(db.exec("INSERT INTO n VALUES (2, ?, ?)", {Value::number(x), Value::number(x)}));
    auto rows = db.query("SELECT i, typeof(i) AS ti, r, typeof(r) AS tr FROM n ORDER BY id");
    ASSERT_EQ(rows.size(), 2u);
    for (const char* col : {"i", "ti", "r", "tr"}) EXPECT_EQ(rows[1].get(col), rows[0].get(col)) << col;
  }
  // A bare parameter has no column affinity to convert it, so the rounding from
  // 0.30000000000000004 to 0.3 has to come from Value::number itself.
  auto rows = db.query("SELECT ? AS sum", {Value::number(0.1 + 0.2)});
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].asDouble("sum"), 0.3);
}

TEST_F(DatabaseTest, RowsReadColumnsByNameWithDefaults) {
  openFresh();
  auto rows = db.query("SELECT sum(splat) AS Total, 2.5 AS d, 'x' AS s, NULL AS n FROM level");
  ASSERT_EQ(rows.size(), 1u);
  const Row& r = rows[0];
  EXPECT_EQ(r.get("total"), Value(0));  // names match as SQL matches them, ignoring case
  EXPECT_EQ(r.asDouble("d"), 2.5);
  EXPECT_EQ(r.asText("s"), "x");
  // Text that is not a number gives the default, as do a NULL and a column that is not in the row.
  EXPECT_EQ(r.asInt("s", -1), -1);
  EXPECT_TRUE(r.get("n").isNull());
  EXPECT_EQ(r.asInt("n", 9), 9);
  // get() gives null for an absent column just as for a NULL value; has() reports the absence.
  EXPECT_FALSE(r.has("best_time"));
  EXPECT_TRUE(r.get("best_time").isNull());
  EXPECT_EQ(r.asInt("best_time", 42), 42);
  EXPECT_EQ(r.asText("best_time", "none"), "none");

  // Every row comes back, in order; no rows is success too.
  rows = db.query("SELECT level_nbr, level_name FROM level ORDER BY level_nbr");
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[1].asText("level_name"), "Two");
  // Starts as false, so the true below must come from query(): an empty result with `ok` set means
  // that the statement ran and matched nothing.
  bool ok = false;
  EXPECT_TRUE(db.query("SELECT * FROM level WHERE level_nbr = ?", {37}, ok).empty());
  EXPECT_TRUE(ok);
}

TEST_F(DatabaseTest, EachFailingStatementLogsOneLineWithItsTextAndTheReason) {
  openFresh();
  struct Case {
    std::string sql;
    engine::Params params;
    const char* reason;
  };
  // Each reason is a fragment to look for in the log line and in lastError(). The cases cover an
  // unknown table, two broken constraints, a wrong number of parameters, and text holding two
  // statements or none.
  const Case cases[] = {
      {"SELECT splat FROM nowhere", {}, "no such table"},
      {"UPDATE level SET level_name = ? WHERE level_nbr = ?", {Value(), 1}, "NOT NULL"},
      {"INSERT INTO level (level_nbr, level_name) VALUES (?, ?)", {1, "Again"}, "UNIQUE"},
      {"UPDATE level SET splat = ? WHERE level_nbr = ?", {1}, "parameters"},
      {"UPDATE level SET splat = 1; DELETE FROM level", {}, "more than one statement"},
      {"  -- nothing", {}, "no statement"},
      {"SELECT splat\nFROM nowhere", {}, "no such table"},  // logged on one line
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sql);
    // Read again for each case, so the check is that this one statement adds exactly one failure.
    const auto before = db.failures();
    std::string log = stderrOf([&] { EXPECT_FALSE(db.exec(c.sql, c.params)); });
    EXPECT_EQ(lineCount(log), 1) << log;
    std::string flat = c.sql;
    // The log is expected to show line breaks as blanks: "SELECT splat\nFROM nowhere" is looked
    // for as "SELECT splat FROM nowhere".
    std::replace(flat.begin(), flat.end(), '\n', ' ');
    EXPECT_THAT(log, HasSubstr(flat));
    EXPECT_THAT(log, HasSubstr(c.reason));
    EXPECT_THAT(db.lastError(), HasSubstr(c.reason));
    EXPECT_EQ(db.failures(), before + 1);
  }
  // Nothing of the rejected text ran, not even its first statement.
  EXPECT_EQ(count("level"), 2);
  // Had the two-statement case run, its first half would have set this to 1 and its second half
  // would have emptied the table.
  EXPECT_EQ(splat(1), 0);
  // Trailing blanks and comments are not a second statement.
  EXPECT_TRUE(db.exec("UPDATE level SET splat = splat + 1 WHERE level_nbr = ?; -- one more\n", {2}));
  EXPECT_EQ(db.changes(), 1);
  EXPECT_EQ(splat(2), 1);
}

TEST_F(DatabaseTest, ParametersNeverBecomeSql) {
  openFresh();
  // Each string would change the meaning of a statement if it were pasted into the SQL text. Bound
  // as a parameter, it has to come back character for character.
  const std::string names[] = {
      "x'); DROP TABLE level; --",
      "' OR '1'='1",
      "Robert\"; DELETE FROM level; --",
  };
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(db.exec("UPDATE level SET level_name = ? WHERE level_nbr = ?", {name, 2}));
    auto rows = db.query("SELECT level_name FROM level WHERE level_nbr = ?", {2});
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].asText("level_name"), name);
    // As a key it matches nothing rather than everything.
    EXPECT_TRUE(db.query("SELECT * FROM level WHERE level_name = ?", {"' OR '1'='1"}).size() <= 1u);
    // SQLite tries to read text compared with an INTEGER column as a number. These strings are not
    // numbers, so they stay text and equal no level_nbr.
    EXPECT_TRUE(db.query("SELECT * FROM level WHERE level_nbr = ?", {name}).empty());
    EXPECT_EQ(count("level"), 2);
  }
  // A table name given to tableColumns is a value too.
  EXPECT_TRUE(db.tableColumns("level; DROP TABLE level").empty());
  EXPECT_EQ(count("level"), 2);
}

TEST_F(DatabaseTest, TableColumnsGiveNamesAndDeclaredTypesInOrder) {
  openFresh();
  // Column d has no declared type, which is expected back as an empty string.
  ASSERT_TRUE(db.exec("CREATE TABLE mix (a INTEGER PRIMARY KEY, b REAL NOT NULL DEFAULT 0, c TEXT, d)"));
  auto cols = db.tableColumns("mix");
  ASSERT_EQ(cols.size(), 4u);
  const char* names[] = {"a", "b", "c", "d"};
  const char* types[] = {"INTEGER", "REAL", "TEXT", ""};
  for (std::size_t i = 0; i < cols.size(); ++i) {
    EXPECT_EQ(cols[i].name, names[i]);
    EXPECT_EQ(cols[i].type, types[i]);
  }
  EXPECT_TRUE(cols[0].primaryKey);
  EXPECT_FALSE(cols[1].primaryKey);
  EXPECT_TRUE(cols[1].notNull);
  EXPECT_FALSE(cols[2].notNull);
  std::string log = stderrOf([&] { EXPECT_TRUE(db.tableColumns("nowhere").empty()); });
  EXPECT_TRUE(log.empty());  // a missing table is an answer, not a failure
}

TEST_F(DatabaseTest, TransactionCommitsAllOrNothing) {
  openFresh();
  auto bump = [&](int level) {
    return db.exec("UPDATE level SET splat = splat + 1 WHERE level_nbr = ?", {level});
  };

  // The && stops at the first failed update, so the work reports success only if both updates
  // succeeded.
  EXPECT_TRUE(db.transaction([&] { return bump(1) && bump(2); }));
  EXPECT_EQ(splat(1), 1);
  EXPECT_EQ(splat(2), 1);

  // The work asks for its own undoing.
  EXPECT_FALSE(db.transaction([&] {
    bump(1);
    return false;
  }));
  EXPECT_EQ(splat(1), 1);

  // A statement inside fails, though the work says all is well: everything is undone.
  std::string log = stderrOf([&] {
    // The returned true is overruled by the failed statement in the middle. The single log line
    // expected below means that neither the later bump nor the rollback adds one of its own.
    EXPECT_FALSE(db.transaction([&] {
      bump(1);
      db.exec("UPDATE level SET level_name = NULL WHERE level_nbr = ?", {2});
      bump(2);
      return true;
    }));
  });
  EXPECT_EQ(lineCount(log), 1) << log;
  EXPECT_EQ(splat(1), 1);
  EXPECT_EQ(splat(2), 1);
  EXPECT_FALSE(db.inTransaction());

  // An exception goes on to the caller, and the work is undone.
  EXPECT_THROW(db.transaction([&]() -> bool {
    bump(1);
    throw std::runtime_error("boom");
  }),
               std::runtime_error);
  EXPECT_FALSE(db.inTransaction());
  EXPECT_EQ(splat(1), 1);

  // Nothing is left half-open: the next transaction works.
  EXPECT_TRUE(db.transaction([&] { return bump(1); }));
  // Goes from 1 to 2: only the first transaction and this one have added to the counter.
  EXPECT_EQ(splat(1), 2);
}

TEST_F(DatabaseTest, NestedTransactionsUndoTheirOwnPartOrTheWhole) {
  openFresh();
  auto bump = [&](int level) {
    return db.exec("UPDATE level SET splat = splat + 1 WHERE level_nbr = ?", {level});
  };
  // The inner work declines: only its part is undone.
  EXPECT_TRUE(db.transaction([&] {
    bump(1);
    // The inner work returns false without any failed statement, so the outer transaction can
    // still commit: level 1 ends at 1 and level 2 stays at 0.
    EXPECT_FALSE(db.transaction([&] {
      bump(2);
      return false;
    }));
    return true;
  }));
  EXPECT_EQ(splat(1), 1);
  EXPECT_EQ(splat(2), 0);

  // A statement fails inside the inner work: the whole is undone.
  stderrOf([&] {
    EXPECT_FALSE(db.transaction([&] {
      bump(1);
      // The inner result is ignored and the outer work returns true, yet the failed statement
      // still dooms the outer transaction. Level 1 therefore keeps the 1 from the first part of
      // the test.
      db.transaction([&] { return db.exec("SELECT * FROM nowhere"); });
      return true;
    }));
  });
  EXPECT_EQ(splat(1), 1);
  EXPECT_FALSE(db.inTransaction());
}

TEST_F(DatabaseTest, AWriterWaitsForAnotherConnectionsLockInsteadOfFailing) {
  openFresh();
  Database other;
  lockFromAnother(other, "BEGIN IMMEDIATE");
  // While this thread is running, only it uses `other`, and the main thread uses `db`. The join
  // must come before `other` goes out of scope.
  std::thread release([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    other.exec("COMMIT");
  });
  const auto start = std::chrono::steady_clock::now();
  const bool ok = db.exec("UPDATE level SET splat = splat + 1 WHERE level_nbr = 1");
  const auto waited = std::chrono::steady_clock::now() - start;
  release.join();
  EXPECT_TRUE(ok) << db.lastError();
  // The bound is below the 200 ms of sleep because the clock starts after the thread does, so part
  // of the sleep may already be over.
  EXPECT_GE(waited, std::chrono::milliseconds(150));
  // 5 from the other connection plus 1: the update ran on the committed value.
  EXPECT_EQ(splat(1), 6);
}

TEST_F(DatabaseTest, ALockHeldForSecondsIsWaitedOutByTheOpenAndByStatements) {
  openFresh();
  Database other;
  // An exclusive lock is needed here because the open in the other thread must be held up as well,
  // not just the write.
  lockFromAnother(other, "BEGIN EXCLUSIVE");
  // Both wait while the other connection holds the file for longer than a moment.
  Database late;
  bool opened = false;
  std::thread opener([&] { opened = late.open(file("t.db")); });
  std::thread release([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
    other.exec("COMMIT");
  });
  const bool ok = db.exec("UPDATE level SET splat = splat + 1 WHERE level_nbr = 1");
  // `opened` is a plain bool written by that thread, so it may be read only after this join.
  opener.join();
  release.join();
  EXPECT_TRUE(ok) << db.lastError();
  EXPECT_TRUE(opened) << late.lastError();
  EXPECT_EQ(splat(1), 6);
}

TEST_F(DatabaseTest, ALockThatOutlastsTheWaitFailsAsALock) {
  openFresh();
  Database other;
  lockFromAnother(other, "BEGIN EXCLUSIVE");
  // The wait is given in milliseconds; the other connection does not commit during this test, so
  // it is bound to run out.
  db.setLockWait(100);
  stderrOf([&] { EXPECT_FALSE(db.exec("UPDATE level SET splat = 1 WHERE level_nbr = 1")); });
  EXPECT_TRUE(db.lastFailureWasLock());
  Database late;
  // Set before open(), because the wait applies to opening the file too.
  late.setLockWait(100);
  stderrOf([&] { EXPECT_FALSE(late.open(file("t.db"))); });
  EXPECT_TRUE(late.lastFailureWasLock());
  // The other connection still holds its lock, so the false below shows that the flag describes
  // the latest failure and not the state of the file.
  stderrOf([&] { EXPECT_FALSE(db.exec("SELECT * FROM nowhere")); });
  EXPECT_FALSE(db.lastFailureWasLock());
}

}  // namespace

namespace {

using Clock = std::chrono::steady_clock;

// Whole milliseconds, rounded down. The steady clock keeps the figure right if the system time is
// changed meanwhile.
int msSince(Clock::time_point t) {
  return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t).count());
}

TEST_F(DatabaseTest, ATransactionTheDatabaseRolledBackTakesNoFurtherStatement) {
  openFresh();
  ASSERT_TRUE(db.exec("CREATE TABLE big (b)"));
  auto bump = [&] { return db.exec("UPDATE level SET splat = splat + 1 WHERE level_nbr = ?", {1}); };
  // A full disk: the file may grow no further, so SQLite rolls the whole transaction back.
  auto pages = db.query("PRAGMA page_count");
  ASSERT_EQ(pages.size(), 1u);
  ASSERT_TRUE(db.exec("PRAGMA max_page_count = " + std::to_string(pages[0].at(0).asInt())));
  std::string log = stderrOf([&] {
    // Once SQLite has rolled back, the connection is outside any transaction, so a second bump let
    // through would be committed by itself and leave the counter at 1. The 0 expected below rules
    // that out.
    EXPECT_FALSE(db.transaction([&] {
      bump();
      db.exec("INSERT INTO big (b) VALUES (randomblob(100000))");
      bump();
      return true;
    }));
  });
  EXPECT_THAT(log, HasSubstr("full"));
  EXPECT_THAT(log, HasSubstr("rolled back"));
  EXPECT_EQ(db.lastFailure(), Database::Failure::Full);
  EXPECT_EQ(splat(1), 0);  // neither bump was kept
  EXPECT_FALSE(db.inTransaction());
  // The connection goes on as before.
  EXPECT_TRUE(db.transaction(bump));
  // The page limit is still in force, but this update needs no new page.
  EXPECT_EQ(splat(1), 1);
}

TEST_F(DatabaseTest, AWriteBeyondTheFileSizeLimitFailsTheStatementInsteadOfKillingTheProgram) {
  openFresh();
  ASSERT_TRUE(db.exec("CREATE TABLE big (b)"));
  // Closed before the child process is made, since a SQLite connection must not be carried across
  // a fork.
  db.close();
  const std::string path = file("t.db");
  // In a child process: without the change, SIGXFSZ kills it.
  auto writeBeyondTheLimit = [&path] {
    Database d;
    // Distinct exit codes tell the outcomes apart: 3 for the open, 4 for setting the limit, 5 for
    // a wrong result and 0 for success. _Exit ends the child without running destructors or exit
    // handlers.
    if (!d.open(path)) std::_Exit(3);
    const auto size = static_cast<rlim_t>(fs::file_size(path));
    rlimit limit{};
    // With the limit at the file's present size, the insert below cannot make the file any longer.
    limit.rlim_cur = limit.rlim_max = size;
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) std::_Exit(4);
    std::fclose(stderr);
    const bool wrote = d.exec("INSERT INTO big (b) VALUES (randomblob(100000))");
    const bool stillWorks = d.query("SELECT count(*) AS n FROM big").size() == 1;
    std::_Exit(!wrote && stillWorks ? 0 : 5);
  };
  // EXPECT_EXIT runs the call in a child process, so the lowered limit does not touch the other
  // tests. A child killed by a signal has no exit code and fails the check.
  EXPECT_EXIT(writeBeyondTheLimit(), testing::ExitedWithCode(0), "");
}

TEST_F(DatabaseTest, TheLockWaitIsOneAllowanceForManyStatementsUntilRenewed) {
  openFresh();
  Database other;
  lockFromAnother(other, "BEGIN EXCLUSIVE");
  int waitingCalls = 0, ends = 0, longest = 0;
  // The first hook gets the milliseconds waited so far and returns whether to go on waiting; the
  // second is called when a wait is over.
  db.setLockWaitHooks({[&](int waitedMs) {
                         ++waitingCalls;
                         longest = std::max(longest, waitedMs);
                         return true;
                       },
                       [&] { ++ends; }});
  db.setLockWait(400);
  // Twenty statements in a row share the 400 ms: the first waits them out, the rest fail at once.
  auto start = Clock::now();
  stderrOf([&] {
    for (int i = 0; i < 20; ++i) EXPECT_FALSE(db.query("SELECT splat FROM level").size());
  });
  const int all = msSince(start);
  EXPECT_GE(all, 350);
  // If each of the twenty statements waited its own 400 ms, the loop would take about 8000 ms.
  EXPECT_LT(all, 2000);
  EXPECT_EQ(db.lockWaitLeft(), 0);
  EXPECT_TRUE(db.lastFailureWasLock());
  // The hooks were called all through the wait, and told once when it ended.
  EXPECT_GE(waitingCalls, 20);
  EXPECT_GE(longest, 300);
  EXPECT_EQ(ends, 1);

  // Renewed, the next statement waits again.
  db.renewLockWait();
  start = Clock::now();
  stderrOf([&] { EXPECT_FALSE(db.exec("UPDATE level SET splat = 1")); });
  EXPECT_GE(msSince(start), 350);

  // Hooks that give up end the wait at once, whatever is left of it.
  db.setLockWait(5000);
  // This hook refuses once 100 ms have passed. The hook for the end may be left empty.
  db.setLockWaitHooks({[](int waitedMs) { return waitedMs < 100; }, nullptr});
  start = Clock::now();
  stderrOf([&] { EXPECT_FALSE(db.exec("UPDATE level SET splat = 1")); });
  EXPECT_LT(msSince(start), 1500);
  EXPECT_TRUE(db.lastFailureWasLock());
  // The earlier allowance was used up, so setLockWait(5000) must have granted a new one, of which
  // only the short wait has been taken.
  EXPECT_GT(db.lockWaitLeft(), 3000);
}

TEST_F(DatabaseTest, ASpentLockWaitIsExtendedOnceUntilRenewedAndNeverBeyondTheWholeWait) {
  openFresh();
  Database other;
  lockFromAnother(other, "BEGIN EXCLUSIVE");
  db.setLockWait(400);
  // Uses up the whole 400 ms, because an extension is tested first on an allowance with nothing
  // left.
  stderrOf([&] { EXPECT_FALSE(db.exec("UPDATE level SET splat = 1")); });
  ASSERT_EQ(db.lockWaitLeft(), 0);

  // Extended, the next statement waits again; the whole wait caps the extension.
  db.extendLockWaitOnce(5000);
  // 5000 was asked for, but the whole wait is 400, so 400 is what is left.
  EXPECT_EQ(db.lockWaitLeft(), 400);
  auto start = Clock::now();
  stderrOf([&] { EXPECT_TRUE(db.query("SELECT splat FROM level").empty()); });
  EXPECT_GE(msSince(start), 350);
  // A second extension on the same allowance gives nothing.
  db.extendLockWaitOnce(300);
  // The extended 400 ms were spent by the query above, and the 300 asked for now are refused,
  // which leaves 0.
  EXPECT_EQ(db.lockWaitLeft(), 0);
  // Once renewed, the allowance can be extended again; an extension never shortens it.
  db.renewLockWait();
  db.extendLockWaitOnce(100);
  // The renewed allowance is already 400, so asking for 100 neither lowers it to 100 nor raises it
  // to 500.
  EXPECT_EQ(db.lockWaitLeft(), 400);
}

}  // namespace
