// Suggestions over the twelve hand-made draws: what each rule says after
// them, its record worked out draw by draw, and what it does to a panel.
#include <gtest/gtest.h>

#include "history/suggestions.h"
#include "panel/catalogue.h"

namespace numsieve::history {
namespace {

// sums 6 15 4 24 0 15 6 16 6 15 6 24, 和尾 6 5 4 4 0 5 6 6 6 5 6 4
std::vector<Draw> twelve_draws() {
  const int numbers[] = {123, 456, 112, 789, 0, 258, 330, 907, 141, 555, 24, 699};
  std::vector<Draw> d;
  for (int i = 0; i < 12; ++i) d.push_back({2026001 + i, "", numbers[i]});
  return d;
}

const Suggestion& of(const std::vector<Suggestion>& list, SuggestionRule rule) {
  for (const Suggestion& s : list)
    if (s.rule == rule) return s;
  return list.front();
}

TEST(Suggestions, WhatEachRuleSaysAfterTheTwelveDraws) {
  const auto list = suggestions(twelve_draws(), 10);
  ASSERT_EQ(list.size(), std::size(kSuggestionRules));
  // The last draw 699: 和值 24, 和尾 4, 跨度 3.
  EXPECT_EQ(of(list, SuggestionRule::kill_digit_by_sum_tail).values, "4");
  EXPECT_EQ(of(list, SuggestionRule::kill_digit_by_span).values, "3");
  EXPECT_EQ(of(list, SuggestionRule::kill_sum).values, "24");
  EXPECT_EQ(of(list, SuggestionRule::kill_span).values, "3");
  EXPECT_EQ(of(list, SuggestionRule::kill_sum_tail).values, "4");
  // The last ten draws (112 .. 699) hold 0 six times, 5 and 9 four times
  // each: the tie goes to 9, drawn last.
  EXPECT_EQ(of(list, SuggestionRule::hot_bankers).values, "0 9");
  EXPECT_EQ(of(list, SuggestionRule::hot_bankers).name, "胆码（近10期最热）");
  // The last three (555 024 699): 5 three times, 9 twice.
  EXPECT_EQ(of(suggestions(twelve_draws(), 3), SuggestionRule::hot_bankers).values, "5 9");
}

TEST(Suggestions, TheRecordJudgesEachDrawByTheDrawsBeforeIt) {
  const auto list = suggestions(twelve_draws(), 10);
  // 废码 the 和尾 before: only 456 (after 123: 6) and 699 (after 024: 6)
  // hold it; eleven draws judged, each keeping 729 of the 1,000 numbers.
  const Suggestion& dead = of(list, SuggestionRule::kill_digit_by_sum_tail);
  EXPECT_EQ(dead.judged, 11);
  EXPECT_EQ(dead.kept, 9);
  EXPECT_DOUBLE_EQ(dead.random_rate, 0.729);
  // No two draws in a row share their 和值; the killed sums 6 15 4 24 0 15 6
  // 16 6 15 6 have 28 73 15 10 1 73 28 69 28 73 28 numbers.
  const Suggestion& sum = of(list, SuggestionRule::kill_sum);
  EXPECT_EQ(sum.kept, 11);
  EXPECT_DOUBLE_EQ(sum.hit_rate, 1.0);
  EXPECT_NEAR(sum.random_rate, 1 - 426.0 / 11000, 1e-12);
  // Over the last 5 only.
  EXPECT_EQ(suggestions(twelve_draws(), 10, 5).front().judged, 5);
}

TEST(Suggestions, NothingToSayWithoutADraw) {
  for (const Suggestion& s : suggestions({}, 10)) {
    EXPECT_TRUE(s.tags.empty()) << s.name;
    EXPECT_EQ(s.judged, 0);
  }
}

int tag(std::string_view group, std::string_view caption) {
  return panel::tag_of_caption(group, caption);
}

TEST(SuggestionEdit, KillingAValueKeepsTheRestOfWhatTheGroupAllowed) {
  panel::PanelState s;
  const std::vector<int> sum24 = {tag("和值", "24")};
  // Nothing checked: every other sum.
  SuggestionEdit e = suggestion_edit(s, SuggestionRule::kill_sum, sum24);
  EXPECT_EQ(e.check.size(), 27u);
  EXPECT_TRUE(e.uncheck.empty());
  EXPECT_EQ(std::count(e.check.begin(), e.check.end(), sum24[0]), 0);
  // 10 and 24 checked: 24 goes.
  s.checked.set(std::size_t(tag("和值", "10")));
  s.checked.set(std::size_t(sum24[0]));
  e = suggestion_edit(s, SuggestionRule::kill_sum, sum24);
  EXPECT_TRUE(e.check.empty());
  EXPECT_EQ(e.uncheck, sum24);
  EXPECT_FALSE(with_edit(s, e).is_checked(sum24[0]));
  // 24 alone checked: taking it out would let every sum through: nothing.
  s.checked.reset(std::size_t(tag("和值", "10")));
  EXPECT_TRUE(suggestion_edit(s, SuggestionRule::kill_sum, sum24).empty());
}

TEST(SuggestionEdit, DigitsAreCheckedOnce) {
  panel::PanelState s;
  const std::vector<int> dead = {tag("废码", "4")};
  EXPECT_EQ(suggestion_edit(s, SuggestionRule::kill_digit_by_sum_tail, dead).check, dead);
  s.checked.set(std::size_t(dead[0]));
  EXPECT_TRUE(suggestion_edit(s, SuggestionRule::kill_digit_by_sum_tail, dead).empty());
  const std::vector<int> bankers = {tag("胆码", "0"), tag("胆码", "5")};
  EXPECT_EQ(suggestion_edit(s, SuggestionRule::hot_bankers, bankers).check, bankers);
}

TEST(Suggestions, TheTable) {
  const auto list = suggestions(twelve_draws(), 10);
  const std::string text = suggestions_text(list, Lottery::fc3d, 2026012);
  EXPECT_TRUE(
      text.starts_with("建议：福彩3D，依据第2026012期及以前的开奖\n"
                       "这是对过去开奖的记录，不是对未来的预测。\n\n"
                       "规则\t建议\t记录\t命中率\t随机\n"
                       "杀码（上期和尾）\t废码 4\t9/11\t81.8%\t72.9%\n"))
      << text;
  EXPECT_NE(text.find("\n杀和值（上期和值）\t和值 去掉 24\t11/11\t100.0%\t96.1%\n"),
            std::string::npos)
      << text;
}

}  // namespace
}  // namespace numsieve::history
