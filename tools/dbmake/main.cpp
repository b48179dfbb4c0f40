// tumbix_dbmake IN.sql OUT.db
//
// Builds the progress database the game ships with: runs the script into OUT.db.tmp in one
// transaction, checks what came out (the layout the game reads, a number in every numeric
// column), and only then renames it over OUT.db, so a failed build never leaves a broken file.

#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Carries a ready-made message from any depth up to main, which prints it with the script's name
// and removes the temporary file.
struct Failure {
  std::string message;
};

// Owns one connection. Methods throw Failure on an SQLite error and finalize their statement
// first, because an open statement would keep the connection from closing.
class Db {
 public:
  explicit Db(const std::string& path) {
    // SQLite normally hands back a handle even when opening fails, and the reason is read from it;
    // the handle is null only when memory ran out.
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
      throw Failure{"cannot create " + path + ": " + (db_ ? sqlite3_errmsg(db_) : "out of memory")};
  }
  ~Db() { closeNow(); }
  Db(const Db&) = delete;
  Db& operator=(const Db&) = delete;

  // main calls this before the rename so that a failed close counts as a failed build. The handle
  // is null afterwards, so the destructor's second call does nothing.
  void closeNow() {
    if (db_ && sqlite3_close(db_) != SQLITE_OK) {
      // The message is copied while the handle still exists, as sqlite3_errmsg returns memory that
      // belongs to the connection.
      std::string m = sqlite3_errmsg(db_);
      sqlite3_close_v2(db_);
      db_ = nullptr;
      throw Failure{"cannot close the database: " + m};
    }
    db_ = nullptr;
  }

  // Runs every statement of a script, naming the line of the one that fails.
  void script(const std::string& text) {
    const char* p = text.c_str();
    const char* end = p + text.size();
    while (p < end) {
      sqlite3_stmt* s = nullptr;
      const char* tail = nullptr;
      // Prepare compiles only the first statement and points tail just past it. p moves on after
      // that statement has finished, so on an error it still marks where the failing one began.
      int rc = sqlite3_prepare_v2(db_, p, static_cast<int>(end - p), &s, &tail);
      if (rc != SQLITE_OK) throw Failure{where(text, p) + sqlite3_errmsg(db_)};
      if (!s) break;  // only blanks and comments are left
      // Rows that a statement in the script returns are stepped over and dropped; it must run to
      // SQLITE_DONE to count as done.
      while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
      }
      std::string m = sqlite3_errmsg(db_);
      sqlite3_finalize(s);
      if (rc != SQLITE_DONE) throw Failure{where(text, p) + m};
      p = tail;
    }
  }

  // The rows of a query as text (null as "NULL").
  std::vector<std::vector<std::string>> rows(const std::string& sql) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &s, nullptr) != SQLITE_OK)
      throw Failure{sql + ": " + sqlite3_errmsg(db_)};
    std::vector<std::vector<std::string>> out;
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
      std::vector<std::string> row;
      for (int i = 0; i < sqlite3_column_count(s); ++i) {
        const unsigned char* t = sqlite3_column_text(s, i);
        row.emplace_back(t ? reinterpret_cast<const char*>(t) : "NULL");
      }
      out.push_back(std::move(row));
    }
    // Saved before the finalize, since later calls on the connection may replace the message.
    std::string m = sqlite3_errmsg(db_);
    sqlite3_finalize(s);
    if (rc != SQLITE_DONE) throw Failure{sql + ": " + m};
    return out;
  }

  std::string one(const std::string& sql) {
    auto r = rows(sql);
    // Guards the r[0][0] below and also catches a query that answers with several rows.
    if (r.size() != 1 || r[0].size() != 1) throw Failure{sql + ": expected one value"};
    return r[0][0];
  }

 private:
  // The line the statement starting at (or after the blanks and comments at) begins on.
  static std::string where(const std::string& text, const char* at) {
    const char* end = text.c_str() + text.size();
    while (at < end) {
      if (*at == ' ' || *at == '\t' || *at == '\r' || *at == '\n') {
        ++at;
      } else if (at + 1 < end && at[0] == '-' && at[1] == '-') {
        while (at < end && *at != '\n') ++at;
      } else {
        break;
      }
    }
    long line = 1;
    for (const char* c = text.c_str(); c < at; ++c)
      if (*c == '\n') ++line;
    return "line " + std::to_string(line) + ": ";
  }

  sqlite3* db_ = nullptr;
};

