// The history conditions: hand-worked cases of every group (the manual's
// examples among them), the sets against the plain rules of
// reference/history_tests.h for every number over random histories, and
// what a run does with them.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "engine/digit_properties.h"
#include "engine/draw_facts.h"
#include "engine/history_values.h"
#include "engine/run.h"
#include "panel/catalogue.h"
#include "reference/history_tests.h"
#include "test_state.h"

namespace numsieve::engine {
namespace {

using panel::GroupId;
using Captions = std::vector<std::string>;

// The captions the sets say `number` shows against `past`, in tag order.
Captions shown(GroupId group, const std::vector<int>& past, int number) {
  const HistoryValues values = history_values(group, draw_facts(past));
  const panel::ConditionGroup& g = panel::group(group);
  Captions out;
  for (int t = g.first; t <= g.last; ++t)
    if (values.shows[std::size_t(t - g.first)].test(std::size_t(number)))
      out.emplace_back(panel::caption_of_tag(t));
  return out;
}

std::vector<int> repeated(int number, int times) {
  return std::vector<int>(std::size_t(times), number);
}
std::vector<int> joined(std::vector<int> a, const std::vector<int>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

struct HandCase {
  const char* name;
  GroupId group;
  std::vector<int> past;  // oldest first
  int number;
  Captions expected;
};
void PrintTo(const HandCase& c, std::ostream* os) { *os << c.name; }

class HandWorked : public ::testing::TestWithParam<HandCase> {};

TEST_P(HandWorked, SetsAndPlainRulesBothSayIt) {
  const HandCase& c = GetParam();
  EXPECT_EQ(shown(c.group, c.past, c.number), c.expected);
  Captions plain = history_captions(c.group, number_text(c.number), c.past);
  EXPECT_EQ(plain, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    History, HandWorked,
    ::testing::Values(
        // 重号: each digit of the last draw is matched once.
        HandCase{"repeat_one_of_three_ones", GroupId::repeat, {123}, 111, {"1"}},
        HandCase{"repeat_all_three_rearranged", GroupId::repeat, {123}, 321, {"3"}},
        HandCase{"repeat_pair_after_pair", GroupId::repeat, {112}, 121, {"3"}},
        HandCase{"repeat_two_ones_after_a_pair", GroupId::repeat, {112}, 111, {"2"}},
        HandCase{"repeat_none", GroupId::repeat, {112}, 345, {"0"}},
        HandCase{"repeat_after_zeros", GroupId::repeat, {0}, 100, {"2"}},
        HandCase{"repeat_reads_the_last_draw_only", GroupId::repeat, {456, 123}, 456, {"0"}},
        // 重号定位: the same digit in the same position.
        HandCase{"position_two", GroupId::repeat_position, {123}, 193, {"2"}},
        HandCase{"position_middle_only", GroupId::repeat_position, {123}, 321, {"1"}},
        HandCase{"position_all_of_a_leopard", GroupId::repeat_position, {555}, 555, {"3"}},
        // 邻号: a digit one above or below some digit of the last draw, 9 next to 0.
        HandCase{"neighbour_none", GroupId::neighbour, {123}, 567, {"0"}},
        HandCase{"neighbour_every_position", GroupId::neighbour, {123}, 404, {"3"}},
        HandCase{"neighbour_counts_repeats_too", GroupId::neighbour, {123}, 123, {"3"}},
        HandCase{"neighbour_nine_and_zero", GroupId::neighbour, {900}, 819, {"3"}},
        HandCase{"neighbour_of_nothing", GroupId::neighbour, {900}, 555, {"0"}},
        // 斜连: the last draw's digit of a position less one (左) or plus one (右).
        HandCase{"diagonal_left", GroupId::diagonal, {357}, 246, {"左斜"}},
        HandCase{"diagonal_right", GroupId::diagonal, {357}, 468, {"右斜"}},
        HandCase{"diagonal_both", GroupId::diagonal, {357}, 258, {"左斜", "右斜"}},
        HandCase{"diagonal_none", GroupId::diagonal, {357}, 0, {"无斜连"}},
        HandCase{"diagonal_no_wrap_at_the_edges", GroupId::diagonal, {90}, 981, {"左斜", "右斜"}},
        HandCase{"diagonal_zero_has_no_left", GroupId::diagonal, {0}, 999, {"无斜连"}},
        // 和值升降, 跨度升降 against the last draw.
        HandCase{"sum_up", GroupId::sum_trend, {123}, 7, {"升"}},
        HandCase{"sum_level", GroupId::sum_trend, {123}, 600, {"平"}},
        HandCase{"sum_down", GroupId::sum_trend, {123}, 5, {"降"}},
        HandCase{"span_level", GroupId::span_trend, {190}, 90, {"平"}},
        HandCase{"span_down", GroupId::span_trend, {190}, 123, {"降"}},
        HandCase{"span_up_from_a_leopard", GroupId::span_trend, {555}, 556, {"升"}},
        // 遗漏 of the number's 和值 / 和尾 / 跨度: draws since the value last showed.
        HandCase{"sum_omission_shown_last", GroupId::sum_omission, {100, 345, 12, 129}, 39, {"0"}},
        HandCase{"sum_omission_one_back", GroupId::sum_omission, {100, 345, 12, 129}, 111, {"1-4"}},
        HandCase{"sum_omission_never_is_every_draw",
                 GroupId::sum_omission,
                 {100, 345, 12, 129},
                 900,
                 {"1-4"}},
        HandCase{
            "sum_omission_fifty_and_more", GroupId::sum_omission, repeated(0, 60), 999, {"50+"}},
        HandCase{"sum_tail_omission", GroupId::sum_tail_omission, {123, 456}, 6, {"1-4"}},
        HandCase{"span_omission_nine_back",
                 GroupId::span_omission,
                 joined({19}, repeated(111, 9)),
                 909,
                 {"5-9"}},
        HandCase{"span_omission_ten_back",
                 GroupId::span_omission,
                 joined({19}, repeated(111, 10)),
                 909,
                 {"10-19"}},
        HandCase{"span_omission_twenty_back",
                 GroupId::span_omission,
                 joined({19}, repeated(111, 20)),
                 909,
                 {"20-49"}},
        // 热温冷比: the digit of each position by its 遗漏 there: <= 9 热, <= 18 温, else 冷.
        HandCase{
            "heat_all_hot", GroupId::heat_ratio, joined({123}, repeated(456, 19)), 456, {"3:0:0"}},
        HandCase{
            "heat_all_cold", GroupId::heat_ratio, joined({123}, repeated(456, 19)), 123, {"0:0:3"}},
        HandCase{"heat_one_hot_two_cold",
                 GroupId::heat_ratio,
                 joined({123}, repeated(456, 19)),
                 153,
                 {"1:0:2"}},
        HandCase{
            "heat_one_warm", GroupId::heat_ratio, joined({123}, repeated(456, 12)), 156, {"2:1:0"}},
        HandCase{"heat_nine_is_still_hot",
                 GroupId::heat_ratio,
                 joined({123}, repeated(456, 9)),
                 156,
                 {"3:0:0"}},
        // 近期: drawn in the last N draws, as it is (直选) or in any order (组选).
        HandCase{"recent_direct_the_last",
                 GroupId::recent_direct,
                 {123, 456, 789},
                 789,
                 {"1期", "3期", "5期", "10期", "30期", "100期"}},
        HandCase{"recent_direct_three_back",
                 GroupId::recent_direct,
                 {123, 456, 789},
                 123,
                 {"3期", "5期", "10期", "30期", "100期"}},
        HandCase{"recent_direct_not_rearranged", GroupId::recent_direct, {123, 456, 789}, 321, {}},
        HandCase{"recent_group_rearranged",
                 GroupId::recent_group,
                 {123, 456, 789},
                 987,
                 {"1期", "3期", "5期", "10期", "30期", "100期"}},
        HandCase{"recent_group_three_back",
                 GroupId::recent_group,
                 {123, 456, 789},
                 312,
                 {"3期", "5期", "10期", "30期", "100期"}},
        HandCase{"recent_group_hundred_back",
                 GroupId::recent_group,
                 joined({556}, repeated(0, 99)),
                 655,
                 {"100期"}},
        HandCase{"recent_group_beyond_a_hundred",
                 GroupId::recent_group,
                 joined({556}, repeated(0, 100)),
                 655,
                 {}}),
    testing::CaseName());

TEST(HistoryValues, NoDrawShowsNothing) {
  for (const panel::ConditionGroup& g : panel::condition_groups()) {
    if (!panel::is_history_group(g.id)) continue;
    const HistoryValues values = history_values(g.id, DrawFacts{});
    EXPECT_EQ(values.count, g.count()) << g.name;
    for (int i = 0; i < values.count; ++i)
      EXPECT_TRUE(values.shows[std::size_t(i)].none()) << g.name;
  }
  EXPECT_EQ(history_values(GroupId::digit_sum, draw_facts(std::vector<int>{123})).count, 0);
}

// The sets agree with the plain rules on every number, every button, over
// histories of every length up to 160 (50+ and 100期 included).
TEST(HistoryValues, AgreeWithThePlainRulesOverRandomHistories) {
  std::mt19937 g(20261301);
  for (int round = 0; round < 60; ++round) {
    std::vector<int> past;
    const int length = 1 + int(g() % 160);
    const int pool = round % 2 ? 1000 : 6;  // small pools repeat numbers
    for (int i = 0; i < length; ++i) past.push_back(int(g() % unsigned(pool)) * 167 % 1000);
    const DrawFacts facts = draw_facts(past);
    for (const panel::ConditionGroup& grp : panel::condition_groups()) {
      if (!panel::is_history_group(grp.id)) continue;
      const HistoryValues values = history_values(grp.id, facts);
      for (int v = 0; v < 1000; ++v) {
        Captions sets;
        for (int t = grp.first; t <= grp.last; ++t)
          if (values.shows[std::size_t(t - grp.first)].test(std::size_t(v)))
            sets.emplace_back(panel::caption_of_tag(t));
        Captions plain = history_captions(grp.id, number_text(v), past);
        // The one number's values, worked out alone, are the sets' too.
        std::uint32_t in_sets = 0;
        for (int i = 0; i < values.count; ++i)
          in_sets |= std::uint32_t(values.shows[std::size_t(i)].test(std::size_t(v))) << i;
        ASSERT_EQ(shown_values(grp.id, v, facts), in_sets) << grp.name << " " << number_text(v);
        std::sort(sets.begin(), sets.end());
        std::sort(plain.begin(), plain.end());
        ASSERT_EQ(sets, plain) << grp.name << " " << number_text(v) << " round " << round;
      }
    }
  }
}

// A draw at a time, the facts are those of the whole list.
TEST(DrawFacts, AddingDrawsEqualsReadingTheList) {
  std::mt19937 g(20261302);
  std::vector<int> past;
  DrawFacts step;
  for (int i = 0; i < 300; ++i) {
    past.push_back(int(g() % 1000));
    add_draw(step, past.back());
    const DrawFacts whole = draw_facts(past);
    ASSERT_EQ(step.draws, whole.draws);
    for (int back = 0; back < step.recent_count(); ++back) {
      ASSERT_EQ(step.recent(back), whole.recent(back));
      ASSERT_EQ(step.recent(back), past[past.size() - 1 - std::size_t(back)]);
    }
    for (int s = 0; s < kOmissionSources; ++s)
      for (int v = 0; v < (s == kOmissionSources - 1 ? 28 : 10); ++v)
        ASSERT_EQ(step.omission_of(OmissionSource(s), v), whole.omission_of(OmissionSource(s), v));
  }
  DrawFacts same = step;
  add_draw(same, 1000);  // no draw
  add_draw(same, -1);
  EXPECT_EQ(same.draws, step.draws);
}

panel::PanelState with_draws(std::vector<int> past) {
  panel::PanelState s;
  s.past = panel::PastDraws(std::move(past));
  s.anchor = {"3d", 2026100};
  return s;
}

int survivors(const panel::PanelState& s) { return live_count(s); }

TEST(HistoryRun, HandWorkedCounts) {
  panel::PanelState s = with_draws({456, 123});
  testing::check(s, "重号", "0");  // no digit of 1, 2, 3: 7 × 7 × 7
  EXPECT_EQ(survivors(s), 343);
  s = with_draws({123});
  testing::check(s, "重号定位", "3");
  EXPECT_EQ(survivors(s), 1);
  s = with_draws({123});
  testing::check(s, "近期直选", "1期");  // removes 123 alone
  EXPECT_EQ(survivors(s), 999);
  s = with_draws({123});
  testing::check(s, "近期组选", "1期");  // removes the six arrangements
  EXPECT_EQ(survivors(s), 994);
  s = with_draws({123});
  testing::check(s, "和值升降", "平");  // the 28 numbers of 和值 6
  EXPECT_EQ(survivors(s), 28);
}

TEST(HistoryRun, WithoutADrawACheckedConditionLetsNothingThrough) {
  for (const panel::ConditionGroup& g : panel::condition_groups()) {
    if (!panel::is_history_group(g.id)) continue;
    panel::PanelState s;
    s.checked.set(std::size_t(g.first));
    EXPECT_EQ(survivors(s), 0) << g.name;
    testing::check_range(s, g.first, g.last);  // a whole row too
    EXPECT_EQ(survivors(s), 0) << g.name;
    s = with_draws({123});
    testing::check_range(s, g.first, g.last);
    if (!history_removes(g.id)) {
      EXPECT_EQ(survivors(s), 1000) << g.name;  // a whole row that keeps: every number
    }
  }
}

// A panel without history conditions never reads its draws.
TEST(HistoryRun, DrawsChangeNothingWithoutHistoryConditions) {
  panel::PanelState s;
  testing::check(s, "和值", "10");
  const int without = survivors(s);
  s.past = panel::PastDraws({100, 200});
  s.anchor = {"pl3", 5};
  EXPECT_EQ(survivors(s), without);
}

}  // namespace
}  // namespace numsieve::engine
