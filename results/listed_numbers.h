#pragma once
// The numbers a text lists, read one way wherever a file of numbers is
// handed to the program (多方案合并, 对奖, a file opened or dropped on the
// window): a saved report of this program gives the numbers it lists under
// its result heading, a saved 多方案合并 report the numbers it kept, and any
// other text every number in it.
//
// The digit reading: three digits in a row make a number, a longer run of
// digits its complete triples ("123456" is 123 and 456), and any other
// character ends an unfinished group ("12 3" holds no number). Full-width
// digits (０..９) read as the digits they show. This is the reading of the
// 大底 box, whose editor folds full-width digits as they are typed.
//
// What a report lists: the text may hold several reports (a saved file gets
// each new report appended); the last count line that starts a line decides.
// - A selection report's count line "符合条件的直选号    共有N注" (any number
//   type): the listing after it, class headings and the 容错 reasons left
//   out (results::kept_listing, as 暂存 reads a report). The header, the
//   condition lines and the time above it give nothing.
// - A merge report's count line "符合条件的号码    共有N注": the numbers of
//   the lines "K 个方案都选中：…" / "K 个方案选中：…" after it, up to the blank
//   line before "未选明细：". The source lines above and the 未选明细 below
//   (file names, whose digits are no bets) give nothing.

#include <string_view>
#include <vector>

namespace numsieve::results {

enum class ListedKind {
  numbers,       // a text of numbers: every number in it
  report,        // a saved selection report: its listing
  merge_report,  // a saved 多方案合并 report: the numbers it kept
  scheme,        // a scheme file: the numbers its run selects (scheme/given_file.h)
};

struct ListedNumbers {
  ListedKind kind = ListedKind::numbers;
  std::vector<int> numbers;  // 0..999, distinct, in the order of first occurrence
  int repeats = 0;           // numbers left out because they were listed before
};

ListedNumbers listed_numbers(std::string_view text);

// The numbers of a text by the digit reading above, every occurrence (no
// report is looked for): what listed_numbers reads in a text of numbers.
std::vector<int> numbers_in_text(std::string_view text);

}  // namespace numsieve::results
