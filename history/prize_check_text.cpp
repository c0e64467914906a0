/*
 * Turns a finished check into text and picks the draws that a check looks at. The table and the
 * summary are built from the same heading and totals functions, so their figures agree. The saved
 * file is the table with its line breaks changed and then encoded as GBK. Choosing draws reads the
 * store and tells a lottery without draws apart from an issue that is not there.
 */
#include "history/prize_check_text.h"

#include <charconv>

#include "common/gbk.h"
#include "common/utf8_path.h"
#include "history/backtest.h"
#include "history/backtest_text.h"
#include "history/history_problem.h"
#include "history/history_store.h"
#include "history/text_join.h"
#include "results/saved_file.h"

namespace numsieve::history {
namespace {

std::string n(long long v) { return std::to_string(v); }

std::string heading(const PrizeCheck& c, Lottery lottery, const DrawChoice& choice) {
  std::string s = join("对奖：", lottery_name(lottery));
  // The empty case has to come before the last one, which calls front() and back(). A single issue
  // is named from the choice, so that branch does not need a draw.
  if (choice.issue > 0)
    s += join("，第 ", n(choice.issue), " 期\n");
  else if (c.draws.empty())
    s += "，没有开奖记录\n";
  else
    s += join("，最近 ", n(static_cast<long long>(c.draws.size())), " 期（",
              n(c.draws.front().draw.issue), " – ", n(c.draws.back().draw.issue), "）\n");
  const CheckTotals& t = c.totals;
  s += join("号码 ", n(t.numbers), " 注");
  if (c.repeats > 0) s += join("（另有 ", n(c.repeats), " 个重复的号码，只算一注）");
  s += join("：直选每期 ", n(t.numbers), " 注 ", n((long long)t.numbers * kPricePerBet),
            " 元；组选每期 ", n(t.group_bets), " 注 ", n((long long)t.group_bets * kPricePerBet),
            " 元");
  // With ten numbers, one of them 111, the counts are 10 and 9, and this note explains the gap.
  if (t.group_bets < t.numbers) s += "（豹子不能投组选）";
  s += "\n";
  s += join("奖金：直选 ", n(kPrizeDirect), " 元，组三 ", n(kPrizeGroupThree), " 元，组六 ",
            n(kPrizeGroupSix), " 元；每注 ", n(kPricePerBet), " 元\n");
  return s;
}

void append_number(std::string& s, long long v) {
  // The longest 64-bit value takes 20 characters, sign included, so to_chars cannot run out of
  // room and its error code is not looked at.
  char buf[24];
  const auto end = std::to_chars(buf, buf + sizeof buf, v).ptr;
  s.append(buf, end);
}

// "007": the three digits of a number 0..999.
void append_three_digits(std::string& s, int v) {
  s += char('0' + v / 100 % 10);
  s += char('0' + v / 10 % 10);
  s += char('0' + v % 10);
}

// One row, appended in place: a table of 10,000 draws is built in a few ms.
void append_row(std::string& s, const DrawCheck& c) {
  const bool three = c.form == DrawForm::group_three;
  append_number(s, c.draw.issue);
  s += '\t';
  s += c.draw.date;
  s += '\t';
  append_three_digits(s, c.draw.number);
  s += '\t';
  s += form_name(c.form);
  // The single group_hits goes under 组三 or 组六 by the draw's form, and the other column gets 0. For
  // a 豹子 draw both show 0, since check_numbers leaves group_hits at 0. The casts give the braced
  // list the one element type it needs.
  for (const long long v : {(long long)c.direct_hits, (long long)(three ? c.group_hits : 0),
                            (long long)(three ? 0 : c.group_hits), c.direct_prize, c.group_prize}) {
    s += '\t';
    append_number(s, v);
  }
  s += '\t';
  // Matches share the last column, separated by spaces, so the number of tabs in a row stays the
  // same however many there are.
  for (std::size_t i = 0; i < c.matching.size(); ++i) {
    if (i) s += ' ';
    append_three_digits(s, c.matching[i]);
  }
  s += '\n';
}

}  // namespace

std::string prize_totals_text(const CheckTotals& t) {
  std::string s = join("合计：", n(t.draws), " 期\n");
  // The balance is prize minus cost, negative for a loss: 200 元 staked and 346 元 won gives 146.
  s += join("直选：中 ", n(t.direct_hits), " 注，投入 ", n(t.direct_cost), " 元，奖金 ",
            n(t.direct_prize), " 元，盈亏 ", signed_text(t.direct_prize - t.direct_cost), " 元\n");
  s += join("组选：中 组三 ", n(t.group_three_hits), " 注、组六 ", n(t.group_six_hits),
            " 注，投入 ", n(t.group_cost), " 元，奖金 ", n(t.group_prize), " 元，盈亏 ",
            signed_text(t.group_prize - t.group_cost), " 元\n");
  return s;
}

std::string prize_check_text(const PrizeCheck& check, Lottery lottery, const DrawChoice& choice) {
  std::string s = heading(check, lottery, choice);
  s += "\n期号\t日期\t开奖号\t形态\t直选中\t组三中\t组六中\t直选奖金\t组选奖金\t对上的号码\n";
  // 64 bytes a row is an estimate that saves regrowth, not a limit; longer rows still fit.
  s.reserve(s.size() + check.draws.size() * 64);
  for (const DrawCheck& c : check.draws) append_row(s, c);
  s += join("\n", prize_totals_text(check.totals));
  return s;
}

std::string prize_check_summary(const PrizeCheck& check, Lottery lottery,
                                const DrawChoice& choice) {
  std::string s = heading(check, lottery, choice) + prize_totals_text(check.totals);
  s.pop_back();  // the totals' last line break
  return s;
}

Result<std::string> prize_check_file(const PrizeCheck& check, Lottery lottery,
                                     const DrawChoice& choice) {
  // Line breaks are changed while the text is still UTF-8, and the encoding comes last. If it
  // fails, no partial file content is returned.
  auto gbk = utf8_to_gbk(results::to_crlf(prize_check_text(check, lottery, choice)));
  if (!gbk) {
    HistoryProblem p{HistoryFault::not_gbk};
    p.saved = SavedText::prize_table;
    p.encoding = encoding_of(gbk.error());
    return history_error(std::move(p));
  }
  return std::move(gbk).value();
}

Result<std::vector<Draw>> chosen_draws(const HistoryStore& store, Lottery lottery,
                                       const DrawChoice& choice) {
  // A `last` below 1 is raised to 1. An issue is not passed to the store; the loop below looks for
  // it.
  auto draws = store.last(lottery, choice.issue > 0 ? -1 : std::max(choice.last, 1));
  if (!draws) return draws.error();
  // Prepared once for both failures, which share the path and the lottery. The fault starts as
  // no_draws_stored and is changed below if only the issue is missing.
  HistoryProblem missing{HistoryFault::no_draws_stored, utf8_of(store.path())};
  missing.lottery = lottery;
  if (draws->empty()) return history_error(std::move(missing));
  if (choice.issue <= 0) return draws;
  for (const Draw& d : *draws)
    if (d.issue == choice.issue) return std::vector<Draw>{d};
  missing.fault = HistoryFault::issue_not_stored;
  missing.issue = choice.issue;
  // back() is valid here because the empty case has already returned.
  missing.newest = draws->back().issue;
  return history_error(std::move(missing));
}

}  // namespace numsieve::history
