// The page " 投注记录 ". Goal on this machine: the page with 10,000 bets
// (half of them settled) opens in under 100 ms: made, its bets read from
// the store, the totals and the chart made, and its first frame painted at
// 1000 × 700 pixels.
//
// Runs on the offscreen platform unless QT_QPA_PLATFORM says otherwise.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>
#include <QImage>
#include <filesystem>
#include <string>

#include "common/sqlcipher_library.h"
#include "history/history_store.h"
#include "panel/random_source.h"
#include "panel_model/panel_model.h"
#include "shell/common/dialogs.h"
#include "shell/ledger/ledger_page.h"

namespace {

namespace fs = std::filesystem;
namespace history = numsieve::history;

constexpr int kBets = 10000;

// Dialogs that are never shown: the page only reads.
class NoDialogs final : public numsieve::shell::Dialogs {
 public:
  std::optional<QString> ask_path(numsieve::shell::FileKind) override { return std::nullopt; }
  void inform(const QString&, const QString&) override {}
  void inform_plain(const QString&, const QString&) override {}
  void warn(const QString&, const QString&) override {}
  bool ask_ok_cancel(const QString&, const QString&) override { return false; }
  bool ask_yes_no(const QString&, const QString&) override { return false; }
};

// A store of kBets bets of ten numbers each over 5,000 issues, those of the
// first 2,500 issues settled by their draws. The rows are written with
// SQLite itself (recording 10,000 bets one at a time would take minutes).
fs::path prepared_store() {
  const fs::path dir =
      fs::temp_directory_path() / ("numsieve-bench-ledger-page-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const fs::path db = dir / "bets.db";
  { (void)history::HistoryStore::open(db); }  // the schema, as the program makes it
  const auto& f = numsieve::sqlcipher();
  sqlite3* h = nullptr;
  f.open_v2(db.c_str(), &h, SQLITE_OPEN_READWRITE, nullptr);
  const std::string sql =
      "BEGIN;"
      "WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < " +
      std::to_string(kBets) +
      ") INSERT INTO bets (id, lottery, issue, play, multiple, bets, cost, source, placed) "
      "SELECT i, CASE i % 2 WHEN 0 THEN '3d' ELSE 'pl3' END, 2010000 + i / 2, 1 + i % 4, "
      "1 + i % 3, 10, 20 * (1 + i % 3), '大底框', '2026-06-14 20:30' FROM k;"
      "WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < " +
      std::to_string(kBets) +
      ") INSERT INTO bet_numbers (id, numbers) SELECT i, "
      "'012 034 056 078 123 145 167 189 235 246' FROM k;"
      "COMMIT;";
  f.exec(h, sql.c_str(), nullptr, nullptr, nullptr);
  f.close(h);
  auto store = history::HistoryStore::open(db);
  std::vector<history::Draw> draws;
  for (int i = 0; i < kBets / 4; ++i) draws.push_back({2010000 + i, "", (i * 37) % 1000});
  (void)(*store)->merge(history::Lottery::fc3d, draws);
  (void)(*store)->merge(history::Lottery::pl3, draws);
  return db;
}

void BM_OpenThePageWithTenThousandBets(benchmark::State& state) {
  const fs::path db = prepared_store();
  numsieve::panel::RandomSource random{5};
  numsieve::panel::PanelModel model(random, numsieve::panel::PanelState{});
  NoDialogs dialogs;
  QImage frame(1000, 700, QImage::Format_RGB32);
  std::size_t shown = 0;
  for (auto _ : state) {
    numsieve::shell::LedgerPage page(
        model, dialogs, [] { return std::string(); }, db);
    page.resize(frame.size());
    page.refresh();
    page.render(&frame);
    shown = page.shown().size();
    benchmark::DoNotOptimize(frame.bits());
  }
  if (shown != std::size_t(kBets)) state.SkipWithError("not every bet was shown");
  fs::remove_all(db.parent_path());
}
BENCHMARK(BM_OpenThePageWithTenThousandBets)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
