/*
 * Runs SQL on one SQLite connection: exec(), query() and the statements of transaction() all pass
 * through run(), which prepares, binds, steps and reports failures through fail(). Waiting for
 * locks draws on one time budget, lockWaitLeft_, which carries over from statement to statement
 * until it is renewed. keepWaiting() spends it, called by SQLite through onBusy() or by the retry
 * loops here. transaction() relies on two shared counters: depth_ tells an outer transaction from
 * a nested one, and a change in failures_ forces a rollback.
 */
#include "engine/db/Database.hpp"

#include <signal.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <variant>

namespace engine {

namespace {

// Another connection holds the file: wait and try again.
bool isLock(int rc) {
  // The low byte is the primary code; extended codes add detail above it. SQLITE_BUSY_SNAPSHOT,
  // 517, gives 517 & 0xff = 5, which is SQLITE_BUSY.
  const int primary = rc & 0xff;
  return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// How long one pause of a lock wait lasts: SQLite tries again after it, and the hooks are
// called before it.
constexpr auto kRetryPause = std::chrono::milliseconds(5);

Database::Failure failureOf(int rc) {
  switch (rc & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return Database::Failure::Lock;
    case SQLITE_FULL: return Database::Failure::Full;
    case SQLITE_READONLY:
    case SQLITE_CANTOPEN:  // in a statement: its journal cannot be made in the folder
    case SQLITE_PERM:
    case SQLITE_AUTH: return Database::Failure::ReadOnly;
    case SQLITE_IOERR: return Database::Failure::Io;
    default: return Database::Failure::Other;
  }
}

// A write past the file-size limit (RLIMIT_FSIZE) raises SIGXFSZ, which kills the process
// unless it is handled; ignored, the write fails with EFBIG and SQLite reports it.
void ignoreFileSizeSignal() {
  // Signal handling belongs to the whole process, so this is done once, and only while the default
  // action is in place; a handler installed by other code stays.
  static std::once_flag once;
  std::call_once(once, [] {
    struct sigaction now {};
    if (sigaction(SIGXFSZ, nullptr, &now) == 0 && now.sa_handler == SIG_DFL) std::signal(SIGXFSZ, SIG_IGN);
  });
}

using Clock = std::chrono::steady_clock;

// Finalizes the statement on each of the early returns in run().
struct StmtDeleter {
  void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Stmt = std::unique_ptr<sqlite3_stmt, StmtDeleter>;

// SQLite numbers parameters from 1, so index is one more than the position in the list.
bool bindValue(sqlite3_stmt* s, int index, const Value& v) {
  int rc = SQLITE_OK;
  switch (v.type()) {
    case Value::Type::Null: rc = sqlite3_bind_null(s, index); break;
    case Value::Type::Integer: rc = sqlite3_bind_int64(s, index, v.asInt()); break;
    case Value::Type::Real: rc = sqlite3_bind_double(s, index, v.asDouble()); break;
    case Value::Type::Text: {
      // The string dies at the end of this case, so SQLITE_TRANSIENT makes SQLite take its own
      // copy.
      std::string text = v.asText();
      rc = sqlite3_bind_text64(s, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
      break;
    }
  }
  return rc == SQLITE_OK;
}

Value columnValue(sqlite3_stmt* s, int i) {
  switch (sqlite3_column_type(s, i)) {
    case SQLITE_INTEGER: return Value(static_cast<std::int64_t>(sqlite3_column_int64(s, i)));
    case SQLITE_FLOAT: return Value(sqlite3_column_double(s, i));
    case SQLITE_TEXT:
    case SQLITE_BLOB: {
      // The text is fetched before its size because fetching may convert the value, and the byte
      // count must be that of the converted form. Using the count keeps zero bytes inside the
      // value.
      const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s, i));
      int n = sqlite3_column_bytes(s, i);
      return Value(std::string(p ? p : "", p ? static_cast<std::size_t>(n) : 0));
    }
    default: return Value();
  }
}

// An exact match with the text transaction() sends; "commit" or "COMMIT;" would not get the retry
// that run() grants.
bool isCommit(std::string_view sql) { return sql == "COMMIT"; }

// True when text holds nothing but blanks and comments.
bool onlyTrivia(sqlite3* db, const char* tail, const char* end) {
  // SQLite itself does the parsing: a blank or a comment prepares without error and yields no
  // statement. After "SELECT 1; -- done" the rest passes, while after "SELECT 1; SELECT 2" it
  // yields a statement and is refused. Text that does not parse is refused too.
  while (tail < end) {
    sqlite3_stmt* s = nullptr;
    const char* next = nullptr;
    int rc = sqlite3_prepare_v2(db, tail, static_cast<int>(end - tail), &s, &next);
    if (s) {
      sqlite3_finalize(s);
      return false;
    }
    if (rc != SQLITE_OK) return false;
    // No progress means nothing is left to read; going on would loop forever.
    if (!next || next <= tail) return true;
    tail = next;
  }
  return true;
}

}  // namespace

Database::~Database() { close(); }

// Expects this object to hold no open connection, which is why assignment closes first. The source
// is left with a null db_ and depth 0, so its destructor has nothing to close.
void Database::moveFrom(Database& other) {
  db_ = std::exchange(other.db_, nullptr);
  path_ = std::move(other.path_);
  other.path_.clear();
  lastError_ = std::move(other.lastError_);
  failures_ = other.failures_;
  depth_ = std::exchange(other.depth_, 0);
  lockWaitMs_ = other.lockWaitMs_;
  lockWaitLeft_ = other.lockWaitLeft_;
  extended_ = other.extended_;
  lastFailure_ = other.lastFailure_;
  lostFailure_ = other.lostFailure_;
  hooks_ = std::move(other.hooks_);
  waiting_ = false;
  // SQLite calls back the object that owns the connection now.
  if (db_) sqlite3_busy_handler(db_, &Database::onBusy, this);
}

Database::Database(Database&& other) noexcept { moveFrom(other); }

Database& Database::operator=(Database&& other) noexcept {
  if (this != &other) {
    close();
    moveFrom(other);
  }
  return *this;
}

// Any earlier connection is closed first, even if the new open then fails. db_ is set only after
// the probe succeeds, so a failed open leaves the object closed. Waiting here uses whatever is
// left of the lock budget.
bool Database::open(const std::string& path, OpenMode mode) {
  close();
  ignoreFileSizeSignal();
  int flags = 0;
  switch (mode) {
    case OpenMode::ReadWrite: flags |= SQLITE_OPEN_READWRITE; break;
    case OpenMode::ReadWriteCreate: flags |= SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE; break;
    case OpenMode::ReadOnly: flags |= SQLITE_OPEN_READONLY; break;
  }
  sqlite3* handle = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &handle, flags, nullptr);
  if (rc != SQLITE_OK) {
    // SQLite can hand back a handle even when opening fails. It holds the message, so that is
    // copied before the handle is closed.
    std::string message = handle ? sqlite3_errmsg(handle) : sqlite3_errstr(rc);
    sqlite3_close_v2(handle);
    openFailed(path, message, failureOf(rc));
    return false;
  }
  // Installed before the probe, so that a file locked during opening is waited for as well.
  sqlite3_busy_handler(handle, &Database::onBusy, this);
  sqlite3_extended_result_codes(handle, 1);

