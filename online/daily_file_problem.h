#pragma once
// Why the daily file could not be read or written, as a value: no password
// configured, no file, SQLCipher missing, a key that does not open it, a
// file that is not a daily file, a field the table does not have, a table
// or record that could not be stored. Worded in English for the command
// line and logs ("the daily file does not open with this key") and in
// Chinese for the window.

#include <cstdint>
#include <string>

#include "common/result.h"

namespace numsieve::online {

enum class DailyFault {
  no_password,          // no daily_file_password configured
  missing,              // no file at `path`
  no_library,           // SQLCipher cannot be loaded: `detail` (the loader's Chinese words)
  cannot_open,          // `path` does not open as a database
  cannot_set_key,       // the key could not be applied
  wrong_key,            // the key does not open the file (or it is no database)
  no_table,             // no table daynews
  no_record,            // the table holds no record
  unknown_field,        // `field` is none of the twelve
  cannot_create_table,  // `english_reason`: SQLite's words
  cannot_store,         // the record could not be stored: `english_reason`
  too_large,            // the file is larger than `limit` bytes
  foreign_layout,       // the file holds `object` `field` that the program does not write
  too_slow,             // the read went past its budget of `limit` milliseconds
  stopped,              // the read was stopped (the program is ending)
};

// What a daily file held that the program does not write (foreign_layout).
enum class DailyObject {
  table,          // another table
  view,           // a view (daynews itself, or another)
  trigger,        // a trigger
  index,          // an index
  virtual_table,  // a virtual table (daynews itself, or another)
  column,         // a column of daynews that is none of the twelve fields, or not TEXT
  other,          // any other kind of schema entry
};

struct DailyFileProblem {
  DailyFault fault = DailyFault::missing;
  std::string path;
  std::string field;
  std::string english_reason;               // SQLite's own words
  std::string detail;                       // no_library: why, in Chinese
  DailyObject object = DailyObject::other;  // foreign_layout
  int64_t limit = 0;                        // too_large: bytes; too_slow: milliseconds
};

std::string english(const DailyFileProblem& p);
std::string chinese(const DailyFileProblem& p);

// The error of a daily file problem, with the code the caller tells it by
// (not_found, crypto, input, io).
inline Error daily_file_error(ErrorCode code, DailyFileProblem p) {
  return problem_error(code, std::move(p));
}

}  // namespace numsieve::online
