/*
 * Turns the failure values of history/ into wording and into Error objects. Each problem struct
 * has an english and a chinese overload that switch on its fault and splice in the fields
 * belonging to that fault, so whoever builds the problem must fill those fields first: one left
 * alone prints its default, such as issue 0. line_error and history_error go the other way,
 * wrapping a problem with its ErrorCode so that callers can return it as a failed Result and still
 * get the struct back through problem_as. A new fault needs a case in both languages and, for
 * HistoryFault, a code in history_error.
 */
#include "history/history_problem.h"

#include "history/published_draws.h"
#include "history/text_join.h"

namespace numsieve::history {
namespace {

// Takes long long so that issue numbers and the int counts (digits, lead) go through the same
// helper.
std::string n(long long v) { return std::to_string(v); }

// What the bytes are not, in the words the command line has always printed.
std::string not_text_english(const EncodingProblem& e) {
  return join("既不是 UTF-8 也不是 GBK 文本（", english(e), "）");
}
// Starts with the predicate and has no subject or full stop; chinese(HistoryProblem) puts the
// file, the list or "内容" in front and closes the sentence.
std::string not_text_chinese(const EncodingProblem& e) {
  return join("既不是 UTF-8 也不是 GBK 文本（", chinese(e), "）");
}

const char* saved_english(SavedText s) {
  switch (s) {
    case SavedText::prize_table: return "the table";
    case SavedText::backtest_tables: return "the tables";
    case SavedText::trend_chart: return "the chart";
    case SavedText::ledger_table: return "the bets";
  }
  // Reached only by a value outside the enumerators, as the switch covers the four of them; the
  // return keeps the function from running off its end.
  return "";
}

const char* saved_chinese(SavedText s) {
  switch (s) {
    case SavedText::prize_table: return "对奖表格";
    case SavedText::backtest_tables: return "回测表格";
    case SavedText::trend_chart: return "走势图表格";
    case SavedText::ledger_table: return "投注记录";
  }
  return "";
}

}  // namespace

std::string english(const LineProblem& p) {
  switch (p.fault) {
    case LineFault::empty: return "an empty line";
    case LineFault::no_issue: return "the line does not start with an issue number";
    case LineFault::issue_length: return "an issue number has 5 to 9 digits";
    case LineFault::bad_date: return join("not a valid date: ", p.date);
    case LineFault::no_number: return "no drawn number";
    case LineFault::not_digits: return "the drawn number holds characters other than digits";
    // parse_draw_line fills digits by counting the digits in all that follows the issue and date:
    // "2026155 1234" gives "this one has 4".
    case LineFault::digit_count:
      return join("a drawn number has three digits, this one has ", n(p.digits));
    // The digit count is right here and only the grouping is not: "12 3" has three digits, but
    // read_number refuses two digits side by side unless the number is written whole.
    case LineFault::unknown_shape:
      return "the drawn number is written in no known way (123, 1 2 3, 1,2,3 or 1-2-3)";
    case LineFault::bad_test_number:
      return "the test number is not three digits (123, 1 2 3, 1,2,3 or 1-2-3)";
  }
  return {};
}

// parse_draw_text puts these words into RejectedLine::reason beside the line number, so they are
// short phrases without a full stop, unlike the sentences for HistoryProblem.
std::string chinese(const LineProblem& p) {
  switch (p.fault) {
    case LineFault::empty: return "空行";
    case LineFault::no_issue: return "行首没有期号";
    case LineFault::issue_length: return "期号应为 5 到 9 位数字";
    case LineFault::bad_date: return join("日期无效：", p.date);
    case LineFault::no_number: return "缺少开奖号码";
    case LineFault::not_digits: return "开奖号码含有数字以外的字符";
    case LineFault::digit_count: return join("开奖号码应为三个数字，这里有 ", n(p.digits), " 个");
    case LineFault::unknown_shape:
      return "开奖号码写法无法识别（可写成 123、1 2 3、1,2,3 或 1-2-3）";
    case LineFault::bad_test_number:
      return "试机号应为三个数字（可写成 123、1 2 3、1,2,3 或 1-2-3）";
  }
  return {};
}

// One code serves all line faults; what tells them apart is the LineProblem carried inside.
Error line_error(LineProblem p) { return problem_error(ErrorCode::input, std::move(p)); }

std::string english(const HistoryProblem& p) {
  // Looked up before the switch, so it also runs for faults that set no lottery; those get the
  // default fc3d, and their cases do not print the key.
  const std::string_view key = lottery_key(p.lottery);
  switch (p.fault) {
    case HistoryFault::not_text:
      // decode_draw_bytes knows no file and leaves the path empty; read_draw_file copies its
      // problem, adds the path and wraps it again, which gives the second form.
      return p.path.empty() ? not_text_english(p.encoding)
                            : join(p.path, ": ", not_text_english(p.encoding));
    case HistoryFault::list_not_text:
      return join("the published list is not text: ", not_text_english(p.encoding));
    case HistoryFault::list_without_draws: return "the published list holds no readable draw";
    case HistoryFault::no_draws_stored:
      // The key goes in twice: once to name the lottery, once as the argument of the command to
      // type.
      return join(p.path, ": no draws of ", key,
                  " stored (numsieve-cli history import FILE --lottery ", key, ")");
    case HistoryFault::issue_not_stored:
      return join(p.path, ": issue ", n(p.issue), " of ", key,
                  " is not stored (newest stored: ", n(p.newest), ")");
    case HistoryFault::list_without_header:
      return join("the published list does not name its lottery in its first line (",
                  published_list_header(p.lottery), ")");
    case HistoryFault::list_of_other_lottery:
      return join("the published list is of ", lottery_key(p.named), ", not of ", key);
    case HistoryFault::none_in_range:
      // A range of one issue is worded as a single issue: 2026155 to 2026155 reads "issue 2026155
      // of ... is not stored", while 2026150 to 2026155 names both ends.
      return p.issue == p.last_issue
                 ? join(p.path, ": issue ", n(p.issue), " of ", key, " is not stored")
                 : join(p.path, ": no draw of ", key, " is stored from issue ", n(p.issue), " to ",
                        n(p.last_issue));
    case HistoryFault::not_gbk:
      return join(saved_english(p.saved), " cannot be saved as GBK: ", english(p.encoding));
    case HistoryFault::no_draws_before:
      return join(p.path, ": no draws of ", key, " before issue ", n(p.issue),
                  " stored (the history conditions read the draws before the issue)");
    case HistoryFault::history_needs_lottery:
      return "the scheme's history conditions read the draws of a lottery: give --lottery "
             "3d|pl3 (or an \"anchor\" in the scheme)";
    case HistoryFault::lottery_not_anchor:
      return join("--lottery ", key, " is not the lottery of the scheme's anchor (",
                  lottery_key(p.anchored), ")");
  }
  return {};
}

std::string chinese(const HistoryProblem& p) {
  const std::string_view name = lottery_name(p.lottery);
  switch (p.fault) {
    case HistoryFault::not_text:
      // Without a path the sentence still needs a subject, so "内容" (the content) stands in for the
      // file name.
      return p.path.empty() ? join("内容", not_text_chinese(p.encoding), "。")
                            : join("文件“", p.path, "”", not_text_chinese(p.encoding), "。");
    case HistoryFault::list_not_text:
      return join("发布的开奖列表", not_text_chinese(p.encoding), "。");
    case HistoryFault::list_without_draws: return "发布的开奖列表里没有一期能读出的开奖。";
    case HistoryFault::no_draws_stored:
      return join("还没有", name, "的开奖记录，请先在“历史回测”页“导入开奖”。");
    // Shorter than the English: neither the store's path nor the newest issue is shown.
    case HistoryFault::issue_not_stored:
      return join("开奖记录里没有", name, "第 ", n(p.issue), " 期。");
    case HistoryFault::list_without_header:
      return join("发布的开奖列表第一行没有写明彩种（应为“", published_list_header(p.lottery),
                  "”），没有收下。");
    case HistoryFault::list_of_other_lottery:
      return join("发布的开奖列表是", lottery_name(p.named), "的，不是", name, "的，没有收下。");
    case HistoryFault::none_in_range:
      return p.issue == p.last_issue
                 ? join("开奖记录“", p.path, "”里没有", name, "第 ", n(p.issue), " 期。")
                 : join("开奖记录“", p.path, "”里没有", name, "第 ", n(p.issue), " 到 ",
                        n(p.last_issue), " 期的开奖。");
    case HistoryFault::not_gbk:
      return join(saved_chinese(p.saved), "无法存成 GBK 文字：", chinese(p.encoding), "。");
    case HistoryFault::no_draws_before:
      return join("开奖记录里没有", name, "第 ", n(p.issue),
                  " 期以前的开奖，历史条件无从判断，请先“导入开奖”。");
    case HistoryFault::history_needs_lottery:
      return "方案里有历史条件，但没有说依据哪个彩种的开奖。";
    case HistoryFault::lottery_not_anchor:
      return join("方案的历史条件依据的是", lottery_name(p.anchored), "的开奖，不是", name, "的。");
  }
  return {};
}

Error history_error(HistoryProblem p) {
  // The starting value only matters for a fault outside the enumerators. With no default label,
  // compilers that check switches over enums can warn when a new fault has no code.
  ErrorCode code = ErrorCode::encoding;
  switch (p.fault) {
    case HistoryFault::not_text:
    case HistoryFault::list_not_text:
    case HistoryFault::not_gbk: code = ErrorCode::encoding; break;
    case HistoryFault::list_without_draws:
    case HistoryFault::list_without_header:
    case HistoryFault::list_of_other_lottery:
    case HistoryFault::history_needs_lottery:
    case HistoryFault::lottery_not_anchor: code = ErrorCode::input; break;
    case HistoryFault::none_in_range:
    case HistoryFault::no_draws_stored:
    case HistoryFault::issue_not_stored:
    case HistoryFault::no_draws_before: code = ErrorCode::not_found; break;
  }
  // p is moved from only here, after the switch has read its fault.
  return problem_error(code, std::move(p));
}

std::string english(const ListDrawProblem& p) {
  // Built before the switch because both faults open with the issue.
  const std::string issue = join("issue ", n(p.draw.issue), ": ");
  switch (p.fault) {
    case ListDrawFault::future_date:
      return join(issue, "dated ", p.draw.date, ", after tomorrow (", p.tomorrow, ")");
    case ListDrawFault::far_issue:
      // With lead 10 and next_expected 2026156, a draw of issue 2026200 reads "issue 2026200: more
      // than 10 beyond the next expected issue 2026156".
      return join(issue, "more than ", n(p.lead), " beyond the next expected issue ",
                  n(p.next_expected));
  }
  return {};
}

std::string chinese(const ListDrawProblem& p) {
  switch (p.fault) {
    case ListDrawFault::future_date:
      return join("第 ", n(p.draw.issue), " 期的日期 ", p.draw.date, " 晚于明天（", p.tomorrow,
                  "）");
    case ListDrawFault::far_issue:
      // Chinese word order puts the expected issue before the lead, the reverse of the English.
      return join("第 ", n(p.draw.issue), " 期比应有的下一期 ", n(p.next_expected), " 超前 ",
                  n(p.lead), " 期以上");
  }
  return {};
}

// Returns a copy, so the result stays valid after the Error is gone; decode_draw_bytes uses it to
// carry the GBK converter's reason into a HistoryProblem.
EncodingProblem encoding_of(const Error& conversion) {
  const auto* p = conversion.problem_as<EncodingProblem>();
  return p ? *p : EncodingProblem{};
}

}  // namespace numsieve::history
