/*
 * Writes the result of a bought list as a heading, a table of draws and a totals line.
 * bought_check_text and bought_check_summary share the heading and the totals, so window and saved
 * file agree; the summary just leaves out the table. bought_check_file encodes the full text and
 * passes a failed conversion on as an error. The amounts come from BoughtCheck and BoughtList, and
 * only the 盈亏 is worked out here.
 */
#include "history/bought_text.h"

#include "common/gbk.h"
#include "history/backtest.h"
#include "history/backtest_text.h"
#include "history/history_problem.h"
#include "history/text_join.h"
#include "results/saved_file.h"

namespace numsieve::history {
namespace {

std::string n(long long v) { return std::to_string(v); }

// Why a play leaves a number out.
std::string_view left_out_reason(Play p) {
  // 直选 takes every number, so its reason stays empty; bought_list_line asks for a reason only when
  // left_out is above zero.
  switch (p) {
    case Play::direct: return "";
    case Play::group: return "豹子";
    case Play::group_three: return "不是组三";
    case Play::group_six: return "不是组六";
  }
  return "";
}

// Prizes are shown for a single bet, before the 倍数, which is named after them when it is above 1.
// A 组选 list names two prizes because the draw decides which one is paid.
std::string prize_line(const BoughtList& b) {
  std::string s = "奖金：";
  switch (b.play) {
    case Play::direct: s += join("直选 ", n(kPrizeDirect), " 元"); break;
    case Play::group:
      s += join("组三 ", n(kPrizeGroupThree), " 元，组六 ", n(kPrizeGroupSix), " 元");
      break;
    case Play::group_three: s += join("组三 ", n(kPrizeGroupThree), " 元"); break;
    case Play::group_six: s += join("组六 ", n(kPrizeGroupSix), " 元"); break;
  }
  if (b.multiple > 1) s += join("，按 ", n(b.multiple), " 倍");
  return join(s, "；每注 ", n(kPricePerBet), " 元\n");
}

std::string heading(const BoughtCheck& c, Lottery lottery, const DrawChoice& choice) {
  std::string s = join("对奖：", lottery_name(lottery));
  // A chosen issue is named even when the check holds no draws. The empty test comes next because
  // the last branch reads front() and back().
  if (choice.issue > 0)
    s += join("，第 ", n(choice.issue), " 期");
  else if (c.draws.empty())
    s += "，没有开奖记录";
  else
    s += join("，最近 ", n((long long)c.draws.size()), " 期（", n(c.draws.front().draw.issue),
              " – ", n(c.draws.back().draw.issue), "）");
  s += join("，按", play_name(c.bought.play), "投注");
  if (c.bought.multiple > 1) s += join("，", n(c.bought.multiple), " 倍");
  const BoughtList& b = c.bought;
  // Repeats are not added, as the line reports them separately with 另有. With 3 bets, 1 number left
  // out and 6 arrangements the list counts 10 numbers.
  const int listed = int(b.bets.size()) + b.left_out + b.arrangements;
  return join(s, "\n", bought_list_line(b, listed), "\n", prize_line(b));
}

// 盈亏 is the prize less the cost over all the draws: 865 元 won on 150 元 spent shows +715.
std::string totals_line(const BoughtCheck& c) {
  return join("合计：", n((long long)c.draws.size()), " 期，投入 ", n(c.cost), " 元，中 ",
              n(c.hits), " 注，奖金 ", n(c.prize), " 元，盈亏 ", signed_text(c.prize - c.cost),
              " 元\n");
}

void append_row(std::string& s, const BoughtDraw& d) {
  s += join(n(d.draw.issue), "\t", d.draw.date, "\t", draw_number_text(d.draw.number), "\t",
            form_name(d.form), "\t", n(d.hits.hits), "\t", n(d.hits.prize), "\t");
  // A draw without a winning bet leaves this last column empty, but its tab is already written, so
  // the row keeps its seven columns.
  for (std::size_t i = 0; i < d.hits.won.size(); ++i)
    s += join(i ? " " : "", draw_number_text(d.hits.won[i]));
  s += "\n";
}

}  // namespace

std::string bought_list_line(const BoughtList& b, int listed) {
  std::string s = join("号码 ", n(listed), " 个：", play_name(b.play), " ",
                       n((long long)b.bets.size()), " 注，每期 ", n(b.cost()), " 元");
  std::string notes;
  // Puts "；" only between notes, so whichever of the three applies first starts without one.
  const auto note = [&](const std::string& t) { notes += join(notes.empty() ? "" : "；", t); };
  if (b.left_out > 0)
    note(join(n(b.left_out), " 个号码不能按", play_name(b.play), "买（", left_out_reason(b.play),
              "），未计"));
  if (b.arrangements > 0)
    note(join(n(b.arrangements), " 个号码是前面号码的另一种排列，与它同为一注"));
  if (b.repeats > 0) note(join("另有 ", n(b.repeats), " 个重复的号码，只算一注"));
  // The brackets appear only when there is a note to put in them.
  return notes.empty() ? s : join(s, "（", notes, "）");
}

std::string bought_check_text(const BoughtCheck& check, Lottery lottery, const DrawChoice& choice) {
  std::string s = heading(check, lottery, choice);
  s += "\n期号\t日期\t开奖号\t形态\t中奖注数\t奖金\t中奖的号码\n";
  for (const BoughtDraw& d : check.draws) append_row(s, d);
  return join(s, "\n", totals_line(check));
}

std::string bought_check_summary(const BoughtCheck& check, Lottery lottery,
                                 const DrawChoice& choice) {
  std::string s = heading(check, lottery, choice) + totals_line(check);
  // totals_line ends in a line break, which the window's text must not have.
  s.pop_back();
  return s;
}

Result<std::string> bought_check_file(const BoughtCheck& check, Lottery lottery,
                                      const DrawChoice& choice) {
  // CR LF goes in before the conversion, so the bytes that come back are ready to be written as
  // they are.
  auto gbk = utf8_to_gbk(results::to_crlf(bought_check_text(check, lottery, choice)));
  if (!gbk) {
    HistoryProblem p{HistoryFault::not_gbk};
    p.saved = SavedText::prize_table;
    p.encoding = encoding_of(gbk.error());
    return history_error(std::move(p));
  }
  return std::move(gbk).value();
}

}  // namespace numsieve::history
