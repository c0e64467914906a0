// The trend chart. Goals on this machine: the charts of 10,000 draws for
// every chart the page offers together (the digit chart and the 53 groups,
// the twelve history conditions reading each row against the rows above)
// under 20 ms; a frame of the page's view (the rows in sight of a 10,000
// draw chart, painted into an offscreen image the size of the view on a
// 1280 × 1024 screen) under 8 ms, while scrolling.
//
// Runs on the offscreen platform unless QT_QPA_PLATFORM says otherwise.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <random>
#include <string>
#include <vector>

#include "history/trend.h"
#include "panel/catalogue.h"
#include "shell/history/trend_painter.h"

namespace {

namespace history = numsieve::history;
using numsieve::panel::GroupId;

constexpr int kDraws = 10000;

// The draws as the page reads them from the store, shared by the charts.
history::DrawList draws() {
  std::mt19937 g(23);
  std::vector<history::Draw> d;
  for (int i = 0; i < kDraws; ++i) d.push_back({2000001 + i, "2026-01-01", int(g() % 1000)});
  return std::make_shared<const std::vector<history::Draw>>(std::move(d));
}

void BM_AllCharts(benchmark::State& state) {
  const auto d = draws();
  history::digit_trend(d);  // the per-value sets are built once per program
  for (auto _ : state) {
    long long cells = 0;
    cells += history::digit_trend(d).cells.size();
    for (const auto& g : numsieve::panel::condition_groups())
      cells += history::group_trend(g.id, d).cells.size();
    benchmark::DoNotOptimize(cells);
  }
}
BENCHMARK(BM_AllCharts)->Unit(benchmark::kMillisecond);

// The view of the page at 1280 × 1024: about 1,000 × 760 pixels of chart.
void BM_PaintFrame(benchmark::State& state) {
  const auto d = draws();
  const history::TrendChart chart = state.range(0) == 0
                                        ? history::digit_trend(d)
                                        : history::group_trend(GroupId(state.range(0) - 1), d);
  numsieve::shell::TrendPainter painter(chart, QApplication::font());
  const QSize area(1000, 760);
  QImage image(area, QImage::Format_RGB32);
  const int rows_h = area.height() - painter.header_height() - painter.footer_height();
  const int range = chart.rows() * painter.row_height() - rows_h;
  int offset = range;
  for (auto _ : state) {
    QPainter p(&image);
    painter.paint(p, area, 0, chart.rows(), offset, 0);
    p.end();
    // Scrolling up a few pixels a frame, as a wheel or a drag does.
    offset = offset > 37 ? offset - 37 : range;
  }
  state.SetLabel(std::string(chart.title()));
}
// The digit chart, 和值 (28 columns), 二码 (45, the widest), 大中小 (27 wide captions).
BENCHMARK(BM_PaintFrame)
    ->Arg(0)
    ->Arg(int(GroupId::digit_sum) + 1)
    ->Arg(int(GroupId::pair) + 1)
    ->Arg(int(GroupId::size_pattern) + 1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