  // SQLite reads the file lazily; read its schema now so a file that is not a database is
  // reported here rather than by whichever statement happens to come first.
  sqlite3_stmt* probe = nullptr;
  rc = sqlite3_prepare_v2(handle, "SELECT count(*) FROM sqlite_schema", -1, &probe, nullptr);
  while (true) {
    if (probe) rc = sqlite3_step(probe);
    if (!probe || !isLock(rc) || !keepWaiting()) break;
    sqlite3_reset(probe);
  }
  endWait();
  // A count yields one row even for an empty schema, so anything but SQLITE_ROW is a failure.
  if (rc != SQLITE_ROW) {
    std::string message = sqlite3_errmsg(handle);
    sqlite3_finalize(probe);
    sqlite3_close_v2(handle);
    openFailed(path, message, failureOf(rc));
    return false;
  }
  sqlite3_finalize(probe);

  db_ = handle;
  path_ = path;
  depth_ = 0;
  return true;
}

void Database::close() {
  if (!db_) return;
  // Calls SQLite directly rather than exec(), so a failing rollback changes neither lastError_ nor
  // failures_.
  if (depth_ > 0) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close_v2(db_);
  db_ = nullptr;
  path_.clear();
  depth_ = 0;
}

void Database::setLockWait(int ms) {
  lockWaitMs_ = ms < 0 ? 0 : ms;
  renewLockWait();
}

void Database::renewLockWait() {
  lockWaitLeft_ = std::chrono::milliseconds(lockWaitMs_);
  extended_ = false;
}

// Raises what is left to ms, at most to the full wait, and never lowers it; it works once until
// the next renewal. With a wait of 2000 and 300 left, 500 gives 500 and 5000 gives 2000; with 800
// left, 500 changes nothing.
void Database::extendLockWaitOnce(int ms) {
  if (extended_) return;
  extended_ = true;
  const Clock::duration up = std::chrono::milliseconds(std::clamp(ms, 0, lockWaitMs_));
  lockWaitLeft_ = std::max(lockWaitLeft_, up);
}

int Database::lockWaitLeft() const {
  return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(lockWaitLeft_).count());
}

