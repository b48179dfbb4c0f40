#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/db/Value.hpp"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// One SQLite connection. Values only ever enter SQL as bound parameters ("?" in the text).
// Every statement's outcome is checked; a failure writes one line to stderr with the statement
// and SQLite's message, and the call reports it (false, or no rows). On a connection that is not
// open every statement is such a logged failure, never a crash.
//
// Another connection's lock (another copy of the game on the same file) is waited out: a
// statement that finds the file busy or locked is tried again until the lock wait has passed,
// and only then fails.
class Database {
 public:
  enum class OpenMode {
    ReadWrite,        // an existing file, read-write; a missing file is an error
    ReadWriteCreate,  // as ReadWrite, but a missing file is created empty
    ReadOnly,         // an existing file, never written
  };

  // A column as PRAGMA table_info reports it.
  struct Column {
    std::string name;
    std::string type;  // the declared type as written ("INTEGER", "REAL", "TEXT", "" if none)
    bool notNull = false;
    bool primaryKey = false;
  };

  static constexpr int kDefaultLockWaitMs = 10000;

  Database() = default;
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;
  Database(Database&& other) noexcept;
  Database& operator=(Database&& other) noexcept;

  // Opens the file at path (closing any connection held before). False, with a logged line, when
  // the file is missing (unless created), cannot be opened, or is not a database.
  bool open(const std::string& path, OpenMode mode = OpenMode::ReadWrite);
  bool isOpen() const { return db_ != nullptr; }
  void close();
  // The file of the open connection; empty when none is open.
  const std::string& path() const { return path_; }

  // Runs one statement; true when it ran to completion. Rows it yields are dropped.
  bool exec(std::string_view sql, const Params& params = {});
  // Runs one statement and returns every row it yields; no rows when it fails.
  std::vector<Row> query(std::string_view sql, const Params& params = {});
  // As query, with a flag telling an empty result from a failure.
  std::vector<Row> query(std::string_view sql, const Params& params, bool& ok);

  // Runs fn between BEGIN IMMEDIATE and COMMIT. Everything fn did is rolled back when fn returns
  // false, throws (the exception goes on), or any statement run on this connection inside it
  // failed. Returns true only when the work was committed. A nested call becomes a savepoint.
  bool transaction(const std::function<bool()>& fn);
  bool inTransaction() const { return depth_ > 0; }

  // The columns of a table in their order; empty when the table does not exist.
  std::vector<Column> tableColumns(std::string_view table);

  // Rows changed by the last INSERT, UPDATE or DELETE that completed; 0 when not open.
  std::int64_t changes() const;
  // SQLite's message for the last failure on this connection, empty if none yet.
  const std::string& lastError() const { return lastError_; }
  // How many statements have failed on this connection so far.
  std::uint64_t failures() const { return failures_; }
  // Whether the last failure (of open or a statement) was another connection's lock rather than
  // a fault of the file or the statement.
  bool lastFailureWasLock() const { return lastWasLock_; }

  // How long a statement waits out another connection's lock; also for the next open.
  void setLockWait(int ms);
  int lockWait() const { return lockWaitMs_; }

 private:
  // Prepares, binds, steps to the end; rows go to out when it is given.
  bool run(std::string_view sql, const Params& params, std::vector<Row>* out);
  void fail(std::string_view sql, const std::string& message, bool lock = false);
  void openFailed(const std::string& path, const std::string& message, bool lock);

  sqlite3* db_ = nullptr;
  std::string path_;
  std::string lastError_;
  std::uint64_t failures_ = 0;
  int depth_ = 0;
  int lockWaitMs_ = kDefaultLockWaitMs;
  bool lastWasLock_ = false;
};

}  // namespace engine
