#pragma once
// The failures of history/ other than the store's (history/store_problem.h),
// as values: a line of draws that does not read, bytes that are no text, a
// published list without draws, draws asked for that are not stored, a
// table that GBK cannot hold. Each is worded in English for the command line
// (its lines are pinned byte for byte; a few have always carried Chinese
// parts) and in Chinese for the window.

#include <string>

#include "common/gbk.h"
#include "common/result.h"
#include "history/draw.h"

namespace numsieve::history {

// Why one line of a player's text is no draw. The Chinese words are the
// reason the import summary lists beside the line.
enum class LineFault {
  empty,          // nothing but separators
  no_issue,       // the first field is not digits
  issue_length,   // the issue has fewer than 5 or more than 9 digits
  bad_date,       // date: the field as written
  no_number,      // nothing after the issue and date
  not_digits,     // the number holds characters other than digits and separators
  digit_count,    // digits: how many the number has instead of three
  unknown_shape,  // three digits, but not written in one of the known ways
};
struct LineProblem {
  LineFault fault = LineFault::no_issue;
  std::string date;
  int digits = 0;
  friend bool operator==(const LineProblem&, const LineProblem&) = default;
};
std::string english(const LineProblem& p);
std::string chinese(const LineProblem& p);
Error line_error(LineProblem p);  // ErrorCode::input

enum class HistoryFault {
  not_text,               // path: the file (empty for bytes of no file); encoding
  list_not_text,          // a published list's bytes are no text; encoding
  list_without_draws,     // a published list holds no readable draw
  no_draws_stored,        // path: the store; lottery
  issue_not_stored,       // path: the store; lottery, issue, newest: the newest stored
  not_gbk,                // saved: what was to be saved; encoding
  no_draws_before,        // path: the store; lottery, issue: none stored before it
  history_needs_lottery,  // a scheme's history conditions name no lottery
  lottery_not_anchor,     // lottery: the one asked for; anchored: the scheme's
};

// The texts saved as GBK files.
enum class SavedText { prize_table, backtest_tables, trend_chart };

struct HistoryProblem {
  HistoryFault fault = HistoryFault::not_text;
  std::string path;
  EncodingProblem encoding;
  Lottery lottery = Lottery::fc3d;
  long long issue = 0;
  long long newest = 0;
  SavedText saved = SavedText::prize_table;
  Lottery anchored = Lottery::fc3d;
};
std::string english(const HistoryProblem& p);
std::string chinese(const HistoryProblem& p);
// ErrorCode::encoding for bytes and texts, input for a list without draws
// and for a scheme's lottery, not_found for draws that are not stored.
Error history_error(HistoryProblem p);

// The encoding problem of a failed conversion (the default one when the
// error carries none).
EncodingProblem encoding_of(const Error& conversion);

}  // namespace numsieve::history
