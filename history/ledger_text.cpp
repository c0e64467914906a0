/*
 * Turns a list of bets into totals, a running profit, the saved table and single lines of text.
 * One pass in ledger_totals adds each bet to the overall, lottery and play totals, and ledger_text
 * puts the table above the lines made from them. Open bets count towards the money spent but stay
 * out of every profit figure until they are settled. ledger_file converts the same text for
 * saving. Bets are taken in the order given, which decides the running figures.
 */
#include "history/ledger_text.h"

#include "common/gbk.h"
#include "history/backtest_text.h"
#include "history/history_problem.h"
#include "history/text_join.h"
#include "results/saved_file.h"

namespace numsieve::history {
namespace {

std::string n(long long v) { return std::to_string(v); }

// Play values start at 1 and the array at 0; read_bet lets only 1 to 4 through.
std::size_t play_index(Play p) { return std::size_t(int(p) - 1); }

void add(LedgerTotal& t, const Bet& b) {
  ++t.bets;
  t.cost += b.cost;
  if (b.settled) {
    t.prize += b.prize;
  } else {
    // Cost of open bets is kept apart so that profit() can take it out: three bets of 30, one
    // open, and a prize of 865 give 865 − (90 − 30) = 805.
    ++t.open;
    t.open_cost += b.cost;
  }
}

std::string total_line(std::string_view name, const LedgerTotal& t) {
  std::string s = join(name, "：", n(t.bets), " 笔，投入 ", n(t.cost), " 元");
  if (t.open > 0) s += join("（未开奖 ", n(t.open), " 笔 ", n(t.open_cost), " 元）");
  return join(s, "，奖金 ", n(t.prize), " 元，已开奖的盈亏 ", signed_text(t.profit()), " 元\n");
}

std::string multiple_text(const Bet& b) {
  return b.multiple > 1 ? join("，", n(b.multiple), " 倍") : "";
}

}  // namespace

// An unset field matches everything, so a default filter lets every bet through.
bool LedgerFilter::matches(const Bet& b) const {
  return (!lottery || *lottery == b.lottery) && (!play || *play == b.play);
}

LedgerTotals ledger_totals(std::span<const Bet> bets) {
  LedgerTotals t;
  for (const Bet& b : bets) {
    add(t.all, b);
    add(t.by_lottery[b.lottery == Lottery::fc3d ? 0 : 1], b);
    add(t.by_play[play_index(b.play)], b);
  }
  return t;
}

// Bets the filter drops don't count in the running sum either: it is the sum for the view, not for
// the whole ledger.
std::vector<ProfitPoint> running_profit(std::span<const Bet> bets, const LedgerFilter& filter) {
  std::vector<ProfitPoint> out;
  long long running = 0;
  for (const Bet& b : bets) {
    if (!b.settled || !filter.matches(b)) continue;
    running += b.profit();
    out.push_back({b.id, b.lottery, b.issue, b.profit(), running});
  }
  return out;
}

// The overall line is written even with no bets; the others need at least one.
std::string ledger_totals_text(const LedgerTotals& t) {
  std::string s = total_line("合计", t.all);
  for (const Lottery l : {Lottery::fc3d, Lottery::pl3})
    if (const LedgerTotal& lt = t.by_lottery[l == Lottery::fc3d ? 0 : 1]; lt.bets > 0)
      s += total_line(lottery_name(l), lt);
  for (const Play p : kPlays)
    if (const LedgerTotal& pt = t.by_play[play_index(p)]; pt.bets > 0)
      s += total_line(play_name(p), pt);
  return s;
}

std::string ledger_text(std::span<const Bet> bets) {
  const LedgerTotals t = ledger_totals(bets);
  std::string s = join("投注记录：", n(t.all.bets), " 笔（已开奖 ", n(t.all.bets - t.all.open),
                       " 笔，未开奖 ", n(t.all.open), " 笔）\n\n");
  s += "编号\t彩种\t期号\t玩法\t注数\t倍数\t投入\t开奖号\t中奖注数\t奖金\t盈亏\t累计盈亏\t来源\t记"
       "录时间\n";
  long long running = 0;
  for (const Bet& b : bets) {
    s += join(n(b.id), "\t", lottery_name(b.lottery), "\t", n(b.issue), "\t", play_name(b.play),
              "\t", n(b.bets), "\t", n(b.multiple), "\t", n(b.cost), "\t");
    if (b.settled) {
      running += b.profit();
      s += join(draw_number_text(b.draw_number), "\t", n(b.hits), "\t", n(b.prize), "\t",
                signed_text(b.profit()), "\t", signed_text(running));
    } else {
      // Four tabs leave hits, prize, profit and running profit empty, so source and time stay
      // under their headings.
      s += "未开奖\t\t\t\t";
    }
    s += join("\t", b.source, "\t", b.placed, "\n");
  }
  return join(s, "\n", ledger_totals_text(t));
}

Result<std::string> ledger_file(std::span<const Bet> bets) {
  // Fails when a character has no GBK form, which a file's name in b.source can bring in; no
  // partial text is returned.
  auto gbk = utf8_to_gbk(results::to_crlf(ledger_text(bets)));
  if (!gbk) {
    HistoryProblem p{HistoryFault::not_gbk};
    p.saved = SavedText::ledger_table;
    p.encoding = encoding_of(gbk.error());
    return history_error(std::move(p));
  }
  return std::move(gbk).value();
}

std::string bet_line(const Bet& b) {
  return join("第 ", n(b.id), " 笔：", lottery_name(b.lottery), " 第 ", n(b.issue), " 期，",
              play_name(b.play), " ", n(b.bets), " 注", multiple_text(b), "，投入 ", n(b.cost),
              " 元");
}

// Meant for a settled bet: on an open one profit() is 0 and the draw number -1.
std::string settled_line(const Bet& b) {
  std::string s =
      join(lottery_name(b.lottery), " 第 ", n(b.issue), " 期开奖 ", draw_number_text(b.draw_number),
           "：第 ", n(b.id), " 笔 ", play_name(b.play), " ", n(b.bets), " 注", multiple_text(b));
  if (b.hits > 0)
    return join(s, "，中 ", n(b.hits), " 注，奖金 ", n(b.prize), " 元，盈亏 ",
                signed_text(b.profit()), " 元");
  return join(s, "，没有中奖，盈亏 ", signed_text(b.profit()), " 元");
}

}  // namespace numsieve::history
