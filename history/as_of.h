#pragma once
// The as-of backtest: each of the last draws is judged against a run of the
// panel whose every condition is resolved from the draws before it only:
// the history conditions read the stored draws up to the one before, and
// nothing after it. A panel none of whose conditions depends on the draws
// makes one run for all of them, which is the backtest of backtest.h; so the
// as-of backtest of such a panel is that backtest, row for row.
//
// Per draw: the 注数 of its run, hit or miss, the cost (2 元 a 注) and the
// prize; overall, beside the hits, what as many bets drawn at random would
// have hit on average (random_odds a bet, summed over the draws), the
// longest run of misses and the profit.

#include <span>
#include <string>

#include "history/backtest.h"

namespace numsieve::history {

// The chance that one bet drawn at random hits a draw, for the number type
// played: a 直选 bet 1/1000; a 组六 bet 6/1000 and a 组三 bet 3/1000; a bet of
// 组选号 (one of the 210 group numbers that are no 豹子) 990/210000 on
// average.
double random_odds(panel::NumberType type);
// The same as the page and the text say it ("每注 0.100%").
std::string random_odds_text(panel::NumberType type);

// `stored`: every stored draw of the lottery, oldest first; the last `last`
// of them are judged (all when there are fewer). With `run_each_draw` a run
// is made for every draw even when nothing depends on the draws (the tests
// compare that with the one run).
Backtest run_as_of_backtest(const panel::PanelState& state, std::span<const Draw> stored, int last,
                            panel::RandomSource& random, bool run_each_draw = false);

// The sentence beside the as-of backtest: every condition is resolved from
// the draws before each draw.
inline constexpr std::string_view kAsOfNote =
    "每一期的条件（历史条件、建议）都只按那一期以前的开奖判断，不看那一期和以后的开奖。";

}  // namespace numsieve::history
