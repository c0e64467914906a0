// SQLCipher (the daily file, the draw history), loaded when a database is
// first opened rather than with the program: with it comes libcrypto, whose
// start-up cost the windows need not pay. Every SQLite call of the program
// goes through the table below.
#pragma once

// SQLCipher 3.4 installs its header as <sqlcipher/sqlite3.h>; the system's
// own <sqlite3.h> is another SQLite.
#include <sqlcipher/sqlite3.h>

#include <string>

namespace numsieve {

struct SqlCipherFunctions {
  decltype(&::sqlite3_open_v2) open_v2;
  decltype(&::sqlite3_close) close;
  // Declared by the header only with SQLITE_HAS_CODEC.
  int (*key)(sqlite3* db, const void* key, int bytes);
  decltype(&::sqlite3_busy_timeout) busy_timeout;
  // Called every so many virtual-machine steps; a non-zero answer stops the
  // statement with SQLITE_INTERRUPT: how a read of a file from outside (the
  // draw store, a daily file) is bounded in time and stopped at the end.
  decltype(&::sqlite3_progress_handler) progress_handler;
  decltype(&::sqlite3_exec) exec;
  decltype(&::sqlite3_free) free;
  decltype(&::sqlite3_errcode) errcode;
  decltype(&::sqlite3_errmsg) errmsg;
  decltype(&::sqlite3_prepare_v2) prepare_v2;
  decltype(&::sqlite3_step) step;
  decltype(&::sqlite3_reset) reset;
  decltype(&::sqlite3_finalize) finalize;
  decltype(&::sqlite3_bind_int) bind_int;
  decltype(&::sqlite3_bind_int64) bind_int64;
  decltype(&::sqlite3_bind_text) bind_text;
  decltype(&::sqlite3_column_count) column_count;
  decltype(&::sqlite3_column_name) column_name;
  decltype(&::sqlite3_column_type) column_type;
  decltype(&::sqlite3_column_int) column_int;
  decltype(&::sqlite3_column_int64) column_int64;
  decltype(&::sqlite3_column_text) column_text;
  decltype(&::sqlite3_column_bytes) column_bytes;
  // The system's error number behind the last I/O failure (0 when none).
  decltype(&::sqlite3_system_errno) system_errno;
};

// Loads the library once per process (thread-safe). Empty when it is
// loaded; else why not, in Chinese, for the user.
const std::string& load_sqlcipher();

// The functions; only valid once load_sqlcipher() has come back empty (any
// code holding a database handle may use it).
const SqlCipherFunctions& sqlcipher();

}  // namespace numsieve
