// Speed of the draw history. Goals on this machine: reading and storing
// 10,000 draws under 100 ms; a backtest of a panel with most groups checked
// over 10,000 draws under 10 ms; the as-of backtest of the same panel with
// three history conditions (a run for every draw, each reading the draws
// before it) over 10,000 draws under 100 ms.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <string>

#include "engine/digit_properties.h"
#include "history/as_of.h"
#include "history/backtest.h"
#include "history/draw_text.h"
#include "history/history_store.h"
#include "panel/catalogue.h"

namespace {

using numsieve::panel::PanelState;
namespace history = numsieve::history;

// Shared by the generator, the import check and the read-back count, so all the cases work on the
// same 10,000 draws.
constexpr int kDraws = 10000;

// 10,000 lines in the forms players keep: issue, date, digits.
std::string draw_lines() {
  // The fixed seed gives the same text on every call and every run, so timings can be compared and
  // each case sees the same draws.
  std::mt19937 g(14);
  std::string text = "期号,日期,开奖号码\n";
  for (int i = 0; i < kDraws; ++i) {
    const int v = int(g() % 1000);
    // The text is indexed at 0, 1 and 2 below, so it must hold three characters even when v is
    // under 100.
    const std::string n = numsieve::engine::number_text(v);
    // The issue number makes each draw distinct; the dates repeat. The day stays within 10 to 27,
    // two digits and valid in January: i = 0 gives issue 2000001 on 2026-01-10, and i = 18 gives
    // issue 2000019 on that same date.
    text += std::to_string(2000001 + i) + ",2026-01-" + std::to_string(10 + i % 18) + "," + n[0] +
            " " + n[1] + " " + n[2] + "\n";
  }
  return text;
}

std::vector<history::Draw> draws() { return history::parse_draw_text(draw_lines()).draws; }

// The process id and the tag keep runs and cases apart. A file left under the same name is removed
// first, and a missing one is no error.
std::filesystem::path fresh_db(const char* tag) {
  const auto p = std::filesystem::temp_directory_path() /
                 ("numsieve-bench-" + std::to_string(::getpid()) + "-" + tag + ".db");
  std::filesystem::remove(p);
  return p;
}

// A caption whose tag comes back as zero or less is skipped without a message, so a caption
// renamed in the catalogue makes the panel lighter instead of failing the benchmark.
void check(PanelState& s, std::string_view group,
           std::initializer_list<std::string_view> captions) {
  for (auto c : captions)
    if (int tag = numsieve::panel::tag_of_caption(group, c); tag > 0)
      s.checked.set(std::size_t(tag));
}

// Broad choices in most groups of both chains.
PanelState busy_panel() {
  PanelState s;
  s.gold = true;
  check(s, "百位", {"0", "1", "2", "3", "4", "5", "6", "7"});
  check(s, "十位", {"1", "2", "3", "4", "5", "6", "7", "8", "9"});
  check(s, "个位", {"0", "2", "3", "4", "5", "6", "8", "9"});
  check(s, "和尾", {"0", "1", "2", "3", "4", "5", "6", "7", "8"});
  check(s, "跨度", {"2", "3", "4", "5", "6", "7", "8", "9"});
  // Twenty sums, 5 to 24 inclusive, each looked up by its own caption.
  for (int sum = 5; sum <= 24; ++sum) check(s, "和值", {numsieve::engine::value_text(sum)});
  check(s, "除三余比", {"2:1:0", "2:0:1", "1:1:1", "1:2:0", "1:0:2", "0:2:1", "0:1:2"});
  check(s, "大中小比", {"2:1:0", "2:0:1", "1:1:1", "1:2:0", "1:0:2", "0:2:1", "0:1:2"});
  check(s, "奇偶形态", {"奇奇偶", "奇偶奇", "奇偶偶", "偶偶奇", "偶奇偶", "偶奇奇"});
  check(s, "大小形态", {"小小大", "小大小", "小大大", "大小小", "大小大", "大大小"});
  check(s, "质合形态", {"质质合", "质合质", "质合合", "合质质", "合质合", "合合质"});
  check(s, "奇偶比", {"2:1", "1:2"});
  check(s, "大小比", {"2:1", "1:2"});
  check(s, "质合比", {"3:0", "2:1", "1:2"});
  check(s, "废码", {"9"});
  check(s, "连号", {"无连", "连号"});
  check(s, "散度", {"1", "2", "3", "4", "5", "6"});
  check(s, "百十合", {"0", "1", "2", "3", "4", "5", "6", "7", "8"});
  check(s, "十个合", {"0", "1", "2", "3", "4", "5", "6", "7", "9"});
  check(s, "百个差", {"0", "1", "2", "3", "4", "5", "6", "7"});
  check(s, "任意合", {"1", "3", "5", "7"});
  check(s, "任意差", {"1", "2", "3"});
  return s;
}

// Parsing the text and merging every draw into a new database.
void BM_ImportDraws(benchmark::State& state) {
  const std::string text = draw_lines();
  const auto path = fresh_db("import");
  for (auto _ : state) {
    // Deleting the previous round's database stays out of the timing. That round's store was
    // destroyed at the end of the loop body, before the file goes.
    state.PauseTiming();
    std::filesystem::remove(path);
    state.ResumeTiming();
    const auto parsed = history::parse_draw_text(text);
    auto store = history::HistoryStore::open(path);
    auto merged = (*store)->merge(history::Lottery::fc3d, parsed.draws);
    // Every generated line must arrive as a new draw; a rejected line or two draws merged into one
    // changes the count and marks the run as failed.
    if (!merged || merged->added != kDraws) state.SkipWithError("import lost draws");
  }
  std::filesystem::remove(path);
}
BENCHMARK(BM_ImportDraws)->Unit(benchmark::kMillisecond);

// Re-importing the same 10,000 draws into a full store (all unchanged).
void BM_ReimportDraws(benchmark::State& state) {
  const auto d = draws();
  const auto path = fresh_db("reimport");
  auto store = history::HistoryStore::open(path);
  (void)(*store)->merge(history::Lottery::fc3d, d);
  // The merge above has already filled the store, so even the first timed round meets only known
  // draws.
  for (auto _ : state) benchmark::DoNotOptimize((*store)->merge(history::Lottery::fc3d, d).ok());
  // The store object is still alive here; POSIX lets a file be removed while it is open.
  std::filesystem::remove(path);
}
BENCHMARK(BM_ReimportDraws)->Unit(benchmark::kMillisecond);

// Works on draws parsed beforehand and held in memory, so neither parsing nor the database is in
// the time. Passing the hit total to DoNotOptimize keeps the compiler from dropping the work.
void BM_Backtest(benchmark::State& state) {
  const auto d = draws();
  const PanelState s = busy_panel();
  numsieve::panel::RandomSource random(1);
  for (auto _ : state) benchmark::DoNotOptimize(history::run_backtest(s, d, random).totals.hits);
}
BENCHMARK(BM_Backtest)->Unit(benchmark::kMillisecond);

// The busy panel with three history conditions: 重号 0 or 1, 和值遗漏 1 to
// 19, not drawn in any order in the last 10 draws.
PanelState busy_panel_with_history() {
  PanelState s = busy_panel();
  check(s, "重号", {"0", "1"});
  check(s, "和值遗漏", {"1-4", "5-9", "10-19"});
  check(s, "近期组选", {"10期"});
  return s;
}

void BM_AsOfBacktest(benchmark::State& state) {
  const auto d = draws();
  const PanelState s = busy_panel_with_history();
  numsieve::panel::RandomSource random(1);
  int hits = 0;
  for (auto _ : state) {
    hits = history::run_as_of_backtest(s, d, kDraws, random).totals.hits;
    benchmark::DoNotOptimize(hits);
  }
  state.counters["hits"] = hits;
}
BENCHMARK(BM_AsOfBacktest)->Unit(benchmark::kMillisecond);

// Reading the last 10,000 draws back from the store, as the page and the
// command do before a backtest.
void BM_ReadDraws(benchmark::State& state) {
  const auto path = fresh_db("read");
  auto store = history::HistoryStore::open(path);
  (void)(*store)->merge(history::Lottery::fc3d, draws());
  // Asks for as many draws as were merged, so each round reads the whole set.
  for (auto _ : state)
    benchmark::DoNotOptimize((*store)->last(history::Lottery::fc3d, kDraws)->size());
  std::filesystem::remove(path);
}
BENCHMARK(BM_ReadDraws)->Unit(benchmark::kMillisecond);

}  // namespace
