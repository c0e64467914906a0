// The examples in the panel's explanations (panel/explanations.h) are the
// filter's own verdicts: each example number, run alone through the group
// with only the example's value checked, survives; and each explanation
// holds its example.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/run.h"
#include "panel/catalogue.h"
#include "panel/explanations.h"

namespace numsieve::engine {
namespace {

using panel::GroupId;

struct Example {
  GroupId group;
  const char* number;
  const char* value;  // the caption the number shows
  const char* other;  // a caption of the same group it does not show
};

int tag_of(GroupId g, std::string_view caption) {
  const panel::ConditionGroup& group = panel::group(g);
  for (int t = group.first; t <= group.last; ++t)
    if (panel::caption_of_tag(t) == caption) return t;
  return 0;
}

// The number alone (as 大底), the one value checked: does it survive?
bool survives(GroupId g, std::string_view number, std::string_view caption) {
  panel::PanelState s;
  s.method = panel::Method::base_set;
  s.base = std::string(number) + " ";
  s.gold = true;
  // 包含 on its own row only: it keeps what is checked (an empty 包含 row
  // elsewhere would keep nothing).
  if (const auto box = panel::group(g).include_box) s.include[panel::index_of(*box)] = true;
  s.checked.set(std::size_t(tag_of(g, caption)));
  panel::RandomSource random(1);
  return run_selection(s, random).result_list.size() == 1;
}

TEST(ExplanationExamples, TheFilterAgreesWithEveryExample) {
  const std::vector<Example> examples = {
      {GroupId::sum_tail, "589", "2", "3"},
      {GroupId::span, "159", "8", "7"},
      {GroupId::digit_sum, "159", "15", "14"},
      {GroupId::mod3_pattern, "158", "122", "121"},
      {GroupId::size_pattern, "158", "小中大", "小小大"},
      {GroupId::parity_pattern, "158", "奇奇偶", "奇偶偶"},
      {GroupId::big_small_pattern, "158", "小大大", "大大大"},
      {GroupId::prime_pattern, "158", "质质合", "质合合"},
      {GroupId::size_ratio, "158", "1:1:1", "1:2:0"},
      {GroupId::mod3_ratio, "158", "0:1:2", "1:1:1"},
      {GroupId::parity_ratio, "158", "2:1", "1:2"},
      {GroupId::big_small_ratio, "158", "2:1", "1:2"},
      {GroupId::prime_ratio, "158", "2:1", "1:2"},
      {GroupId::consecutive, "125", "连号", "三连"},
      {GroupId::consecutive, "123", "三连", "连号"},
      {GroupId::consecutive, "089", "三连", "无连"},
      {GroupId::trio_pair, "112", "11", "22"},
      {GroupId::trio_single, "112", "2", "1"},
      {GroupId::rank_six, "315", "中低高", "高中低"},
      {GroupId::rank_trio, "112", "低低高", "高高低"},
      {GroupId::trio_feature, "112", "单号大", "复号大"},
      {GroupId::trio_feature, "122", "复号大", "单号大"},
      {GroupId::consecutive_position, "145", "十个", "百十"},
      {GroupId::consecutive_parity, "125", "奇偶", "偶奇"},
      {GroupId::consecutive_order, "125", "低高", "高低"},
      {GroupId::spread, "159", "4", "8"},
      {GroupId::sum_tail_bs, "589", "3", "4"},
      {GroupId::sum_tail_sg, "589", "7", "6"},
      {GroupId::sum_tail_bg, "589", "4", "3"},
      {GroupId::diff_bs, "589", "3", "2"},
      {GroupId::diff_sg, "589", "1", "2"},
      {GroupId::diff_bg, "589", "4", "5"},
      {GroupId::sum_bs, "589", "13", "12"},
      {GroupId::sum_sg, "589", "17", "16"},
      {GroupId::sum_bg, "589", "14", "15"},
  };
  for (const Example& e : examples) {
    const std::string_view name = panel::group(e.group).name;
    EXPECT_TRUE(survives(e.group, e.number, e.value)) << name << " " << e.number << " " << e.value;
    EXPECT_FALSE(survives(e.group, e.number, e.other)) << name << " " << e.number << " " << e.other;
    const std::string_view text = panel::group_explanation(e.group);
    EXPECT_NE(text.find(e.number), std::string_view::npos) << name << ": the example is not told";
    EXPECT_NE(text.find(e.value), std::string_view::npos) << name << ": the value is not told";
  }
}

// Every group and every switch is explained, each in its own words.
TEST(ExplanationExamples, EveryGroupAndSwitchHasItsText) {
  std::vector<std::string_view> seen;
  for (const panel::ConditionGroup& g : panel::condition_groups()) {
    const std::string_view text = panel::group_explanation(g.id);
    EXPECT_GE(text.size(), 20u) << g.name;
    for (std::string_view other : seen) EXPECT_NE(text, other) << g.name;
    seen.push_back(text);
    // A 金选 row says so, and only those.
    EXPECT_EQ(text.starts_with("金选指标"), g.place == panel::Place::gold_panel) << g.name;
  }
  for (panel::PanelSwitch s : panel::kPanelSwitches) {
    EXPECT_FALSE(panel::switch_caption(s).empty());
    EXPECT_GE(panel::switch_explanation(s).size(), 20u) << panel::switch_caption(s);
  }
}

}  // namespace
}  // namespace numsieve::engine
