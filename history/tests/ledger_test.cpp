// The 投注记录 in the store: bets settled against hand-worked figures for
// each play and 倍数 and against 对奖 as bought; settled exactly once,
// whichever way the draw arrives; a kill during settlement leaves every bet
// open or settled, never half; bets the program did not write refused.
#include <gtest/gtest.h>

#include <sqlcipher/sqlite3.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include "common/testing/test_platform.h"
#include "history/bought.h"
#include "history/history_store.h"
#include "history/ledger.h"
#include "history/ledger_text.h"
#include "history/published_draws.h"
#include "history/tests/temp_folder.h"

namespace numsieve::history {
namespace {

namespace fs = std::filesystem;

std::unique_ptr<HistoryStore> open_store(const fs::path& path) {
  auto s = HistoryStore::open(path);
  EXPECT_TRUE(s.ok()) << s.error().message;
  return s ? std::move(s).value() : nullptr;
}

Bet a_bet(Lottery l, long long issue, std::vector<int> numbers, Play play, int multiple) {
  CheckList list;
  list.numbers = std::move(numbers);
  auto b = make_bet(l, issue, bought_list(list, play, multiple), int(list.numbers.size()), "大底框",
                    "2026-06-14 20:30");
  EXPECT_TRUE(b.ok()) << (b ? "" : b.error().message);
  return b ? *b : Bet{};
}

const std::vector<int> kList = {123, 321, 112, 111, 456};

struct SettleCase {
  std::string name;
  Play play;
  int multiple;
  int draw;
  int bets;  // worked by hand
  long long cost;
  int hits;
  long long prize;
};
void PrintTo(const SettleCase& c, std::ostream* os) { *os << c.name; }

class Settlement : public ::testing::TestWithParam<SettleCase> {};

// The bet is recorded before its draw; the draw's import settles it with
// the figures worked by hand, the same as 对奖 as bought of the same
// numbers on that draw.
TEST_P(Settlement, TheDrawSettlesTheBetAsWorkedByHand) {
  const SettleCase& c = GetParam();
  testing::TempFolder dir;
  auto s = open_store(dir.path() / "h.db");
  ASSERT_TRUE(s);
  auto added = s->add_bet(a_bet(Lottery::pl3, 2026155, kList, c.play, c.multiple));
  ASSERT_TRUE(added.ok()) << added.error().message;
  EXPECT_FALSE(added->settled);
  EXPECT_EQ(added->bets, c.bets);
  EXPECT_EQ(added->cost, c.cost);
  const std::vector<Draw> draws = {{2026155, "2026-06-14", c.draw}};
  auto merged = s->merge(Lottery::pl3, draws);
  ASSERT_TRUE(merged.ok()) << merged.error().message;
  EXPECT_EQ(merged->settled, 1);
  const Bet b = *s->bet(added->id);
  EXPECT_TRUE(b.settled);
  EXPECT_EQ(b.draw_number, c.draw);
  EXPECT_EQ(b.hits, c.hits);
  EXPECT_EQ(b.prize, c.prize);
  EXPECT_EQ(b.profit(), c.prize - c.cost);
  CheckList list;
  list.numbers = kList;
  const BoughtCheck check = check_bought(bought_list(list, c.play, c.multiple), draws);
  EXPECT_EQ(check.cost, b.cost);
  EXPECT_EQ(check.hits, b.hits);
  EXPECT_EQ(check.prize, b.prize);
}

INSTANTIATE_TEST_SUITE_P(
    Plays, Settlement,
    ::testing::Values(SettleCase{"Direct", Play::direct, 1, 321, 5, 10, 1, 1040},
                      SettleCase{"DirectTenTimesALeopard", Play::direct, 10, 111, 5, 100, 1, 10400},
                      SettleCase{"GroupOneBetForTwoArrangements", Play::group, 1, 231, 3, 6, 1,
                                 173},
                      SettleCase{"GroupOnAGroupThree", Play::group, 4, 121, 3, 24, 1, 1384},
                      SettleCase{"GroupOnALeopard", Play::group, 1, 111, 3, 6, 0, 0},
                      SettleCase{"GroupThree", Play::group_three, 2, 211, 1, 4, 1, 692},
                      SettleCase{"GroupSix", Play::group_six, 3, 645, 2, 12, 1, 519},
                      SettleCase{"GroupSixMiss", Play::group_six, 1, 789, 2, 4, 0, 0}),
    [](const auto& row) { return row.param.name; });

// The same draw by every road: the vendor's list, the player's import, a
// draw typed in. The bet is settled by the first and never again; a draw
// corrected to another number settles it again, once.
TEST(Ledger, ABetIsSettledOnceWhicheverWayItsDrawArrives) {
  testing::TempFolder dir;
  auto s = open_store(dir.path() / "h.db");
  ASSERT_TRUE(s);
  const std::vector<Draw> before = {{2026154, "2026-06-13", 1}};
  ASSERT_TRUE(s->merge(Lottery::fc3d, before).ok());
  const long long id = s->add_bet(a_bet(Lottery::fc3d, 2026155, {409, 123}, Play::direct, 1))->id;
  auto listed = merge_published_list(
      *s, Lottery::fc3d, "# numsieve draws 3d\n2026155 2026-06-14 409\n", list_rules("2026-06-14"));
  ASSERT_TRUE(listed.ok()) << listed.error().message;
  EXPECT_EQ(listed->merged.settled, 1);
  EXPECT_EQ(s->untold()->size(), 1u);
  const std::vector<Draw> same = {{2026155, "2026-06-14", 409}};
  EXPECT_EQ(s->merge(Lottery::fc3d, same)->settled, 0);
  EXPECT_EQ(s->merge(Lottery::fc3d, same, DrawOrigin::typed)->settled, 0);
  EXPECT_EQ(s->settle()->size(), 0u);
  const long long told[] = {id};
  ASSERT_TRUE(s->mark_told(told).ok());
  EXPECT_TRUE(s->untold()->empty());
  EXPECT_EQ(s->bet(id)->prize, 1040);

  // The player corrects the draw: the bet is settled again, and told again.
  const StoredDraw corrected{{2026155, "2026-06-14", 124}, DrawOrigin::typed};
  ASSERT_TRUE(s->put(Lottery::fc3d, std::span(&corrected, 1)).ok());
  const Bet again = *s->bet(id);
  EXPECT_EQ(again.draw_number, 124);
  EXPECT_EQ(again.prize, 0);
  EXPECT_FALSE(again.told);
  EXPECT_EQ(s->settle()->size(), 0u);
  // Removing the draw leaves the bet as it was settled.
  ASSERT_TRUE(s->remove(Lottery::fc3d, 2026155, 2026155).ok());
  EXPECT_EQ(s->bet(id)->draw_number, 124);
}

// A bet recorded for a draw already stored is settled at once; bets of the
// other lottery are not; removed, a bet is gone.
TEST(Ledger, ABetForADrawStoredIsSettledAtOnceAndCanBeRemoved) {
  testing::TempFolder dir;
  auto s = open_store(dir.path() / "h.db");
  ASSERT_TRUE(s);
  const std::vector<Draw> draws = {{2026155, "2026-06-14", 409}};
  ASSERT_TRUE(s->merge(Lottery::fc3d, draws).ok());
  const Bet settled = *s->add_bet(a_bet(Lottery::fc3d, 2026155, {904}, Play::group, 2));
  EXPECT_TRUE(settled.settled);
  EXPECT_EQ(settled.prize, 346);
  const Bet open = *s->add_bet(a_bet(Lottery::pl3, 2026155, {409}, Play::direct, 1));
  EXPECT_FALSE(open.settled);
  EXPECT_EQ(s->bets()->size(), 2u);
  EXPECT_TRUE(s->bets()->front().numbers.empty());  // the rows only
  EXPECT_EQ(s->bets(true)->front().numbers, std::vector<int>{904});
  auto removed = s->remove_bet(open.id);
  ASSERT_TRUE(removed.ok());
  EXPECT_EQ(*removed, open);
  auto missing = s->remove_bet(open.id);
  ASSERT_FALSE(missing.ok());
  ASSERT_NE(missing.error().problem_as<LedgerProblem>(), nullptr);
  EXPECT_EQ(missing.error().problem_as<LedgerProblem>()->fault, LedgerFault::no_such_bet);
  EXPECT_EQ(missing.error().chinese(), "投注记录里没有第 " + std::to_string(open.id) + " 笔。");
}

TEST(Ledger, WhatCannotBeBoughtIsRefused) {
  CheckList list;
  list.numbers = {123, 456};
  auto none = make_bet(Lottery::fc3d, 2026155, bought_list(list, Play::group_three, 1), 2, "", "");
  ASSERT_FALSE(none.ok());
  EXPECT_EQ(none.error().chinese(), "这 2 个号码没有一个能按组三买。");
  EXPECT_FALSE(make_bet(Lottery::fc3d, 12, bought_list(list, Play::direct, 1), 2, "", "").ok());
  EXPECT_FALSE(
      make_bet(Lottery::fc3d, 2026155, bought_list(list, Play::direct, 100), 2, "", "").ok());
  for (int f = 0; f <= int(LedgerFault::old_store); ++f) {
    LedgerProblem p{static_cast<LedgerFault>(f), Play::group, 3, 2026155, 100, 7, "/h.db"};
    EXPECT_FALSE(english(p).empty());
    EXPECT_TRUE(chinese(p).ends_with("。")) << chinese(p);
  }
}

// The numbers as the store keeps them, and texts that are not so.
TEST(Ledger, NumbersTextReadsBack) {
  const std::vector<int> numbers = {7, 123, 999};
  EXPECT_EQ(numbers_text(numbers), "007 123 999");
  EXPECT_EQ(read_numbers_text("007 123 999"), numbers);
  for (const char* bad : {"", "12", "1234", "123 45", "12a", "123,456", "123  456"})
    EXPECT_FALSE(read_numbers_text(bad)) << bad;
}

// Each trial kills the program while the draw's import settles 200 bets of
// 1,000 numbers: afterwards the draw and every bet's settlement are there,
// or none of them is.
TEST(Ledger, AKillDuringSettlementLeavesEveryBetOpenOrSettled) {
  testing::TempFolder dir;
  const fs::path base = dir.path() / "base.db";
  std::vector<int> all(1000);
  for (int i = 0; i < 1000; ++i) all[std::size_t(i)] = i;
  {
    auto s = open_store(base);
    ASSERT_TRUE(s);
    for (int k = 0; k < 200; ++k)
      ASSERT_TRUE(s->add_bet(a_bet(Lottery::fc3d, 2026155, all, Play::direct, 1 + k % 5)).ok());
  }
  std::mt19937 random(7);
  int settled_trials = 0, open_trials = 0;
  for (int trial = 0; trial < 12; ++trial) {
    const fs::path path = dir.path() / ("t" + std::to_string(trial) + ".db");
    fs::copy_file(base, path);
    const bool ran = test_platform::run_and_kill(
        [&] {
          auto s = HistoryStore::open(path);
          const std::vector<Draw> draw = {{2026155, "2026-06-14", 409}};
          return s && (*s)->merge(Lottery::fc3d, draw).ok();
        },
        std::chrono::microseconds(random() % 40000));
    if (!ran) GTEST_SKIP() << "no process can be copied and killed here";
    auto s = open_store(path);
    ASSERT_TRUE(s);
    const bool drawn = !s->between(Lottery::fc3d, 2026155, 2026155)->empty();
    auto bets = s->bets(true);
    ASSERT_TRUE(bets.ok()) << bets.error().message;
    ASSERT_EQ(bets->size(), 200u);
    for (const Bet& b : *bets) {
      EXPECT_EQ(b.settled, drawn) << "trial " << trial << " bet " << b.id;
      Bet open = b;
      open.settled = false;
      open.draw_number = -1;
      open.hits = 0;
      open.prize = 0;
      open.told = false;
      EXPECT_EQ(b, drawn ? settled_bet(open, 409) : open) << "trial " << trial;
    }
    ++(drawn ? settled_trials : open_trials);
  }
  std::cout << "kill trials: " << settled_trials << " settled, " << open_trials << " open\n";
}

// A bet the program never wrote (numbers that are no numbers, a cost that
// does not add up) is refused when read, and no write goes past it.
TEST(Ledger, ABetOutOfRangeIsRefusedAndTheStoreLeftAsItIs) {
  testing::TempFolder dir;
  const fs::path path = dir.path() / "h.db";
  long long id = 0;
  {
    auto s = open_store(path);
    ASSERT_TRUE(s);
    id = s->add_bet(a_bet(Lottery::fc3d, 2026155, {123, 456}, Play::direct, 1))->id;
  }
  for (const std::string& sql :
       {std::string("UPDATE bet_numbers SET numbers = '123 45x'"),
        std::string("UPDATE bets SET cost = 5"), std::string("UPDATE bets SET play = 9"),
        std::string("UPDATE bets SET source = char(27)")}) {
    const fs::path copy = dir.path() / "copy.db";
    fs::remove(copy);
    fs::copy_file(path, copy);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(copy.string().c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    std::ifstream in(copy, std::ios::binary);
    const std::string before{std::istreambuf_iterator<char>(in), {}};
    auto s = open_store(copy);
    ASSERT_TRUE(s);
    auto read = s->bet(id);
    ASSERT_FALSE(read.ok()) << sql;
    const auto* p = read.error().problem_as<StoreProblem>();
    ASSERT_NE(p, nullptr) << read.error().message;
    EXPECT_EQ(p->fault, StoreFault::bad_record) << sql;
    EXPECT_NE(read.error().chinese().find("投注记录超出范围"), std::string::npos)
        << read.error().chinese();
    const std::vector<Draw> draw = {{2026155, "", 123}};
    EXPECT_FALSE(s->merge(Lottery::fc3d, draw).ok()) << sql;
    s.reset();
    std::ifstream again(copy, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(again), {}), before) << sql;
  }
}

// The table: one row a bet, the running profit of the settled ones, the
// totals by lottery and by play.
TEST(LedgerText, RowsRunningProfitAndTotals) {
  Bet a = settled_bet(a_bet(Lottery::fc3d, 2026155, {409, 123}, Play::direct, 2), 409);
  a.id = 1;
  Bet b = a_bet(Lottery::pl3, 2026155, {112}, Play::group, 1);
  b.id = 2;
  b.source = "报告";
  Bet c = settled_bet(a_bet(Lottery::fc3d, 2026156, {456}, Play::group_six, 1), 111);
  c.id = 3;
  const std::vector<Bet> bets = {a, b, c};
  EXPECT_EQ(ledger_text(bets),
            "投注记录：3 笔（已开奖 2 笔，未开奖 1 笔）\n"
            "\n"
            "编号\t彩种\t期号\t玩法\t注数\t倍数\t投入\t开奖号\t中奖注数\t奖金\t盈亏\t累计盈亏\t"
            "来源\t记录时间\n"
            "1\t福彩3D\t2026155\t直选\t2\t2\t8\t409\t1\t2080\t+2072\t+2072\t大底框\t2026-06-14 "
            "20:30\n"
            "2\t排列3\t2026155\t组选\t1\t1\t2\t未开奖\t\t\t\t\t报告\t2026-06-14 20:30\n"
            "3\t福彩3D\t2026156\t组六\t1\t1\t2\t111\t0\t0\t-2\t+2070\t大底框\t2026-06-14 20:30\n"
            "\n"
            "合计：3 笔，投入 12 元（未开奖 1 笔 2 元），奖金 2080 元，已开奖的盈亏 +2070 元\n"
            "福彩3D：2 笔，投入 10 元，奖金 2080 元，已开奖的盈亏 +2070 元\n"
            "排列3：1 笔，投入 2 元（未开奖 1 笔 2 元），奖金 0 元，已开奖的盈亏 0 元\n"
            "直选：1 笔，投入 8 元，奖金 2080 元，已开奖的盈亏 +2072 元\n"
            "组选：1 笔，投入 2 元（未开奖 1 笔 2 元），奖金 0 元，已开奖的盈亏 0 元\n"
            "组六：1 笔，投入 2 元，奖金 0 元，已开奖的盈亏 -2 元\n");
  const auto fc3d = running_profit(bets, {Lottery::fc3d, std::nullopt});
  ASSERT_EQ(fc3d.size(), 2u);
  EXPECT_EQ(fc3d[1].running, 2070);
  EXPECT_TRUE(running_profit(bets, {std::nullopt, Play::group}).empty());
  EXPECT_EQ(settled_line(a),
            "福彩3D 第 2026155 期开奖 409：第 1 笔 直选 2 注，2 倍，中 1 注，奖金 "
            "2080 元，盈亏 +2072 元");
  EXPECT_EQ(settled_line(c),
            "福彩3D 第 2026156 期开奖 111：第 3 笔 组六 1 注，没有中奖，盈亏 -2 元");
  EXPECT_EQ(bet_line(b), "第 2 笔：排列3 第 2026155 期，组选 1 注，投入 2 元");
}

}  // namespace
}  // namespace numsieve::history
