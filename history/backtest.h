#pragma once
// Backtesting a panel over past draws. The conditions of a panel do not
// depend on the draw, so the run is made once: its survivors, and per group
// the numbers that pass its test (engine/group_masks.h); every draw is
// then a few look-ups. Conditions that name numbers for one day (a base set,
// typed digits) are taken as the panel holds them.
//
// For each draw: whether it would have been hit, the 注数 the run gave, the
// prize it would have paid, and for a miss what removed it: the number type,
// the candidates of the method, the groups whose test it fails, 单式排除 or
// the 条件随机 trimming. In the 组选 types a draw is hit when its group number
// was selected; the groups named for a miss are those that fail every
// arrangement the run tested, or, when no single group does, every group that
// fails some arrangement. With 容错 an arrangement is ruled out by the groups
// only when the tolerance does not admit it (a miss then names the groups as
// above); with 容错组 the causes are the strict groups it fails and each set
// whose range its count lies outside ("容错组 冷门（不符合0个）"), chosen
// across the arrangements the same way.

#include <span>
#include <string>
#include <vector>

#include "history/draw.h"
#include "panel/catalogue.h"
#include "panel/panel_state.h"
#include "panel/random_source.h"

namespace numsieve::history {

inline constexpr int kPricePerBet = 2;        // 元 a 注
inline constexpr int kPrizeDirect = 1040;     // 直选
inline constexpr int kPrizeGroupThree = 346;  // 组三
inline constexpr int kPrizeGroupSix = 173;    // 组六
inline constexpr int kDefaultLast = 100;

struct DrawOutcome {
  Draw draw;
  bool hit = false;
  int bets = 0;                         // 注数 of the run
  int prize = 0;                        // 元 won on this draw (0 for a miss)
  std::vector<std::string> removed_by;  // for a miss: the causes, in chain order
};

struct BacktestTotals {
  int draws = 0;
  int hits = 0;
  double hit_rate = 0;       // hits / draws, 0 for no draws
  double average_bets = 0;   // mean 注数 a draw
  long long cost = 0;        // 元: 2 per 注 per draw
  long long prizes = 0;      // 元 won
  int longest_miss_run = 0;  // most consecutive misses
  std::string prize_rule;    // the prizes of the type played, for the page
  // The as-of backtest only (as_of.h): what as many bets drawn at random
  // would have hit, on average, over the same draws.
  bool as_of = false;
  double random_hits = 0;
  std::string random_odds;  // a bet's chance, as the text says it ("每注 0.100%")
};

// One value of a checked group: how often it occurred in the draws and how
// many draws have passed since it last occurred (遗漏; the number of draws
// when it never did).
struct ValueStat {
  int tag = 0;
  std::string caption;
  int occurrences = 0;
  int omission = 0;
  bool checked = false;
};
struct GroupStats {
  std::string group;              // group name
  std::vector<ValueStat> values;  // in tag order
  panel::GroupId id = panel::GroupId::hundreds;
};

struct Backtest {
  std::vector<DrawOutcome> draws;  // oldest first, as given
  BacktestTotals totals;
  std::vector<GroupStats> groups;  // the groups with a checked value, in chain order
};

// Backtests `state` over `draws` (oldest first). `random` serves the
// 条件随机 trimming of the one run.
Backtest run_backtest(const panel::PanelState& state, std::span<const Draw> draws,
                      panel::RandomSource& random);

// True when the number shows the value of `tag`: the filter's own verdict
// with only that value checked, as the trend chart marks it (trend_hits):
// the property text equals the caption (废码/胆码: contains the digit; 二码:
// contains both digits; 组三特征 and the 组三 高中低 row: only for a 组三;
// the 组六 row only for a 组六; 任意合/差/位和: one of the three pairs has the
// value). The filter reads a 豹子's 组三对码 as 00 and its 组三单码 as 0, so
// those two values show on a 豹子 too.
bool value_occurs(int tag, int number);

// The statistics of one group's values over `draws` (oldest first). A
// history condition reads each draw against the draws before it: `earlier`
// (the stored draws before the first of `draws`, oldest first) and those of
// `draws` above it.
GroupStats group_stats(const panel::PanelState& state, panel::GroupId group,
                       std::span<const Draw> draws, std::span<const Draw> earlier = {});

// The sentence the page and the output carry.
inline constexpr std::string_view kPastNotForecast = "这是对过去开奖的记录，不是对未来的预测。";
inline constexpr std::string_view kDrawDependentNote =
    "方案中随开奖而定的条件（大底、当天输入的号码）按方案原样使用。";

}  // namespace numsieve::history