// A nonzero result makes SQLite try again; 0 makes it give up with a busy error. The count is
// ignored because the budget is measured in time.
int Database::onBusy(void* self, int /*count*/) {
  return static_cast<Database*>(self)->keepWaiting() ? 1 : 0;
}

// Charges the time since the previous call, then sleeps if any budget is left. With 12 ms left,
// and counting only the pauses, it sleeps 5, 5 and 2 ms, and the fourth call returns false. The
// first call of a wait charges nothing, since no time has been spent yet.
bool Database::keepWaiting() {
  const auto now = Clock::now();
  if (waiting_) {
    lockWaitLeft_ -= now - waitCharged_;
    waitCharged_ = now;
  }
  if (lockWaitLeft_ <= Clock::duration::zero()) {
    lockWaitLeft_ = Clock::duration::zero();
    return false;
  }
  if (!waiting_) {
    waiting_ = true;
    waitBegan_ = waitCharged_ = now;
  }
  if (hooks_.waiting) {
    const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(now - waitBegan_);
    // The hook can end the wait early; the remaining budget is kept.
    if (!hooks_.waiting(static_cast<int>(waited.count()))) return false;
  }
  std::this_thread::sleep_for(std::min<Clock::duration>(kRetryPause, lockWaitLeft_));
  return true;
}

// Charges the last stretch, which no further keepWaiting() call has counted. The ended hook runs
// only if a wait really began.
void Database::endWait() {
  if (!waiting_) return;
  waiting_ = false;
  lockWaitLeft_ = std::max(Clock::duration::zero(), lockWaitLeft_ - (Clock::now() - waitCharged_));
  if (hooks_.ended) hooks_.ended();
}

void Database::openFailed(const std::string& path, const std::string& message, Failure kind) {
  lastError_ = message;
  lastFailure_ = kind;
  ++failures_;
  std::fprintf(stderr, "database: cannot open %s: %s\n", path.c_str(), message.c_str());
  std::fflush(stderr);
}

// Raising failures_ is what makes an enclosing transaction() roll back, even if its function
// ignores the error and returns true.
void Database::fail(std::string_view sql, const std::string& message, Failure kind) {
  lastError_ = message;
  lastFailure_ = kind;
  ++failures_;
  // One line per failure, however the statement was laid out.
  std::string text(sql);
  for (char& c : text)
    if (c == '\n' || c == '\r' || c == '\t') c = ' ';
  std::fprintf(stderr, "database: %s [%s] in: %s\n", message.c_str(),
               path_.empty() ? "not open" : path_.c_str(), text.c_str());
  std::fflush(stderr);
}

// A null out means the rows are stepped over and dropped. Otherwise out is assigned only on
// success, so a failure leaves it as it was.
bool Database::run(std::string_view sql, const Params& params, std::vector<Row>* out) {
  if (!db_) {
    fail(sql, "the database is not open");
    return false;
  }
  // Autocommit being on at this depth means SQLite has ended the transaction itself. Without this
  // check the remaining statements would each commit on their own.
  if (depth_ > 0 && sqlite3_get_autocommit(db_)) {
    fail(sql, "the transaction was rolled back by the database; nothing more runs in it", lostFailure_);
    return false;
  }
  const char* begin = sql.data();
  const char* end = begin + sql.size();
  sqlite3_stmt* raw = nullptr;
  const char* tail = nullptr;
  int rc = sqlite3_prepare_v2(db_, begin, static_cast<int>(sql.size()), &raw, &tail);
  Stmt stmt(raw);
  if (rc != SQLITE_OK) {
    fail(sql, sqlite3_errmsg(db_), failureOf(rc));
    return false;
  }
  if (!stmt) {
    fail(sql, "no statement in the text");
    return false;
  }
  // One statement per call: anything after it would run unbound and unchecked.
  if (tail && !onlyTrivia(db_, tail, end)) {
    fail(sql, "more than one statement in the text");
    return false;
  }
  int expected = sqlite3_bind_parameter_count(stmt.get());
  if (expected != static_cast<int>(params.size())) {
    fail(sql, "the statement takes " + std::to_string(expected) + " parameters, " +
                  std::to_string(params.size()) + " given");
    return false;
  }
  for (int i = 0; i < expected; ++i) {
    if (!bindValue(stmt.get(), i + 1, params[static_cast<std::size_t>(i)])) {
      fail(sql, sqlite3_errmsg(db_));
      return false;
    }
  }

  std::shared_ptr<std::vector<std::string>> names;
  int columns = sqlite3_column_count(stmt.get());
  std::vector<Row> rows;
  while (true) {
    // A retry starts from the first row again, so rows from the interrupted attempt must go or
    // they would appear twice.
    rows.clear();
    while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
      if (!out) continue;
      if (!names) {
        names = std::make_shared<std::vector<std::string>>();
        for (int i = 0; i < columns; ++i) {
          const char* n = sqlite3_column_name(stmt.get(), i);
          names->emplace_back(n ? n : "");
        }
      }
      std::vector<Value> values;
      values.reserve(static_cast<std::size_t>(columns));
      for (int i = 0; i < columns; ++i) values.push_back(columnValue(stmt.get(), i));
      rows.emplace_back(names, std::move(values));
    }
    // Outside a transaction a statement that met a lock has undone itself and may run again;
    // so may a COMMIT. Inside a transaction the caller's work is rolled back instead.
    const bool mayRetry = sqlite3_get_autocommit(db_) || isCommit(sql);
    // keepWaiting() comes last because it sleeps and spends budget. The reset below it keeps the
    // bound values, so the statement can step again as it is.
    if (!isLock(rc) || !mayRetry || !keepWaiting()) break;
    sqlite3_reset(stmt.get());
  }
  endWait();
  if (rc != SQLITE_DONE) {
    const Failure kind = failureOf(rc);
    // A transaction SQLite has just rolled back by itself: what refuses the rest says why.
    if (depth_ > 0 && sqlite3_get_autocommit(db_)) lostFailure_ = kind;
    fail(sql, sqlite3_errmsg(db_), kind);
    return false;
  }
  if (out) *out = std::move(rows);
  return true;
}

