// The progress database as it ships: its layout, its first rows, and every statement the game
// sends to it.

#include "engine/db/Database.hpp"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;
using engine::Database;
using engine::Params;
using engine::Value;

// The two literals are joined by the compiler, so TUMBIX_ASSETS_DIR has to be defined as a quoted
// string.
const std::string kShipped = TUMBIX_ASSETS_DIR "/tumbix.db";

// Column name -> declared type, as the game reads and writes them.
const std::map<std::string, std::string> kLevelColumns = {
    {"level_nbr", "INTEGER"},      {"level_name", "TEXT"},     {"locked", "INTEGER"},
    {"best_time", "INTEGER"},      {"high_score", "INTEGER"},  {"total_win", "INTEGER"},
    {"splat", "INTEGER"},          {"electricity", "INTEGER"}, {"cat_lady", "INTEGER"},
    {"animal_control", "INTEGER"}, {"num_posters", "INTEGER"}, {"avg_time", "REAL"},
    {"avg_jumps", "REAL"},         {"total_time", "INTEGER"},  {"total_jumps", "INTEGER"},
    {"target_time", "INTEGER"},
};
const std::map<std::string, std::string> kSystemColumns = {{"volume", "INTEGER"}, {"rate", "INTEGER"}};

// Keyed by name, the columns can be looked up in any order, so the tests do not depend on the
// order in which the table declares them.
std::map<std::string, Database::Column> columnsOf(Database& db, const std::string& table) {
  std::map<std::string, Database::Column> out;
  for (auto& c : db.tableColumns(table)) out[c.name] = c;
  return out;
}

class ShippedDatabase : public testing::Test {
 protected:
  // Opening the file read-only keeps a test from changing the shipped asset itself. If it fails,
  // the fatal failure in SetUp makes the test body be skipped.
  void SetUp() override { ASSERT_TRUE(db.open(kShipped, Database::OpenMode::ReadOnly)) << kShipped; }
  Database db;
};

TEST_F(ShippedDatabase, HoldsBothTablesWithTheColumnsTheGameUses) {
  for (const auto& [table, want] : {std::pair{"level", kLevelColumns}, std::pair{"system", kSystemColumns}}) {
    SCOPED_TRACE(table);
    auto have = columnsOf(db, table);
    // Equal sizes, together with every wanted name being found below, mean that the table has
    // exactly these columns and no others.
    ASSERT_EQ(have.size(), want.size());
    for (const auto& [name, type] : want) {
      SCOPED_TRACE(name);
      // This must come before have[name] is used, because operator[] would quietly add an empty
      // column under a missing name.
      ASSERT_TRUE(have.count(name));
      EXPECT_EQ(have[name].type, type);
      // Numbers are never null: the game compares them and adds to them.
      if (type != "TEXT" && name != "level_nbr") {
        EXPECT_TRUE(have[name].notNull);
      }
    }
  }
  // The level number was left out of the null check above; as the primary key it is tested here
  // instead.
  EXPECT_TRUE(columnsOf(db, "level")["level_nbr"].primaryKey);
  EXPECT_TRUE(columnsOf(db, "level")["level_name"].notNull);

  auto meta = db.query("PRAGMA user_version");
  ASSERT_EQ(meta.size(), 1u);
  EXPECT_EQ(meta[0].asInt("user_version"), 1);
  // SQLite answers with the single row "ok" for a sound file and with the problems it found
  // otherwise, so both the row count and the text are checked.
  auto check = db.query("PRAGMA integrity_check");
  ASSERT_EQ(check.size(), 1u);
  EXPECT_EQ(check[0].at(0).asText(), "ok");
}

