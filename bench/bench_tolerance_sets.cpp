// Speed of 容错组 and 多方案合并. Goals: a run with a condition in every
// group dealt into eight sets under 50 µs; a merge of ten schemes (each
// run, then merged and its report written) under 1 ms.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/run.h"
#include "panel/catalogue.h"
#include "scheme/merge.h"

namespace {

using numsieve::panel::PanelState;

// Every group restricts (every other button checked, one button of 组三特征,
// 启用金选 on), the 41 groups dealt into eight sets in turn, each allowing
// up to two misses and the last asking for at least one.
PanelState eight_sets() {
  PanelState s;
  for (const auto& g : numsieve::panel::condition_groups())
    for (int t = g.first; t <= g.last; t += 2) s.checked.set(std::size_t(t));
  const auto& feature = numsieve::panel::group(numsieve::panel::GroupId::trio_feature);
  for (int t = feature.first + 1; t <= feature.last; ++t) s.checked.reset(std::size_t(t));
  s.gold = true;
  s.tolerance_sets.resize(numsieve::panel::kMaxToleranceSets);
  for (std::size_t i = 0; i < numsieve::panel::kGroupCount; ++i)
    s.tolerance_sets[i % s.tolerance_sets.size()].groups |= std::uint64_t{1} << i;
  for (std::size_t i = 0; i < s.tolerance_sets.size(); ++i) {
    s.tolerance_sets[i].name = "组" + std::to_string(i + 1);
    s.tolerance_sets[i].max = 2;
  }
  s.tolerance_sets.back().min = 1;
  return s;
}

void BM_EightSetsRun(benchmark::State& st) {
  const PanelState s = eight_sets();
  numsieve::panel::RandomSource random(1);
  std::size_t survivors = 0;
  for (auto _ : st) {
    auto sel = numsieve::engine::run_selection(s, random);
    survivors = sel.result_list.size();
    benchmark::DoNotOptimize(sel.failed.data());
  }
  st.counters["survivors"] = double(survivors);
}
BENCHMARK(BM_EightSetsRun)->Unit(benchmark::kMicrosecond);

void BM_EightSetsLiveCount(benchmark::State& st) {
  const PanelState s = eight_sets();
  for (auto _ : st) benchmark::DoNotOptimize(numsieve::engine::live_count(s));
}
BENCHMARK(BM_EightSetsLiveCount)->Unit(benchmark::kMicrosecond);

// Ten schemes of two or three conditions each, every one keeping a few
// hundred numbers, merged at "at least 6 of 10".
std::vector<numsieve::scheme::MergeSource> ten_schemes() {
  std::vector<numsieve::scheme::MergeSource> sources;
  for (int i = 0; i < 10; ++i) {
    PanelState s;
    const auto& sum = numsieve::panel::group(numsieve::panel::GroupId::digit_sum);
    for (int t = sum.first + 6 + i % 3; t <= sum.first + 20 + i % 4; ++t)
      s.checked.set(std::size_t(t));
    const auto& units = numsieve::panel::group(numsieve::panel::GroupId::units);
    for (int t = units.first; t <= units.last; ++t)
      if ((t + i) % 5 != 0) s.checked.set(std::size_t(t));
    numsieve::scheme::MergeSource m;
    m.name = "方案" + std::to_string(i + 1) + ".json";
    m.state = s;
    sources.push_back(std::move(m));
  }
  return sources;
}

void BM_MergeTenSchemes(benchmark::State& st) {
  std::vector<numsieve::scheme::MergeSource> sources = ten_schemes();
  std::size_t kept = 0;
  for (auto _ : st) {
    numsieve::scheme::run_sources(sources, 7, std::nullopt);
    const auto merge = numsieve::scheme::merge_sources(sources, {6, 10});
    const std::string report = numsieve::scheme::merge_report(sources, merge);
    kept = merge.numbers.size();
    benchmark::DoNotOptimize(report.data());
  }
  st.counters["kept"] = double(kept);
  st.counters["first_scheme"] = double(sources[0].numbers.size());
}
BENCHMARK(BM_MergeTenSchemes)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// The two halves of the merge apart: the ten runs, and the count and report.
void BM_TenSchemeRuns(benchmark::State& st) {
  std::vector<numsieve::scheme::MergeSource> sources = ten_schemes();
  for (auto _ : st) {
    numsieve::scheme::run_sources(sources, 7, std::nullopt);
    benchmark::DoNotOptimize(sources[0].numbers.data());
  }
}
BENCHMARK(BM_TenSchemeRuns)->Unit(benchmark::kMicrosecond);

void BM_MergeAndReport(benchmark::State& st) {
  std::vector<numsieve::scheme::MergeSource> sources = ten_schemes();
  numsieve::scheme::run_sources(sources, 7, std::nullopt);
  for (auto _ : st) {
    const auto merge = numsieve::scheme::merge_sources(sources, {6, 10});
    benchmark::DoNotOptimize(numsieve::scheme::merge_report(sources, merge).data());
  }
}
BENCHMARK(BM_MergeAndReport)->Unit(benchmark::kMicrosecond);

}  // namespace