std::string quoteName(const std::string& name) {
  std::string q = "\"";
  // A quote inside a name is doubled, as SQL requires: a"b becomes "a""b".
  for (char c : name) q += c == '"' ? std::string("\"\"") : std::string(1, c);
  return q + "\"";
}

void expect(bool ok, const std::string& what) {
  if (!ok) throw Failure{"check failed: " + what};
}

// Every column of table except those in textColumns must hold a number in every row.
void checkNumeric(Db& db, const std::string& table, const std::set<std::string>& textColumns) {
  auto columns = db.rows("SELECT name FROM pragma_table_info('" + table + "')");
  expect(!columns.empty(), "table " + table + " exists");
  for (const auto& c : columns) {
    const std::string& name = c[0];
    if (textColumns.count(name)) continue;
    // typeof gives 'null' for a null and 'text' for digits stored as text, so both count as bad
    // here.
    std::string bad = db.one("SELECT count(*) FROM " + table + " WHERE typeof(" + quoteName(name) +
                             ") NOT IN ('integer', 'real')");
    expect(bad == "0", table + "." + name + " holds a number in every row");
  }
}

void check(Db& db) {
  // A sound database answers with the single row "ok"; several reported problems make one() throw
  // instead.
  expect(db.one("PRAGMA integrity_check") == "ok", "integrity");
  // SQLite starts user_version at 0, so the script has to set it itself.
  expect(std::stoll(db.one("PRAGMA user_version")) >= 1, "user_version is set");

  expect(db.one("SELECT count(*) FROM system") == "1", "system has exactly one row");
  checkNumeric(db, "system", {});
  // The row count is already known to be one, so what this can still find is a missing column,
  // which makes the query fail to prepare.
  for (const char* column : {"volume", "rate"})
    expect(!db.rows(std::string("SELECT ") + column + " FROM system").empty(),
           std::string("system.") + column);

  expect(db.one("SELECT count(*) FROM level") == "36", "level has exactly 36 rows");
  // With 36 rows in all, 36 distinct whole numbers within 1 to 36 leave no room for a gap or a
  // duplicate.
  expect(db.one("SELECT count(DISTINCT level_nbr) FROM level WHERE typeof(level_nbr) = 'integer' "
                "AND level_nbr BETWEEN 1 AND 36") == "36",
         "level_nbr runs from 1 to 36");
  expect(db.one("SELECT count(*) FROM level WHERE typeof(level_name) <> 'text' OR level_name = ''") == "0",
         "every level has a name");
  // target_time is exempt from the number rule, so a null there passes.
  checkNumeric(db, "level", {"level_name", "target_time"});
  // Every column the game reads or writes.
  db.rows(
      "SELECT level_nbr, level_name, locked, best_time, high_score, total_win, splat, electricity, "
      "cat_lady, animal_control, num_posters, avg_time, avg_jumps, total_time, total_jumps, target_time "
      "FROM level");
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw Failure{"cannot read " + path};
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s IN.sql OUT.db\n", argv[0]);
    return 2;
  }
  const std::string in = argv[1];
  const std::string out = argv[2];
  const std::string tmp = out + ".tmp";
  // Passed to the removals so that they do not throw when there is no file to remove.
  std::error_code ec;
  try {
    const std::string text = readFile(in);
    // A file left by an interrupted run would bring its old tables into this build, and SQLite
    // could roll a leftover journal back into the new database.
    fs::remove(tmp, ec);
    fs::remove(tmp + "-journal", ec);
    {
      Db db(tmp);
      // The transaction is opened outside the script's text, which keeps reported line numbers
      // equal to those of IN.sql. The script must not begin a transaction of its own, because
      // SQLite does not nest them.
      db.script("BEGIN IMMEDIATE");
      db.script(text);
      db.script("COMMIT");
      check(db);
      db.closeNow();
    }
    // The temporary file sits beside OUT.db, so this is a rename within one folder. Until here
    // OUT.db has not been touched, and both handlers below remove only the temporary file.
    fs::rename(tmp, out);
  } catch (const Failure& f) {
    std::fprintf(stderr, "tumbix_dbmake: %s: %s\n", in.c_str(), f.message.c_str());
    fs::remove(tmp, ec);
    return 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "tumbix_dbmake: %s\n", e.what());
    fs::remove(tmp, ec);
    return 1;
  }
  return 0;
}
