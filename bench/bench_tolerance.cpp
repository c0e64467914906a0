// Speed of what the window computes on every panel action and of a run with
// 容错. Goals: the live count from a user action to the new number, and a
// 容错 run with a condition in every group and k = 3, each under 50 µs; a
// click with 10 MB in the 大底 box (the text is parsed once, not on every
// click) under 2 ms; the live count after a click with three history
// conditions over 10,000 past draws under 50 µs.
#include <benchmark/benchmark.h>

#include "engine/run.h"
#include "engine/screening.h"
#include "panel/catalogue.h"
#include "panel_model/panel_model.h"
#include "results/live_count.h"

#include <initializer_list>
#include <utility>
#include <vector>

namespace {

using numsieve::panel::PanelState;

// Every group restricts: every other button of each group checked (one
// button of 组三特征, which tests only then), 启用金选 on.
PanelState every_group_checked(int tolerance) {
  PanelState s;
  for (const auto& g : numsieve::panel::condition_groups())
    for (int t = g.first; t <= g.last; t += 2) s.checked.set(std::size_t(t));
  const auto& feature = numsieve::panel::group(numsieve::panel::GroupId::trio_feature);
  for (int t = feature.first + 1; t <= feature.last; ++t) s.checked.reset(std::size_t(t));
  s.gold = true;
  s.tolerance = tolerance;
  return s;
}

// A click on a condition button, then the count the label shows: the
// snapshot and the run without the trim, as the window's observer does it.
void BM_LiveCountAfterClick(benchmark::State& st) {
  numsieve::panel::RandomSource random(1);
  numsieve::panel::PanelModel model(random, every_group_checked(0));
  int count = 0;
  for (auto _ : st) {
    model.press_condition(15);  // 十位 5, on and off in turn
    const PanelState snapshot = model.snapshot();
    count = numsieve::engine::live_count(snapshot);
    benchmark::DoNotOptimize(count);
  }
  st.counters["count"] = count;
}
BENCHMARK(BM_LiveCountAfterClick)->Unit(benchmark::kMicrosecond);

// The same with 10 MB in the 大底 box and the method 大底: the click reads
// the numbers parsed when the text last changed.
void BM_LiveCountAfterClickWith10MBBase(benchmark::State& st) {
  numsieve::panel::RandomSource random(1);
  PanelState s = every_group_checked(0);
  s.method = numsieve::panel::Method::base_set;
  std::string text;
  for (int v = 0; text.size() < 10u * 1024u * 1024u; v = (v + 7) % 1000) {
    text += char('0' + v / 100);
    text += char('0' + v / 10 % 10);
    text += char('0' + v % 10);
    text += ' ';
  }
  s.base = std::move(text);
  numsieve::panel::PanelModel model(random, s);
  int count = 0;
  for (auto _ : st) {
    model.press_condition(15);
    count = numsieve::engine::live_count(model.snapshot());
    benchmark::DoNotOptimize(count);
  }
  st.counters["count"] = count;
}
BENCHMARK(BM_LiveCountAfterClickWith10MBBase)->Unit(benchmark::kMicrosecond);

// A click with three history conditions checked and 10,000 draws behind:
// what they read of the draws is made once per list of draws.
void BM_LiveCountAfterClickWithHistory(benchmark::State& st) {
  numsieve::panel::RandomSource random(1);
  PanelState s = every_group_checked(0);
  for (int t = numsieve::panel::kFirstHistoryTag; t <= numsieve::panel::kMaxTag; ++t)
    s.checked.reset(std::size_t(t));
  for (const auto& [group, caption] : std::initializer_list<std::pair<const char*, const char*>>{
           {"重号", "0"}, {"重号", "1"}, {"和值遗漏", "5-9"}, {"近期组选", "10期"}})
    s.checked.set(std::size_t(numsieve::panel::tag_of_caption(group, caption)));
  std::vector<int> past;
  for (unsigned x = 7; past.size() < 10000;) {
    x = x * 1103515245u + 12345u;
    past.push_back(int(x >> 8) % 1000);
  }
  s.past = numsieve::panel::PastDraws(std::move(past));
  s.anchor = {"3d", 2026100};
  numsieve::panel::PanelModel model(random, s);
  int count = 0;
  for (auto _ : st) {
    model.press_condition(15);
    count = numsieve::engine::live_count(model.snapshot());
    benchmark::DoNotOptimize(count);
  }
  st.counters["count"] = count;
}
BENCHMARK(BM_LiveCountAfterClickWithHistory)->Unit(benchmark::kMicrosecond);

// The same with the label's text.
void BM_LiveCountText(benchmark::State& st) {
  const PanelState s = every_group_checked(0);
  for (auto _ : st) benchmark::DoNotOptimize(numsieve::results::live_count_text(s).data());
}
BENCHMARK(BM_LiveCountText)->Unit(benchmark::kMicrosecond);

void BM_ToleranceRun(benchmark::State& st) {
  const PanelState s = every_group_checked(int(st.range(0)));
  numsieve::panel::RandomSource random(1);
  std::size_t survivors = 0;
  for (auto _ : st) {
    auto sel = numsieve::engine::run_selection(s, random);
    survivors = sel.result_list.size();
    benchmark::DoNotOptimize(sel.failed.data());
  }
  st.counters["survivors"] = double(survivors);
}
BENCHMARK(BM_ToleranceRun)->ArgName("k")->Arg(0)->Arg(1)->Arg(3)->Unit(benchmark::kMicrosecond);

// 单条件淘汰 over the same panel.
void BM_Screening(benchmark::State& st) {
  const PanelState s = every_group_checked(0);
  for (auto _ : st) benchmark::DoNotOptimize(numsieve::engine::screen_conditions(s).groups.data());
}
BENCHMARK(BM_Screening)->Unit(benchmark::kMicrosecond);

}  // namespace
