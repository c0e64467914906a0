/*
 * Builds the text of backtests and stored draws as tab-separated UTF-8 with LF line breaks. Both
 * per-draw tables close with the block from totals_text, and backtest_summary flattens that same
 * block into one line, so the sums read alike in each place. backtest_tables_text chooses the
 * table by the as_of flag and appends the value statistics. backtest_tables_file then changes line
 * breaks and encoding, and is the one step here that can report a failure.
 */
#include "history/backtest_text.h"

#include <cstdio>

#include "common/gbk.h"
#include "history/as_of.h"
#include "history/history_problem.h"
#include "history/text_join.h"
#include "results/saved_file.h"

namespace numsieve::history {

// The padding keeps leading zeros, which are digits of the draw: 7 becomes 007 and 45 becomes 045.
std::string draw_number_text(int number) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%03d", number);
  return buf;
}

std::string percent_text(double rate) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f%%", rate * 100);
  return buf;
}

// Only a gain needs its sign added: to_string already writes the minus of a loss, and zero stays
// bare.
std::string signed_text(long long v) { return join(v > 0 ? "+" : "", std::to_string(v)); }

// Each line, the last included, ends in a line break, which backtest_summary relies on. Over 100
// draws at 10 注 the cost is 2000 元, so a single 直选 prize of 1040 元 shows 盈亏 -960.
std::string totals_text(const BacktestTotals& t) {
  char avg[32];
  std::snprintf(avg, sizeof avg, "%.1f", t.average_bets);
  std::string s = join("合计：", std::to_string(t.draws), " 期，中 ", std::to_string(t.hits),
                       " 期，命中率 ", percent_text(t.hit_rate), "，平均注数 ", avg, "\n");
  s += join("投入 ", std::to_string(t.cost), " 元（每注 ", std::to_string(kPricePerBet),
            " 元），奖金 ", std::to_string(t.prizes), " 元（", t.prize_rule, "），盈亏 ",
            signed_text(t.prizes - t.cost), " 元\n");
  s += join("最长连续未中：", std::to_string(t.longest_miss_run), " 期\n");
  if (t.as_of) {
    char random[32];
    std::snprintf(random, sizeof random, "%.2f", t.random_hits);
    s += join("随机选同样多的注：平均中 ", random, " 期（", t.random_odds, "）\n");
  }
  return s;
}

std::string backtest_summary(const Backtest& bt, Lottery lottery) {
  // front() and back() below need at least one draw, so the empty case has to return first.
  if (bt.draws.empty())
    return join("还没有", lottery_name(lottery), "的开奖记录，请先“导入开奖”。");
  std::string s = join(lottery_name(lottery), "，最近 ", std::to_string(bt.draws.size()), " 期（",
                       std::to_string(bt.draws.front().draw.issue), " – ",
                       std::to_string(bt.draws.back().draw.issue), "）。");
  std::string totals = totals_text(bt.totals);
  // Left in place, it would become a dangling "；" in the loop below.
  totals.pop_back();  // the last line break
  for (const char c : totals)
    if (c == '\n')
      s += "；";
    else
      s += c;
  return s;
}

std::string backtest_text(const Backtest& bt, Lottery lottery) {
  std::string s = join("历史回测：", lottery_name(lottery), "，最近 ",
                       std::to_string(bt.totals.draws), " 期\n");
  s += join(kPastNotForecast, "\n", kDrawDependentNote, "\n\n");
  s += "期号\t日期\t开奖号\t结果\t注数\t淘汰的条件\n";
  for (const auto& o : bt.draws) {
    s +=
        join(std::to_string(o.draw.issue), "\t", o.draw.date, "\t", draw_number_text(o.draw.number),
             "\t", o.hit ? "中" : "未中", "\t", std::to_string(o.bets), "\t");
    // The separator goes before every cause but the first. Without causes the row ends in its tab,
    // so the last column is still there, only empty.
    for (std::size_t i = 0; i < o.removed_by.size(); ++i) s += join(i ? "、" : "", o.removed_by[i]);
    s += "\n";
  }
  s += join("\n", totals_text(bt.totals));
  return s;
}

std::string as_of_backtest_text(const Backtest& bt, Lottery lottery) {
  std::string s = join("历史回测（逐期）：", lottery_name(lottery), "，最近 ",
                       std::to_string(bt.totals.draws), " 期\n");
  s += join(kPastNotForecast, "\n", kAsOfNote, "\n\n");
  s += "期号\t日期\t开奖号\t结果\t注数\t投入\t奖金\t淘汰的条件\n";
  for (const auto& o : bt.draws) {
    // 投入 and 奖金 stand in each row because the 注数 can differ from draw to draw here: 50 注 show 投入
    // 100.
    s +=
        join(std::to_string(o.draw.issue), "\t", o.draw.date, "\t", draw_number_text(o.draw.number),
             "\t", o.hit ? "中" : "未中", "\t", std::to_string(o.bets), "\t",
             std::to_string(kPricePerBet * o.bets), "\t", std::to_string(o.prize), "\t");
    for (std::size_t i = 0; i < o.removed_by.size(); ++i) s += join(i ? "、" : "", o.removed_by[i]);
    s += "\n";
  }
  s += join("\n", totals_text(bt.totals));
  return s;
}

std::string value_stats_text(const Backtest& bt) {
  std::string s = join("条件值统计（最近 ", std::to_string(bt.totals.draws), " 期）\n");
  s += "条件\t值\t已选\t出现次数\t遗漏\n";
  // Values that are not checked get a row too, with 已选 left empty.
  for (const auto& g : bt.groups)
    for (const auto& v : g.values)
      s += join(g.group, "\t", v.caption, "\t", v.checked ? "是" : "", "\t",
                std::to_string(v.occurrences), "\t", std::to_string(v.omission), "\n");
  return s;
}

std::string draws_text(std::span<const Draw> draws, Lottery lottery) {
  std::string s = join(lottery_name(lottery), "：", std::to_string(draws.size()), " 期\n");
  s += "期号\t日期\t开奖号\n";
  for (const auto& d : draws)
    s += join(std::to_string(d.issue), "\t", d.date, "\t", draw_number_text(d.number), "\n");
  return s;
}

std::string backtest_tables_text(const Backtest& bt, Lottery lottery) {
  // The first table already ends in a line break, so the one added here makes the blank line.
  return (bt.totals.as_of ? as_of_backtest_text(bt, lottery) : backtest_text(bt, lottery)) + "\n" +
         value_stats_text(bt);
}

Result<std::string> backtest_tables_file(const Backtest& bt, Lottery lottery) {
  // The line breaks are changed while the text is still UTF-8. If the conversion fails, the caller
  // gets a problem that says which text was being saved and carries the encoding error, not a
  // partial file.
  auto gbk = utf8_to_gbk(results::to_crlf(backtest_tables_text(bt, lottery)));
  if (!gbk) {
    HistoryProblem p{HistoryFault::not_gbk};
    p.saved = SavedText::backtest_tables;
    p.encoding = encoding_of(gbk.error());
    return history_error(std::move(p));
  }
  return std::move(gbk).value();
}

}  // namespace numsieve::history
