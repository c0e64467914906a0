#pragma once
// The draw store's connection to SQLite (through common/sqlcipher_library.h),
// for the store's own files in history/: the statements it runs, each under
// the connection's time budget, and SQLite's failures as StoreProblems.

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "common/result.h"
#include "common/sqlcipher_library.h"
#include "common/storage_problem.h"
#include "history/store_problem.h"

namespace numsieve::history {

using StoreClock = std::chrono::steady_clock;

// One connection and its time budget. Every statement is armed before it
// starts (arm()); the progress handler stops it once the budget is spent,
// and SQLite answers SQLITE_INTERRUPT (StoreFault::too_slow).
struct StoreConnection {
  sqlite3* db = nullptr;
  StoreClock::duration budget{};
  StoreClock::time_point deadline{};
  // The schema the queries read: 1 for a store that could not be migrated
  // (it is then only read), 2 otherwise.
  int version = 0;
  bool writing = false;  // start_writing has run
  void arm() { deadline = StoreClock::now() + budget; }
  ~StoreConnection() {
    if (db) sqlcipher().close(db);
  }
};

struct Stmt {
  sqlite3_stmt* s = nullptr;
  Stmt() = default;
  Stmt(const Stmt&) = delete;
  Stmt& operator=(const Stmt&) = delete;
  ~Stmt() {
    if (s) sqlcipher().finalize(s);
  }
};

// Every statement starts its budget anew: exec and prepare arm the clock,
// and so does run before each execution of a prepared statement. The steps
// of one execution share its budget, so a statement that never ends is
// stopped however quickly each row comes.
bool exec(StoreConnection& h, const std::string& sql);
bool prepare(StoreConnection& h, const std::string& sql, Stmt& st);
// Runs `st` (reset and bound by the caller) to its first row (or its end).
int run(StoreConnection& h, Stmt& st);

// `action` failed on `path` with the system's `err`, SQLite saying `words`
// (or nothing more than the system's reason when `words` is empty).
StoreProblem storage_failure(const std::filesystem::path& path, StorageAction action, int err,
                             std::string words = {});
// The store is damaged; `detail` is what SQLite or the check said.
StoreProblem damaged(const std::filesystem::path& path, StorageAction action,
                     std::string_view detail);
// The last failure on `h`: "cannot read PATH: disk I/O error (No space left
// on device)" and the like; a file that is no database at all is
// not_a_store, a damaged one damaged, a statement stopped by the budget
// too_slow.
Error db_error(const StoreConnection& h, const std::filesystem::path& path, StorageAction action);

struct OpenedConnection {
  std::unique_ptr<StoreConnection> connection;
  int version = 0;  // PRAGMA user_version
};
// Opens the file for writing, or (`for_reading`) as an unchanging file that
// needs neither a journal nor locks, which a read-only or full disk still
// allows; and reads the schema version. Nothing is written here.
Result<OpenedConnection> open_connection(const std::filesystem::path& path, bool for_reading,
                                         StoreClock::duration budget);

}  // namespace numsieve::history
