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
  empty,            // nothing but separators
  no_issue,         // the first field is not digits
  issue_length,     // the issue has fewer than 5 or more than 9 digits
  bad_date,         // date: the field as written
  no_number,        // nothing after the issue and date
  not_digits,       // the number holds characters other than digits and separators
  digit_count,      // digits: how many the number has instead of three
  unknown_shape,    // three digits, but not written in one of the known ways
  bad_test_number,  // a 试机号 typed in that is not three digits written as a number is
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
  list_without_header,    // lottery: a published list's first line does not name it
  list_of_other_lottery,  // lottery: the one asked for; named: the one the list names
  none_in_range,          // path: the store; lottery, issue to last_issue: none stored
  not_gbk,                // saved: what was to be saved; encoding
  no_draws_before,        // path: the store; lottery, issue: none stored before it
  history_needs_lottery,  // a scheme's history conditions name no lottery
  lottery_not_anchor,     // lottery: the one asked for; anchored: the scheme's
};

// The texts saved as GBK files.
enum class SavedText { prize_table, backtest_tables, trend_chart, ledger_table };

struct HistoryProblem {
  HistoryFault fault = HistoryFault::not_text;
  std::string path;
  EncodingProblem encoding;
  Lottery lottery = Lottery::fc3d;
  long long issue = 0;
  long long newest = 0;
  SavedText saved = SavedText::prize_table;
  Lottery named = Lottery::fc3d;
  long long last_issue = 0;
  Lottery anchored = Lottery::fc3d;
};
std::string english(const HistoryProblem& p);
std::string chinese(const HistoryProblem& p);
// ErrorCode::encoding for bytes and texts, input for a list without draws
// or without its lottery, and for a scheme's lottery, not_found for draws that are not
// stored.
Error history_error(HistoryProblem p);

// Why one draw of a published list was not taken (the rest of the list is):
// a list cannot tell the future, nor jump far ahead of the draws known.
enum class ListDrawFault {
  future_date,  // draw: dated after `tomorrow`
  far_issue,    // draw: more than `lead` issues beyond `next_expected`
};
struct ListDrawProblem {
  ListDrawFault fault = ListDrawFault::future_date;
  Draw draw;
  std::string tomorrow;
  long long next_expected = 0;
  int lead = 0;
  friend bool operator==(const ListDrawProblem&, const ListDrawProblem&) = default;
};
// "issue 2027120: dated 2027-05-01, after tomorrow (2027-01-04)";
// "第 2027120 期的日期 2027-05-01 晚于明天（2027-01-04）". No full stop:
// the words are listed in a sentence of their own.
std::string english(const ListDrawProblem& p);
std::string chinese(const ListDrawProblem& p);

// The encoding problem of a failed conversion (the default one when the
// error carries none).
EncodingProblem encoding_of(const Error& conversion);

}  // namespace numsieve::history
