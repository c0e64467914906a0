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
#include "history/draw.h"

namespace numsieve::history {

enum class StoreFault {
  no_place,           // no path at all: neither $NUMSIEVE_HISTORY_DB, XDG_DATA_HOME nor HOME
  library_missing,    // detail: why SQLCipher could not be loaded (the loader's own words)
  no_folder,          // storage: the folder of the store could not be made
  not_a_store,        // path; detail: SQLite's words ("file is not a database")
  newer_schema,       // path; version: the schema the file holds
  damaged,            // path, action: what was tried; detail: what SQLite or the check said
  unexpected_schema,  // path; schema: what the file holds that this program does not write
  bad_row,            // path; row: a stored draw out of range
  bad_record,         // path; record: a stored bet or recommendation out of range
  too_slow,           // path, storage.action; budget_ms: a statement ran past its budget
  storage,            // storage: open, read or write failed (SQLite's words in english_reason)
};

// What a file's schema holds that the program's own stores never do. Names
// come from the file: they are kept as shown_value makes them.
enum class SchemaObject { table, virtual_table, view, trigger, index };
enum class SchemaMismatch {
  extra_object,      // object, name: something the program never makes
  missing_table,     // name: a table of the lotteries is not there
  extra_column,      // name: the table; column: one the program does not write
  missing_column,    // name, column: one the program writes is not there
  other_definition,  // name: the same columns, defined otherwise (types, constraints)
};
struct SchemaProblem {
  SchemaMismatch mismatch = SchemaMismatch::extra_object;
  SchemaObject object = SchemaObject::table;
  std::string name;
  std::string column;
};

// Which value of a stored draw is out of range: an issue that is not a
// positive integer, a number outside 0..999, a date that is neither empty
// nor "YYYY-MM-DD", an origin the program never writes, a 试机号 outside
// 0..999 (and not -1, none).
enum class RowColumn { issue, number, date, origin, test_number };
struct RowProblem {
  Lottery lottery = Lottery::fc3d;
  std::string issue;  // as shown (the issue column's value)
  RowColumn column = RowColumn::number;
  std::string value;  // as shown
};

// Which value of a stored bet (the 投注记录) or of a stored recommendation
// is out of range: a lottery, play, 倍数 the program never writes, numbers
// that are not three digits each, figures that do not add up (the cost of
// the bets, a settlement), a text that is no printable text, a day that is
// no day.
enum class RecordTable { bets, recommendations };
enum class RecordColumn { lottery, issue, play, multiple, numbers, cost, settlement, text, day };
struct RecordProblem {
  RecordTable table = RecordTable::bets;
  std::string id;  // the row's id, as shown
  RecordColumn column = RecordColumn::numbers;
  std::string value;  // as shown
};

// A value read from a file as the words show it: printable ASCII as it is,
// every other byte (control characters, bytes of other characters) as \xHH,
// cut after 40 bytes of the value with "...".
std::string shown_value(std::string_view raw);

struct StoreProblem {
  StoreFault fault = StoreFault::storage;
  std::string path;
  // no_folder and storage: the path, the action, the system's error number
  // and SQLite's English words; damaged: the action only.
  StorageProblem storage;
  std::string detail;
  int version = 0;
  SchemaProblem schema;
  RowProblem row;
  RecordProblem record;
  int budget_ms = 0;
};

std::string english(const StoreProblem& p);
std::string chinese(const StoreProblem& p);

// The note of a store that could be opened for reading only (`why` as
// HistoryStore::read_only holds it): the draws are shown, imports fail.
// "开奖记录“PATH”只能读取，不能写入：没有权限。可以回测，但不能导入开奖。"
std::string read_only_note(const StoreProblem& why);

// The error of a store problem: ErrorCode::input for a file that is not a
// store of this program (or of a newer version, or one holding what the
// program never writes), io otherwise; os_error is
// the system's error number of a storage failure, 0 for the rest.
Error store_error(StoreProblem p);

}  // namespace numsieve::history