TEST_F(ShippedDatabase, StartsWithOnlyLevelOneOpenAndNothingCounted) {
  auto sys = db.query("SELECT volume, rate FROM system");
  ASSERT_EQ(sys.size(), 1u);
  EXPECT_EQ(sys[0].get("volume"), Value(1));  // an integer, not 1.0 or '1'
  EXPECT_EQ(sys[0].get("rate"), Value(0));

  auto rows = db.query("SELECT * FROM level ORDER BY level_nbr");
  ASSERT_EQ(rows.size(), 36u);
  std::set<std::string> names;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const auto& r = rows[i];
    // Rows are counted from 0 and levels from 1. As the rows are sorted, comparing each number
    // with its place also shows that none is missing between 1 and 36.
    const int n = static_cast<int>(i) + 1;
    SCOPED_TRACE(n);
    EXPECT_EQ(r.get("level_nbr"), Value(n));
    const Value& name = r.get("level_name");
    ASSERT_TRUE(name.isText());
    EXPECT_FALSE(name.asText().empty());
    // insert() reports false in its second member when the name is already in the set, which is
    // how a repeated name is noticed.
    EXPECT_TRUE(names.insert(name.asText()).second) << "repeated name " << name.asText();
    // A lock of 0 means open, so level 1 holds 0 and levels 2 to 36 hold 1.
    EXPECT_EQ(r.get("locked"), Value(n == 1 ? 0 : 1));
    for (const auto& [col, type] : kLevelColumns) {
      // These three have just been checked, and they are the columns whose first value is not
      // simply zero.
      if (col == "level_nbr" || col == "level_name" || col == "locked") continue;
      SCOPED_TRACE(col);
      // Stored with the type the column declares, so a read gives that kind of number.
      EXPECT_EQ(r.get(col), type == "REAL" ? Value(0.0) : Value(0));
    }
  }
}

// The level number column is an INTEGER, so SQLite turns a quoted or text-bound number into a
// number before it compares. Compared as text, '7' would sort after '12' and the stage ranges
// would go wrong.
TEST_F(ShippedDatabase, QuotedAndBareLevelNumbersFindTheSameRow) {
  for (int n : {1, 7, 12, 13, 36}) {
    SCOPED_TRACE(n);
    const std::string bare =
        "SELECT level_name, locked FROM level where level_nbr = " + std::to_string(n) + ";";
    const std::string quoted =
        "select level_name, locked from level where level_nbr = '" + std::to_string(n) + "';";
    auto a = db.query(bare);
    auto b = db.query(quoted);
    // The number is bound as text here, the third form, which has to find the same row as the
    // other two.
    auto c = db.query("SELECT level_name, locked FROM level WHERE level_nbr = ?", {std::to_string(n)});
    ASSERT_EQ(a.size(), 1u);
    ASSERT_EQ(b.size(), 1u);
    ASSERT_EQ(c.size(), 1u);
    EXPECT_EQ(a[0].get("level_name"), b[0].get("level_name"));
    EXPECT_EQ(a[0].get("level_name"), c[0].get("level_name"));
  }
  // The stage ranges compare as numbers: twelve levels each.
  for (const char* range : {"level_nbr < 13", "level_nbr > 12 and level_nbr < 25", "level_nbr > 24"}) {
    SCOPED_TRACE(range);
    auto r = db.query(std::string("SELECT count(*) AS n FROM level where ") + range);
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].asInt("n"), 12);
  }
}

