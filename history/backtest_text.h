#pragma once
// The backtest and the stored draws as text (UTF-8, LF line breaks): what
// numsieve-cli prints and what the page saves (as GBK with CR LF). Columns
// are separated by tabs.

#include <span>
#include <string>

#include "common/result.h"
#include "history/backtest.h"
#include "history/draw.h"

namespace numsieve::history {

// "12.5%" style rate with one decimal.
std::string percent_text(double rate);
// "+1920" / "-360" / "0".
std::string signed_text(long long v);

// Heading, the two notes, one row per draw, the totals.
std::string backtest_text(const Backtest& bt, Lottery lottery);
// The as-of backtest (as_of.h): its heading and notes, one row per draw with
// its 注数, cost and prize, the totals and what random bets would have hit.
std::string as_of_backtest_text(const Backtest& bt, Lottery lottery);
// The per-condition table: one row per value of each checked group.
std::string value_stats_text(const Backtest& bt);
// Both tables as one text: backtest_text (as_of_backtest_text for an as-of
// backtest), a blank line, value_stats_text.
std::string backtest_tables_text(const Backtest& bt, Lottery lottery);
// The same as the file 保存表格 writes: GBK, CR LF line breaks.
Result<std::string> backtest_tables_file(const Backtest& bt, Lottery lottery);
// The totals lines alone.
std::string totals_text(const BacktestTotals& t);

// What the 历史回测 page shows above its charts, on one line: the lottery,
// how many draws (their first and last issue) and the totals, "；" between
// the totals' lines. A backtest over no draws says there are none yet.
std::string backtest_summary(const Backtest& bt, Lottery lottery);

// "期号\t日期\t开奖号" rows.
std::string draws_text(std::span<const Draw> draws, Lottery lottery);

// 3-digit text of a draw number ("007").
std::string draw_number_text(int number);

}  // namespace numsieve::history
