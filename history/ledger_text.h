#pragma once
// The 投注记录 as figures and text: the totals by lottery and by play, the
// running profit of the settled bets, the table (UTF-8, LF line breaks,
// tabs between the columns: what numsieve-cli ledger list prints and what
// the page " 投注记录 " shows and saves, as GBK with CR LF, CSV or XLSX), and
// the lines that say a bet was recorded or settled.

#include <array>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "common/result.h"
#include "history/bought.h"
#include "history/ledger.h"

namespace numsieve::history {

// Which bets a view shows: of one lottery, of one play, or all.
struct LedgerFilter {
  std::optional<Lottery> lottery;
  std::optional<Play> play;
  bool matches(const Bet& b) const;
};

struct LedgerTotal {
  int bets = 0;  // bets recorded (tickets, not 注)
  int open = 0;  // of them not settled yet
  long long cost = 0;
  long long open_cost = 0;  // the cost of those not settled
  long long prize = 0;
  // What the settled bets won less what they cost.
  long long profit() const { return prize - (cost - open_cost); }
};
struct LedgerTotals {
  LedgerTotal all;
  std::array<LedgerTotal, 2> by_lottery;  // 福彩3D, 排列3
  std::array<LedgerTotal, 4> by_play;     // in the order of kPlays
};
LedgerTotals ledger_totals(std::span<const Bet> bets);

// The profit after each settled bet, in the order of `bets`.
struct ProfitPoint {
  long long id = 0;
  Lottery lottery = Lottery::fc3d;
  long long issue = 0;
  long long profit = 0;   // of this bet
  long long running = 0;  // of it and every settled bet before it
};
std::vector<ProfitPoint> running_profit(std::span<const Bet> bets, const LedgerFilter& filter = {});

// "投注记录：3 笔（已开奖 2 笔，未开奖 1 笔）", the table of the bets in the
// order given, then the totals.
std::string ledger_text(std::span<const Bet> bets);
// The same as GBK bytes with CR LF line breaks (the saved file).
Result<std::string> ledger_file(std::span<const Bet> bets);
// The totals' lines alone: all, then by lottery and by play (those with bets).
std::string ledger_totals_text(const LedgerTotals& t);

// "第 3 笔：福彩3D 第 2026155 期，组选 3 注，5 倍，投入 30 元", without a
// line break.
std::string bet_line(const Bet& b);
// What a settled bet says: "福彩3D 第 2026155 期开奖 409：第 3 笔 组选 3 注
// 5 倍中 1 注，奖金 865 元，盈亏 +835 元" (or "没有中奖，盈亏 -30 元").
std::string settled_line(const Bet& b);

}  // namespace numsieve::history
