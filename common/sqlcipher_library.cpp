/*
 * Fills the table of SQLCipher functions from the shared library on the first call of either
 * public function. Both read the same static table, so the message and the functions come from one
 * attempt. A failure is kept as well: a library installed afterwards is not found until the
 * program is restarted.
 */
#include "common/sqlcipher_library.h"

#include "common/run_time_library.h"

namespace numsieve {

namespace {

FunctionTable<SqlCipherFunctions> load() {
  FunctionTable<SqlCipherFunctions> l;
  RunTimeLibrary library("libsqlcipher.so.0");
  SqlCipherFunctions& f = l.functions;
  library.bind("sqlite3_open_v2", f.open_v2);
  library.bind("sqlite3_close", f.close);
  library.bind("sqlite3_key", f.key);
  library.bind("sqlite3_busy_timeout", f.busy_timeout);
  library.bind("sqlite3_progress_handler", f.progress_handler);
  library.bind("sqlite3_exec", f.exec);
  library.bind("sqlite3_free", f.free);
  library.bind("sqlite3_errcode", f.errcode);
  library.bind("sqlite3_errmsg", f.errmsg);
  library.bind("sqlite3_prepare_v2", f.prepare_v2);
  library.bind("sqlite3_step", f.step);
  library.bind("sqlite3_reset", f.reset);
  library.bind("sqlite3_finalize", f.finalize);
  library.bind("sqlite3_bind_int", f.bind_int);
  library.bind("sqlite3_bind_int64", f.bind_int64);
  library.bind("sqlite3_bind_text", f.bind_text);
  library.bind("sqlite3_column_count", f.column_count);
  library.bind("sqlite3_column_name", f.column_name);
  library.bind("sqlite3_column_type", f.column_type);
  library.bind("sqlite3_column_int", f.column_int);
  library.bind("sqlite3_column_int64", f.column_int64);
  library.bind("sqlite3_column_text", f.column_text);
  library.bind("sqlite3_column_bytes", f.column_bytes);
  library.bind("sqlite3_system_errno", f.system_errno);
  // Taken after the last bind, since each bind may set it. A missing name leaves a null slot while
  // the later ones are still filled, so a non-empty message can come with a partly filled table.
  l.error = library.error();
  return l;
}

const FunctionTable<SqlCipherFunctions>& loaded() { return load_once<SqlCipherFunctions, load>(); }

}  // namespace

const std::string& load_sqlcipher() { return loaded().error; }

const SqlCipherFunctions& sqlcipher() { return loaded().functions; }

}  // namespace numsieve
