// Speed of the 投注记录. Goal on this machine: the draw that settles 1,000
// bets of 1,000 numbers each stored (its import, the settlement in the
// same transaction) under 50 ms; the settlement's arithmetic alone far
// under that.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "history/bought.h"
#include "history/history_store.h"
#include "history/ledger.h"

namespace {

namespace fs = std::filesystem;
namespace history = numsieve::history;

// The stored bets and the benchmark's one draw share this issue, so a single merge can settle all
// of them.
constexpr long long kIssue = 2026155;

history::Bet bet_of_every_number(int k) {
  std::vector<int> all(1000);
  // 7 has no common factor with 1000, so each number 0 to 999 appears exactly once; k only shifts
  // the start (k = 3 gives 3, 10, 17, ...). Every bet therefore contains the drawn 409.
  for (int i = 0; i < 1000; ++i) all[std::size_t(i)] = (i * 7 + k) % 1000;
  return *history::make_bet(history::Lottery::fc3d, kIssue,
                            history::bought_list(all, history::Play::direct, 1 + k % 5), 1000,
                            "bench", "2026-06-14 20:30");
}

// A store holding 1,000 open bets of 1,000 numbers for kIssue, made once.
const fs::path& prepared_store() {
  // The static local runs the lambda on the first call only; its store is destroyed on return,
  // before anyone copies the file.
  static const fs::path path = [] {
    const fs::path p =
        fs::temp_directory_path() / ("numsieve-bench-ledger-" + std::to_string(::getpid()));
    fs::create_directories(p);
    const fs::path db = p / "bets.db";
    auto store = history::HistoryStore::open(db);
    for (int k = 0; k < 1000; ++k) (void)(*store)->add_bet(bet_of_every_number(k));
    return db;
  }();
  return path;
}

void BM_SettleThousandBetsOfThousandNumbers(benchmark::State& state) {
  const fs::path& base = prepared_store();
  const fs::path copy = base.parent_path() / "copy.db";
  const std::vector<history::Draw> draw = {{kIssue, "2026-06-14", 409}};
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove(copy);
    // SQLite pairs a database with its -wal and -shm files by name, so leftovers from the previous
    // iteration must not meet the fresh copy.
    fs::remove(fs::path(copy.string() + "-wal"));
    fs::remove(fs::path(copy.string() + "-shm"));
    fs::copy_file(base, copy);
    auto store = history::HistoryStore::open(copy);
    state.ResumeTiming();
    auto merged = (*store)->merge(history::Lottery::fc3d, draw);
    // A merge that fails or settles fewer bets would give a meaningless time, so it is reported as
    // an error.
    if (!merged || merged->settled != 1000) state.SkipWithError("not every bet was settled");
    benchmark::DoNotOptimize(merged);
    state.PauseTiming();
    // Closes the store outside the timed span and before the next iteration deletes its files.
    store->reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_SettleThousandBetsOfThousandNumbers)->Unit(benchmark::kMillisecond);

void BM_SettlementArithmetic(benchmark::State& state) {
  std::vector<history::Bet> bets;
  for (int k = 0; k < 1000; ++k) bets.push_back(bet_of_every_number(k));
  for (auto _ : state) {
    // Summing the prizes and passing on the total keeps the compiler from dropping the settlement
    // calls.
    long long prize = 0;
    for (const history::Bet& b : bets) prize += history::settled_bet(b, 409).prize;
    benchmark::DoNotOptimize(prize);
  }
}
BENCHMARK(BM_SettlementArithmetic)->Unit(benchmark::kMillisecond);

}  // namespace
