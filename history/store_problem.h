#pragma once
// Why the draw store could not be opened, read or written, as a value: the
// fault and its facts (the path, the schema version found, what SQLite or
// the check said), worded in English for the command line ("cannot read
// PATH: disk I/O error (No space left on device)"; its lines are pinned) and
// in Chinese for the window. A window decides by the fault: a damaged store
// is named with how to recover (the program never removes or rewrites it), a
// store that could only be opened for reading gets its note.

#include <string>

#include "common/result.h"
#include "common/storage_problem.h"

namespace numsieve::history {

enum class StoreFault {
  no_place,         // no path at all: neither $NUMSIEVE_HISTORY_DB, XDG_DATA_HOME nor HOME
  library_missing,  // detail: why SQLCipher could not be loaded (the loader's own words)
  no_folder,        // storage: the folder of the store could not be made
  not_a_store,      // path; detail: SQLite's words ("file is not a database")
  newer_schema,     // path; version: the schema the file holds
  damaged,          // path, action: what was tried; detail: what SQLite or the check said
  storage,          // storage: open, read or write failed (SQLite's words in english_reason)
};

struct StoreProblem {
  StoreFault fault = StoreFault::storage;
  std::string path;
  // no_folder and storage: the path, the action, the system's error number
  // and SQLite's English words; damaged: the action only.
  StorageProblem storage;
  std::string detail;
  int version = 0;
};

std::string english(const StoreProblem& p);
std::string chinese(const StoreProblem& p);

// The note of a store that could be opened for reading only (`why` as
// HistoryStore::read_only holds it): the draws are shown, imports fail.
// "开奖记录“PATH”只能读取，不能写入：没有权限。可以回测，但不能导入开奖。"
std::string read_only_note(const StoreProblem& why);

// The error of a store problem: ErrorCode::input for a file that is not a
// store of this program (or of a newer version), io otherwise; os_error is
// the system's error number of a storage failure, 0 for the rest.
Error store_error(StoreProblem p);

}  // namespace numsieve::history
