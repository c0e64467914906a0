// The 大底 box with 10 MB in it, measured from the window's side: each case
// times an action until the window answers again (a zero timer posted after
// the action has run, so paints and queued work are included). Goals: the
// window answers within 100 ms throughout; a run over 10 MB is done in under
// 1 s. The run case also reports `longest_gap_ms`: the longest time the
// window's thread went without answering while the run worked.
//
// Runs on the offscreen platform unless QT_QPA_PLATFORM says otherwise.

#include <benchmark/benchmark.h>

#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTimer>
#include <algorithm>
#include <memory>
#include <string>

#include "panel/random_source.h"
#include "shell/conditions/input_pages.h"
#include "shell/frame/main_window.h"
#include "shell/frame/toolbar.h"
#include "shell/results/selection_session.h"

namespace {

using numsieve::shell::MainWindow;

constexpr std::size_t kTenMegabytes = 10u * 1024u * 1024u;

// About `bytes` of base set: the thousand numbers over and over, on one
// line (layout 0), one number a line as a player's list often has them (1),
// or with no separator at all, one run of digits (2: nothing to read, but
// the box must not choke on it).
QString base_text(std::size_t bytes, int layout = 0) {
  std::string s;
  s.reserve(bytes + 8);
  for (int v = 0; s.size() < bytes; v = (v + 7) % 1000) {
    s += char('0' + v / 100);
    s += char('0' + v / 10 % 10);
    s += char('0' + v % 10);
    if (layout != 2) s += layout == 1 ? "\n" : " ";
  }
  return QString::fromStdString(s);
}

// Processes events until a zero timer posted now has fired.
void until_answering() {
  bool answered = false;
  QTimer::singleShot(0, [&answered] { answered = true; });
  while (!answered)
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

struct Window {
  Window() : window(random) {
    window.show();
    until_answering();
    window.model().choose_method(numsieve::panel::Method::base_set);
    until_answering();
  }
  numsieve::shell::BaseSetEditor* box() { return window.input_pages()->base_box(); }
  numsieve::panel::RandomSource random{1};
  MainWindow window;
};

double ms(qint64 ns) { return double(ns) / 1e6; }

// The argument is the layout of base_text().
void BM_Paste10MB(benchmark::State& state) {
  Window w;
  QApplication::clipboard()->setText(base_text(kTenMegabytes, static_cast<int>(state.range(0))));
  double sync_ms = 0;
  for (auto _ : state) {
    w.box()->clear();
    until_answering();
    w.box()->setFocus();
    QElapsedTimer t;
    t.start();
    w.box()->paste();
    w.box()->viewport()->repaint();
    until_answering();
    state.SetIterationTime(double(t.nsecsElapsed()) / 1e9);
    // The hand-over to the model that follows the pause after the paste.
    state.PauseTiming();
    QElapsedTimer s;
    s.start();
    w.window.input_pages()->flush_base();
    until_answering();
    sync_ms = std::max(sync_ms, ms(s.nsecsElapsed()));
    state.ResumeTiming();
  }
  state.counters["sync_ms"] = sync_ms;
  state.counters["model_bytes"] = double(w.window.model().state().base.size());
}
BENCHMARK(BM_Paste10MB)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// One key typed at the end of 10 MB: the box hands the whole text to the model.
void BM_KeyInto10MB(benchmark::State& state) {
  Window w;
  w.window.model().set_base(
      base_text(kTenMegabytes, static_cast<int>(state.range(0))).toStdString());
  until_answering();
  w.box()->setFocus();
  w.box()->move_to_end();
  for (auto _ : state) {
    QElapsedTimer t;
    t.start();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_5, Qt::NoModifier, QStringLiteral("5"));
    QApplication::sendEvent(w.box(), &press);
    w.box()->viewport()->repaint();
    until_answering();
    state.SetIterationTime(double(t.nsecsElapsed()) / 1e9);
  }
}
BENCHMARK(BM_KeyInto10MB)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

// Import-like replacement of 10 MB as a whole (one undo step).
void BM_Replace10MB(benchmark::State& state) {
  Window w;
  const std::string text = base_text(kTenMegabytes, static_cast<int>(state.range(0))).toStdString();
  for (auto _ : state) {
    w.window.model().set_base("1");
    until_answering();
    QElapsedTimer t;
    t.start();
    w.window.model().set_base(text);
    w.box()->viewport()->repaint();
    until_answering();
    state.SetIterationTime(double(t.nsecsElapsed()) / 1e9);
  }
}
BENCHMARK(BM_Replace10MB)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// A click on a condition button with 10 MB in the box, until the window
// answers again: the button repaints and the live count reads the numbers
// parsed when the text last changed. Goal: under 2 ms.
void BM_ClickWith10MB(benchmark::State& state) {
  Window w;
  w.window.model().set_base(base_text(kTenMegabytes).toStdString());
  until_answering();
  for (auto _ : state) {
    QElapsedTimer t;
    t.start();
    w.window.model().press_condition(15);  // 十位 5, on and off in turn
    until_answering();
    state.SetIterationTime(double(t.nsecsElapsed()) / 1e9);
  }
}
BENCHMARK(BM_ClickWith10MB)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);

// 选号结果 over 10 MB: from the press until the report shows.
void BM_RunOver10MB(benchmark::State& state) {
  Window w;
  w.window.model().set_base(base_text(kTenMegabytes).toStdString());
  until_answering();
  qint64 longest_gap = 0;
  for (auto _ : state) {
    QElapsedTimer t;
    t.start();
    w.window.toolbar()->run_action()->trigger();
    qint64 last = t.nsecsElapsed();
    longest_gap = std::max(longest_gap, last);
    while (w.window.session().running()) {
      until_answering();
      const qint64 now = t.nsecsElapsed();
      longest_gap = std::max(longest_gap, now - last);
      last = now;
    }
    until_answering();
    state.SetIterationTime(double(t.nsecsElapsed()) / 1e9);
  }
  state.counters["longest_gap_ms"] = ms(longest_gap);
  state.counters["survivors"] = double(w.window.session().result_list().size());
}
BENCHMARK(BM_RunOver10MB)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