bool Database::exec(std::string_view sql, const Params& params) { return run(sql, params, nullptr); }

// An empty result here may mean no rows or a failure; the overload with ok tells them apart.
std::vector<Row> Database::query(std::string_view sql, const Params& params) {
  bool ok = false;
  return query(sql, params, ok);
}

std::vector<Row> Database::query(std::string_view sql, const Params& params, bool& ok) {
  std::vector<Row> rows;
  ok = run(sql, params, &rows);
  return rows;
}

// BEGIN IMMEDIATE takes the write lock up front, so the wait for it happens before fn has done any
// work. Nested calls use a savepoint; one name serves all depths because SQLite picks the most
// recent match. A nested fn that returns false without a failed statement undoes its own part and
// leaves the outer work able to commit.
bool Database::transaction(const std::function<bool()>& fn) {
  const bool nested = depth_ > 0;
  if (!exec(nested ? "SAVEPOINT nested_work" : "BEGIN IMMEDIATE")) return false;
  ++depth_;
  const std::uint64_t failuresBefore = failures_;
  // Whether SQLite still has the transaction open (it rolls back by itself on some failures).
  auto stillOpen = [&] { return db_ && !sqlite3_get_autocommit(db_); };

  auto undo = [&] {
    --depth_;
    if (!stillOpen()) return;  // nothing is left to undo
    if (nested) {
      exec("ROLLBACK TO nested_work");
      // Rolling back to a savepoint leaves it on the stack; the release removes it.
      exec("RELEASE nested_work");
      // The outer work goes on; a failed statement in here also fails it, through the count.
    } else {
      exec("ROLLBACK");
    }
  };

  bool keep = false;
  try {
    keep = fn();
  } catch (...) {
    if (db_)
      undo();
    else
      depth_ = 0;
    throw;
  }
  if (!db_) {  // fn closed the connection; nothing is left to commit
    depth_ = 0;
    return false;
  }
  // Returning true is not enough: any failure counted since the start, or a transaction SQLite has
  // already ended, also leads to undo().
  if (!keep || failures_ != failuresBefore || !stillOpen()) {
    undo();
    return false;
  }
  --depth_;
  if (!exec(nested ? "RELEASE nested_work" : "COMMIT")) {
    // A COMMIT that fails, for example on a lock, can leave the transaction open, and the next
    // BEGIN would then fail. A failed nested RELEASE needs no step here: it raises failures_, so
    // the outer call rolls back.
    if (!nested && stillOpen()) exec("ROLLBACK");
    return false;
  }
  return true;
}

std::vector<Database::Column> Database::tableColumns(std::string_view table) {
  std::vector<Column> columns;
  for (const Row& r : query("SELECT name, type, \"notnull\", pk FROM pragma_table_info(?)", {Value(table)})) {
    columns.push_back({r.asText("name"), r.asText("type"), r.asInt("notnull") != 0, r.asInt("pk") != 0});
  }
  return columns;
}

std::int64_t Database::changes() const { return db_ ? sqlite3_changes64(db_) : 0; }

}  // namespace engine
