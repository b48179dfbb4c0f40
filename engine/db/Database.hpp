#pragma once

#include <chrono>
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
// statement that finds the file busy or locked is tried again until the lock wait is spent, and
// only then fails. The lock wait is one allowance for all statements together, until it is
// renewed (the game renews it for each screen), so many statements in a row never wait many
// times over. While a statement waits, the hooks are called every few milliseconds: the game
// keeps its window drawing and answering there.
//
// A transaction that SQLite ends by itself (it rolls back on a full disk, some I/O and memory
// failures) takes no further statement: each one is refused until the transaction is left, so
// the rest of the work is never committed piecemeal.
//
// Opening a connection makes a write beyond the process's file-size limit fail as a statement
// instead of killing the game (SIGXFSZ is ignored unless the program handles it itself).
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

  // What kind of fault the last failure was.
  enum class Failure {
    None,
    Lock,      // another connection holds the file, past the lock wait
    Full,      // the disk (or the file's size limit) is full
    ReadOnly,  // the file, its folder or the connection cannot be written
    Io,        // the disk failed to read or write
    Other,     // the statement, the file's contents, or anything else
  };

  // Called while a statement or an open waits out another connection's lock.
  struct LockWaitHooks {
    // Every few milliseconds of the wait, with how long it has lasted so far; false gives up
    // the wait (the statement then fails as a lock).
    std::function<bool(int waitedMs)> waiting;
    // Once, when a wait that was told to `waiting` is over (however it ended).
    std::function<void()> ended;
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
  // Once SQLite has rolled the transaction back by itself, every further statement in fn is
  // refused.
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
  // What kind of fault the last failure (of open or a statement) was; None before any.
  Failure lastFailure() const { return lastFailure_; }
  // Whether it was another connection's lock rather than a fault of the file or the statement.
  bool lastFailureWasLock() const { return lastFailure_ == Failure::Lock; }

  // How long statements (and the next open) may wait out other connections' locks, all
  // together, from now until the wait is renewed. Sets the allowance and renews it.
  void setLockWait(int ms);
  int lockWait() const { return lockWaitMs_; }
  // Gives the whole allowance again.
  void renewLockWait();
  // Once until the allowance is next renewed, tops what is left of it up to ms (never above the
  // whole allowance): the statements that follow one that gave up on a lock still get a short
  // wait of their own instead of failing at once.
  void extendLockWaitOnce(int ms);
  // What is left of the allowance, in milliseconds.
  int lockWaitLeft() const;
  void setLockWaitHooks(LockWaitHooks hooks) { hooks_ = std::move(hooks); }
  const LockWaitHooks& lockWaitHooks() const { return hooks_; }

 private:
  // Prepares, binds, steps to the end; rows go to out when it is given.
  bool run(std::string_view sql, const Params& params, std::vector<Row>* out);
  void fail(std::string_view sql, const std::string& message, Failure kind = Failure::Other);
  void openFailed(const std::string& path, const std::string& message, Failure kind);
  // One pause of a lock wait: false when the allowance is spent or the hooks give up.
  bool keepWaiting();
  // Ends the wait under way, if any: its time is taken from the allowance and the hooks told.
  void endWait();
  static int onBusy(void* self, int count);
  void moveFrom(Database& other);

  sqlite3* db_ = nullptr;
  std::string path_;
  std::string lastError_;
  std::uint64_t failures_ = 0;
  int depth_ = 0;
  int lockWaitMs_ = kDefaultLockWaitMs;
  std::chrono::steady_clock::duration lockWaitLeft_ = std::chrono::milliseconds(kDefaultLockWaitMs);
  // Whether the allowance was extended since it was last renewed.
  bool extended_ = false;
  Failure lastFailure_ = Failure::None;
  // Why SQLite ended the open transaction by itself.
  Failure lostFailure_ = Failure::Other;
  LockWaitHooks hooks_;
  // The wait under way: when it began, and when its time was last taken from the allowance.
  bool waiting_ = false;
  std::chrono::steady_clock::time_point waitBegan_, waitCharged_;
};

}  // namespace engine