// Every statement the game sends, with its values bound, runs on a working copy.
class WorkingCopy : public testing::Test {
 protected:
  void SetUp() override {
    // The process number in the folder name keeps test programs that run at the same time from
    // sharing a copy. Tests within one process run in turn, and each writes a fresh copy over the
    // last.
    dir = fs::temp_directory_path() / ("tumbix-shipped-" + std::to_string(getpid()));
    fs::create_directories(dir);
    copy = (dir / "tumbix.db").string();
    fs::copy_file(kShipped, copy, fs::copy_options::overwrite_existing);
    ASSERT_TRUE(db.open(copy));
  }
  void TearDown() override {
    // The database is closed before its folder is removed. With the error code, a failed removal
    // does not throw and so cannot fail the test.
    db.close();
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  // Gives the first column of the only row. It returns a value, so it has to use EXPECT, as ASSERT
  // needs a void function, and it answers an empty Value when there is no row to read.
  Value one(const std::string& sql, const Params& p = {}) {
    auto rows = db.query(sql, p);
    EXPECT_EQ(rows.size(), 1u) << sql;
    return rows.empty() ? Value() : rows[0].at(0);
  }
  fs::path dir;
  std::string copy;
  Database db;
};

TEST_F(WorkingCopy, ServesEveryStatementOfTheGame) {
  const int n = 7;
  // The values are bound apart from the text, so the statement is tested in the form with
  // placeholders.
  struct Stmt {
    std::string sql;
    Params params;
  };
  const Stmt statements[] = {
      {"SELECT volume FROM system", {}},
      {"update system set volume = ?", {0}},
      {"update system set volume = ?", {1}},
      {"SELECT rate FROM system", {}},
      {"update system set rate = ?", {1}},
      {"select locked, num_posters from level where level_nbr = ?;", {std::to_string(n)}},
      {"SELECT total_win FROM level where level_nbr = 36;", {}},
      {"SELECT level_name FROM level where level_nbr = ?;", {std::to_string(n)}},
      {"SELECT level_name, best_time, high_score, avg_time, avg_jumps, total_win, cat_lady, electricity, "
       "animal_control, splat, num_posters FROM level where level_nbr = ?;",
       {n}},
      {"SELECT sum(high_score) as total_score,sum(num_posters) as posters, sum(cat_lady) as cat_lady, "
       "sum(electricity) as electricity, sum(animal_control) as animal_control, sum(splat) as splat FROM "
       "level;",
       {}},
      {"SELECT target_time,best_time,avg_time, total_win, avg_jumps, num_posters, high_score FROM level "
       "where level_nbr = ?;",
       {n}},
      {"UPDATE level SET avg_time = ? where level_nbr = ?;", {Value::number(37.0 / 3.0), n}},
      {"UPDATE level SET avg_jumps = ? where level_nbr = ?;", {Value::number(2.5), n}},
      {"UPDATE level SET total_win = ? where level_nbr = ?;", {1, n}},
      {"UPDATE level SET best_time = ? where level_nbr = ?;", {Value::number(41.0), n}},
      {"UPDATE level SET high_score = ? where level_nbr = ?;", {Value::number(10000.0), n}},
      {"UPDATE level SET num_posters = ? where level_nbr = ?;", {3, n}},
      {"UPDATE level SET locked = 0 where level_nbr = ?;", {n + 1}},
      {"SELECT sum(high_score) as total_score FROM level;", {}},
      {"SELECT sum(num_posters) as num_posters FROM level where level_nbr < 13;", {}},
      {"SELECT sum(num_posters) as num_posters FROM level where level_nbr > 12 and level_nbr < 25;", {}},
      {"SELECT sum(num_posters) as num_posters FROM level where level_nbr > 24;", {}},
      {"SELECT total_win FROM level where level_nbr = 12;", {}},
      {"SELECT sum(high_score) as high_score FROM level;", {}},
  };
  // The statements run in the order listed and leave their changes behind. The reads further down
  // depend on them, such as the 3 posters and the best time of 41 on level 7.
  for (const Stmt& s : statements) EXPECT_TRUE(db.exec(s.sql, s.params)) << s.sql << ": " << db.lastError();
  for (const char* counter : {"splat", "electricity", "cat_lady", "animal_control"}) {
    SCOPED_TRACE(counter);
    const std::string col = counter;
    // A placeholder can stand for a value but not for a column name, so the name is built into the
    // text. The names come from the fixed list above.
    EXPECT_TRUE(db.exec("UPDATE level SET " + col + " = " + col + " + 1 where level_nbr = ?;", {n}));
    EXPECT_EQ(one("SELECT " + col + " FROM level where level_nbr = ?;", {n}), Value(1));
    // No other level has a loss, so the sum over the table is 1 as well. A larger sum would mean
    // that the update reached more than one row.
    EXPECT_EQ(one("SELECT sum(" + col + ") as " + col + " FROM level;"), Value(1));
  }

  // What the win left behind reads back as numbers of the right kind.
  EXPECT_EQ(one("SELECT avg_time FROM level where level_nbr = ?", {n}), Value(12.333333333333));
  // The time was bound as 41.0, but it reads back as the integer 41, the kind of number that its
  // column declares.
  EXPECT_EQ(one("SELECT best_time FROM level where level_nbr = ?", {n}), Value(41));
  EXPECT_EQ(one("SELECT locked FROM level where level_nbr = ?", {n + 1}), Value(0));
  // Level 7 lies in the first stage and is the only level with posters, so the stage sum is just
  // its 3.
  EXPECT_EQ(one("SELECT sum(num_posters) as p FROM level where level_nbr < 13"), Value(3));
  // The level after the last one has no row; unlocking it changes nothing and is no failure.
  EXPECT_TRUE(db.exec("UPDATE level SET locked = 0 where level_nbr = ?;", {37}));
  // The statement succeeds even though no row matches, so only the count of changed rows tells
  // that nothing was unlocked.
  EXPECT_EQ(db.changes(), 0);
}

TEST_F(WorkingCopy, ResetOfProgressReturnsToTheShippedStateButKeepsSoundAndNames) {
  ASSERT_TRUE(db.exec("update system set volume = 0"));
  ASSERT_TRUE(db.exec("update system set rate = 1"));
  // Levels 1 to 19 are changed and the rest stay as shipped, so the reset meets both touched and
  // untouched rows.
  ASSERT_TRUE(db.exec(
      "UPDATE level SET locked = 0, splat = 4, avg_time = 12.5, num_posters = 2 where level_nbr < 20"));
  const Value name5 = one("SELECT level_name FROM level where level_nbr = 5");

  // The first update locks every level, so level 1 has to be opened after it; the other way round
  // it would end up locked. The && chain stops at the first failing statement, and its false
  // becomes the result of the transaction.
  ASSERT_TRUE(db.transaction([&] {
    return db.exec(
               "UPDATE level SET locked = 1, best_time = 0, high_score = 0, total_time = 0, total_jumps = 0, "
               "total_win = 0, cat_lady = 0, electricity = 0, animal_control = 0, splat = 0, "
               "num_posters = 0, avg_time = 0, avg_jumps = 0;") &&
           db.exec("UPDATE level SET locked = 0 where level_nbr = 1;") &&
           db.exec("UPDATE system SET rate = 0;");
  }));

  // The expected rows are read from the shipped file itself and not written out here, so the reset
  // is held to whatever the file ships with.
  Database shipped;
  ASSERT_TRUE(shipped.open(kShipped, Database::OpenMode::ReadOnly));
  auto want = shipped.query("SELECT * FROM level ORDER BY level_nbr");
  auto have = db.query("SELECT * FROM level ORDER BY level_nbr");
  ASSERT_EQ(have.size(), want.size());
  // Values are matched by column name, so the two tables are compared correctly whatever the order
  // of their columns. The level names are among them.
  for (std::size_t i = 0; i < have.size(); ++i)
    for (std::size_t c = 0; c < want[i].size(); ++c)
      EXPECT_EQ(have[i].get(want[i].name(c)), want[i].at(c)) << "level " << i + 1 << " " << want[i].name(c);
  EXPECT_EQ(one("SELECT level_name FROM level where level_nbr = 5"), name5);
  // The file ships with volume 1, so the 0 is the value set at the top of the test and has
  // outlived the reset.
  EXPECT_EQ(one("SELECT volume FROM system"), Value(0));
  EXPECT_EQ(one("SELECT rate FROM system"), Value(0));
}

}  // namespace
