// Speed of the selection run and of base-set parsing. Goal: a full run
// (method 定位, 启用金选 on, conditions in most groups) at most 2.5 µs: the
// AND of the groups' sets of numbers (RunPlan) and the texts of the
// survivors. BM_AndOfGroupSets is the floor it stands on: the same sets,
// made beforehand, only ANDed.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/digit_properties.h"
#include "engine/group_masks.h"
#include "engine/inputs.h"
#include "engine/run.h"
#include "panel/catalogue.h"
#include "panel_model/panel_model.h"

namespace {

using numsieve::panel::PanelState;

void check(PanelState& s, std::string_view group,
           std::initializer_list<std::string_view> captions) {
  for (auto c : captions)
    if (int tag = numsieve::panel::tag_of_caption(group, c); tag > 0)
      s.checked.set(std::size_t(tag));
}

// A realistic panel: broad choices in most groups, so that many numbers
// travel far down both chains before they fail.
PanelState busy_panel() {
  PanelState s;
  s.gold = true;
  check(s, "百位", {"0", "1", "2", "3", "4", "5", "6", "7"});
  check(s, "十位", {"1", "2", "3", "4", "5", "6", "7", "8", "9"});
  check(s, "个位", {"0", "2", "3", "4", "5", "6", "8", "9"});
  check(s, "和尾", {"0", "1", "2", "3", "4", "5", "6", "7", "8"});
  check(s, "跨度", {"2", "3", "4", "5", "6", "7", "8", "9"});
  for (int sum = 5; sum <= 24; ++sum) check(s, "和值", {numsieve::engine::value_text(sum)});
  check(s, "除三余比", {"2:1:0", "2:0:1", "1:1:1", "1:2:0", "1:0:2", "0:2:1", "0:1:2"});
  check(s, "大中小比", {"2:1:0", "2:0:1", "1:1:1", "1:2:0", "1:0:2", "0:2:1", "0:1:2"});
  check(s, "奇偶形态", {"奇奇偶", "奇偶奇", "奇偶偶", "偶偶奇", "偶奇偶", "偶奇奇"});
  check(s, "大小比", {"2:1", "1:2"});
  check(s, "质合比", {"3:0", "2:1", "1:2"});
  check(s, "废码", {"9"});
  check(s, "二码", {"13", "57"});  // exclude mode
  check(s, "连号", {"无连", "连号"});
  check(s, "组三对码", {"00"});
  check(s, "百十合", {"0", "1", "2", "3", "4", "5", "6", "7", "8"});
  check(s, "百个差", {"1", "2", "3", "4", "5", "6", "7", "8"});
  check(s, "十个位和", {"2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14"});
  check(s, "任意合", {"1", "3", "5", "7", "9"});
  check(s, "任意差", {"1", "2", "3", "4", "5"});
  s.single = "123 456 789";
  return s;
}

void BM_FullRun(benchmark::State& st) {
  const PanelState s = busy_panel();
  numsieve::panel::RandomSource random(1);
  std::size_t survivors = 0;
  for (auto _ : st) {
    auto r = numsieve::engine::run_selection(s, random).result_list;
    survivors = r.size();
    benchmark::DoNotOptimize(r.data());
  }
  st.counters["survivors"] = double(survivors);
}
BENCHMARK(BM_FullRun)->Unit(benchmark::kMicrosecond);

// The AND of the busy panel's sets of numbers, made once beforehand.
void BM_AndOfGroupSets(benchmark::State& st) {
  const numsieve::engine::GroupMasks masks = numsieve::engine::group_masks(busy_panel());
  std::size_t survivors = 0;
  for (auto _ : st) {
    std::bitset<1000> all = masks.inputs;
    for (auto g : masks.groups) all &= masks.passing(g);
    benchmark::DoNotOptimize(all);
    survivors = all.count();
  }
  st.counters["groups"] = double(masks.groups.size());
  st.counters["numbers"] = double(survivors);
}
BENCHMARK(BM_AndOfGroupSets)->Unit(benchmark::kMicrosecond);

// Nothing checked: every candidate is accepted, so the cost is dominated by
// building the 1,000 result texts.
void BM_RunNothingChecked(benchmark::State& st) {
  const PanelState s;
  numsieve::panel::RandomSource random(1);
  for (auto _ : st)
    benchmark::DoNotOptimize(numsieve::engine::run_selection(s, random).result_list.data());
}
BENCHMARK(BM_RunNothingChecked)->Unit(benchmark::kMicrosecond);

// The run as the window starts it: running over the model's state and
// writing the normalised boxes back into the model.
void BM_ModelRun(benchmark::State& st) {
  numsieve::panel::RandomSource random(1);
  numsieve::panel::PanelModel model(random, busy_panel());
  for (auto _ : st) {
    auto sel = numsieve::engine::run_selection(model.state(), random);
    model.set_digit_boxes(sel.boxes);
    benchmark::DoNotOptimize(sel.result_list.data());
  }
}
BENCHMARK(BM_ModelRun)->Unit(benchmark::kMicrosecond);

std::string megabyte_base_text() {
  std::string text;
  for (int i = 0; text.size() < (1u << 20); ++i) {
    text += numsieve::engine::number_text(i * 37 % 1000);
    text += i % 10 == 9 ? "\r\n" : (i % 3 ? " " : "，");
  }
  return text;
}

void BM_ParseBaseSet(benchmark::State& st) {
  const std::string text = megabyte_base_text();
  const bool intersect = st.range(0) != 0, straight = st.range(1) != 0;
  for (auto _ : st)
    benchmark::DoNotOptimize(numsieve::engine::parse_base_set(text, intersect, straight).data());
  st.SetBytesProcessed(std::int64_t(st.iterations()) * std::int64_t(text.size()));
}
BENCHMARK(BM_ParseBaseSet)
    ->ArgNames({"intersect", "straight"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
