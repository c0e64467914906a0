// The as-of backtest: hand-worked draws whose conditions read the draws
// before them; a panel that depends on no draw gives today's backtest row
// for row; and no row ever reads a draw after its own.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/tests/random_state.h"
#include "history/as_of.h"
#include "history/backtest.h"
#include "history/backtest_text.h"
#include "panel/catalogue.h"

namespace numsieve::history {
namespace {

using panel::PanelState;

void check(PanelState& s, std::string_view group, std::string_view caption) {
  const int tag = panel::tag_of_caption(group, caption);
  ASSERT_GT(tag, 0) << group << " " << caption;
  s.checked.set(std::size_t(tag));
}

std::vector<Draw> draws_of(std::initializer_list<int> numbers, long long first = 2026001) {
  std::vector<Draw> d;
  for (int n : numbers) d.push_back({first++, "", n});
  return d;
}

std::string causes(const DrawOutcome& o) {
  std::string joined;
  for (const auto& r : o.removed_by) joined += (joined.empty() ? "" : "、") + r;
  return joined;
}

// 重号 0 after 123, 456, 111: no digit of the draw before.
//   456 after 123: 7 × 7 × 7 = 343 bets, 456 shares no digit: hit
//   111 after 456: 343 bets, hit
//   146 after 111: no 1: 9 × 9 × 9 = 729 bets; 146 has a 1: removed by 重号
TEST(AsOf, HandWorkedRepeatNone) {
  PanelState s;
  check(s, "重号", "0");
  panel::RandomSource random(1);
  const Backtest bt = run_as_of_backtest(s, draws_of({123, 456, 111, 146}), 3, random);
  ASSERT_EQ(bt.draws.size(), 3u);
  EXPECT_EQ(bt.draws[0].draw.number, 456);
  EXPECT_EQ(bt.draws[0].bets, 343);
  EXPECT_TRUE(bt.draws[0].hit);
  EXPECT_EQ(bt.draws[1].bets, 343);
  EXPECT_TRUE(bt.draws[1].hit);
  EXPECT_EQ(bt.draws[2].bets, 729);
  EXPECT_FALSE(bt.draws[2].hit);
  EXPECT_EQ(causes(bt.draws[2]), "重号");
  EXPECT_EQ(bt.totals.hits, 2);
  EXPECT_EQ(bt.totals.cost, 2 * (343 + 343 + 729));
  EXPECT_EQ(bt.totals.prizes, 2 * 1040);
  EXPECT_EQ(bt.totals.longest_miss_run, 1);
  EXPECT_DOUBLE_EQ(bt.totals.random_hits, 1415 / 1000.0);
  EXPECT_EQ(as_of_backtest_text(bt, Lottery::fc3d),
            "历史回测（逐期）：福彩3D，最近 3 期\n"
            "这是对过去开奖的记录，不是对未来的预测。\n"
            "每一期的条件（历史条件、建议）都只按那一期以前的开奖判断，不看那一期和以后的开奖。\n"
            "\n"
            "期号\t日期\t开奖号\t结果\t注数\t投入\t奖金\t淘汰的条件\n"
            "2026002\t\t456\t中\t343\t686\t1040\t\n"
            "2026003\t\t111\t中\t343\t686\t1040\t\n"
            "2026004\t\t146\t未中\t729\t1458\t0\t重号\n"
            "\n"
            "合计：3 期，中 2 期，命中率 66.7%，平均注数 471.7\n"
            "投入 2830 元（每注 2 元），奖金 2080 元（直选 1040 元），盈亏 -750 元\n"
            "最长连续未中：1 期\n"
            "随机选同样多的注：平均中 1.42 期（每注 0.100%）\n");
}

// The first stored draw has none before it: a checked history condition
// lets nothing through, and the draw is missed with 0 bets.
TEST(AsOf, TheFirstDrawHasNothingToReadAndIsMissed) {
  PanelState s;
  check(s, "近期直选", "1期");
  panel::RandomSource random(1);
  const Backtest bt = run_as_of_backtest(s, draws_of({123, 456}), 10, random);
  ASSERT_EQ(bt.draws.size(), 2u);
  EXPECT_EQ(bt.draws[0].bets, 0);
  EXPECT_FALSE(bt.draws[0].hit);
  EXPECT_EQ(bt.draws[1].bets, 999);  // 123 removed
  EXPECT_TRUE(bt.draws[1].hit);
}

void expect_same_rows(const Backtest& a, const Backtest& b, const std::string& what) {
  ASSERT_EQ(a.draws.size(), b.draws.size()) << what;
  for (std::size_t i = 0; i < a.draws.size(); ++i) {
    EXPECT_EQ(a.draws[i].draw, b.draws[i].draw) << what << " row " << i;
    EXPECT_EQ(a.draws[i].hit, b.draws[i].hit) << what << " row " << i;
    EXPECT_EQ(a.draws[i].bets, b.draws[i].bets) << what << " row " << i;
    EXPECT_EQ(a.draws[i].prize, b.draws[i].prize) << what << " row " << i;
    EXPECT_EQ(a.draws[i].removed_by, b.draws[i].removed_by) << what << " row " << i;
  }
}

std::vector<Draw> random_draws(std::mt19937& g, int n) {
  std::vector<Draw> d;
  for (int i = 0; i < n; ++i) d.push_back({2020001 + i, "", int(g() % 1000)});
  return d;
}

// A panel none of whose conditions depends on the draws: the as-of backtest
// is today's backtest, and a run for every draw gives the same rows.
TEST(AsOf, AFixedPanelIsTodaysBacktest) {
  std::mt19937 g(20261401);
  const std::vector<Draw> stored = random_draws(g, 80);
  for (int i = 0; i < engine::testing::rounds(150); ++i) {
    PanelState s = engine::testing::random_state(g);
    for (int t = panel::kFirstHistoryTag; t <= panel::kMaxTag; ++t) s.checked.reset(std::size_t(t));
    panel::RandomSource a(9), b(9), c(9);
    const Backtest today = run_backtest(s, std::span(stored).last(50), a);
    const Backtest as_of = run_as_of_backtest(s, stored, 50, b);
    expect_same_rows(today, as_of, "state " + std::to_string(i));
    EXPECT_EQ(today.totals.hits, as_of.totals.hits);
    EXPECT_EQ(today.totals.cost, as_of.totals.cost);
    EXPECT_EQ(today.totals.longest_miss_run, as_of.totals.longest_miss_run);
    if (s.random_pick) continue;  // one trim for all draws against one a draw
    expect_same_rows(today, run_as_of_backtest(s, stored, 50, c, true),
                     "each draw, state " + std::to_string(i));
  }
}

// Adding a later draw, or changing one, changes no earlier row: each row
// reads the draws before it only.
TEST(AsOf, NeverLooksAhead) {
  std::mt19937 g(20261402);
  std::vector<Draw> stored = random_draws(g, 300);
  PanelState s;
  check(s, "重号", "0");
  check(s, "重号", "1");
  check(s, "和值遗漏", "1-4");
  check(s, "和值遗漏", "5-9");
  check(s, "和值遗漏", "10-19");
  check(s, "近期组选", "10期");
  s.random_pick = true;  // the trim draws its numbers draw by draw
  s.pick_count = "150";
  panel::RandomSource first(3);
  const Backtest before = run_as_of_backtest(s, stored, 200, first);
  int hits = 0;
  for (const auto& o : before.draws) hits += o.hit;
  EXPECT_GT(hits, 0);
  for (int later : {0, 999, stored.back().number}) {
    std::vector<Draw> more = stored;
    more.push_back({stored.back().issue + 1, "", later});
    panel::RandomSource again(3);
    const Backtest after = run_as_of_backtest(s, more, 201, again);
    ASSERT_EQ(after.draws.size(), 201u);
    Backtest head = after;
    head.draws.pop_back();
    expect_same_rows(before, head, "a later draw " + std::to_string(later));
  }
  // The draw judged is not read for its own run: changing it keeps the 注数.
  std::vector<Draw> changed = stored;
  changed.back().number = (changed.back().number + 1) % 1000;
  panel::RandomSource third(3);
  const Backtest other = run_as_of_backtest(s, changed, 200, third);
  EXPECT_EQ(other.draws.back().bets, before.draws.back().bets);
}

TEST(AsOf, RandomOddsOfEachType) {
  EXPECT_DOUBLE_EQ(random_odds(panel::NumberType::direct), 0.001);
  EXPECT_DOUBLE_EQ(random_odds(panel::NumberType::group6_direct), 0.001);
  EXPECT_DOUBLE_EQ(random_odds(panel::NumberType::group6_group), 0.006);
  EXPECT_DOUBLE_EQ(random_odds(panel::NumberType::group3_group), 0.003);
  // The 210 group numbers together: 90 组三 × 3 + 120 组六 × 6 of the 1,000.
  EXPECT_DOUBLE_EQ(random_odds(panel::NumberType::group) * 210, 0.99);
  EXPECT_EQ(random_odds_text(panel::NumberType::group), "每注 0.471%");
}

}  // namespace
}  // namespace numsieve::history
