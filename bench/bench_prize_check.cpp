// Speed of 对奖. Goals on this machine: a list of 1,000 numbers checked
// against 10,000 draws under 5 ms; with the table text of all 10,000 rows
// under 20 ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <string>

#include "history/prize_check.h"
#include "history/prize_check_text.h"

namespace {

namespace history = numsieve::history;

std::vector<history::Draw> draws(int n) {
  std::mt19937 g(7);
  std::vector<history::Draw> out;
  for (int i = 0; i < n; ++i) out.push_back({2000001 + i, "2026-01-01", int(g() % 1000)});
  return out;
}

// Every number once, in a shuffled order, as a report or a 大底 lists them.
std::string list_text() {
  std::vector<int> v(1000);
  for (int i = 0; i < 1000; ++i) v[std::size_t(i)] = i;
  std::shuffle(v.begin(), v.end(), std::mt19937(3));
  std::string s;
  for (int n : v) s += std::to_string(1000 + n).substr(1) + " ";
  return s;
}

void BM_CheckThousandNumbersOverTenThousandDraws(benchmark::State& state) {
  const auto d = draws(10000);
  const std::string text = list_text();
  for (auto _ : state) {
    const history::CheckList list = history::read_check_list(text);
    const history::PrizeCheck check = history::check_numbers(list, d);
    benchmark::DoNotOptimize(check.totals.direct_hits);
  }
}
BENCHMARK(BM_CheckThousandNumbersOverTenThousandDraws)->Unit(benchmark::kMillisecond);

void BM_CheckAndTableText(benchmark::State& state) {
  const auto d = draws(10000);
  const std::string text = list_text();
  for (auto _ : state) {
    const history::PrizeCheck check = history::check_numbers(history::read_check_list(text), d);
    const std::string table =
        history::prize_check_text(check, history::Lottery::fc3d, history::DrawChoice{0, 10000});
    benchmark::DoNotOptimize(table.data());
  }
}
BENCHMARK(BM_CheckAndTableText)->Unit(benchmark::kMillisecond);

}  // namespace
