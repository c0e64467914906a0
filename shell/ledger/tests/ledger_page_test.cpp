// The page " 投注记录 ": bets recorded from the report, the 大底 box and a
// file; settled when the history page imports their draw and said once; the
// table, the totals and the chart by lottery and play; the numbers of a bet
// one a line; the table the same as numsieve-cli ledger list prints.

#include <QFile>
#include <QItemSelectionModel>
#include <QLabel>
#include <QProcess>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include "common/table_file.h"
#include "history/history_store.h"
#include "history/ledger_text.h"
#include "shell/common/text_bridge.h"
#include "shell/history/history_page.h"
#include "shell/ledger/ledger_model.h"
#include "shell/ledger/ledger_page.h"
#include "shell/ledger/profit_chart.h"
#include "shell/results/result_page.h"
#include "shell/testing/test_support.h"

using namespace numsieve;
using namespace numsieve::shell;
using numsieve::shell::testing::ScriptedDialogs;

namespace {

// The bytes go out unchanged: without QIODevice::Text no line end is translated, so the page reads
// exactly what the test wrote.
QString write_file(const QTemporaryDir& dir, const QString& name, const std::string& bytes) {
  const QString path = dir.filePath(name);
  QFile f(path);
  if (f.open(QIODevice::WriteOnly)) f.write(bytes.data(), qint64(bytes.size()));
  return path;
}

// Opened without QIODevice::Text, so CR LF pairs stay visible to the comparisons. A file the page
// did not write reads as empty.
QByteArray read_file(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The headings hold the digits 6 and 3, yet the tests expect just three numbers from this text:
// 123, 132 and 222.
const std::string kReport = "和值：6 \r\n符合条件的直选号    共有3注\r\n123 132 222 ";

// Both pages work on one store file in a fresh temporary folder, so tests share no bets. Members
// are destroyed in reverse order: the pages go before the model, dialogs and random source they
// were given by reference, and the folder, declared first, goes last.
struct Fixture {
  Fixture() {
    db = dir.filePath(QStringLiteral("history.db"));
    panel::PanelState state;
    // What counts depends on the play: 直选 takes all 4 numbers; 组选 makes 2 bets (112 and 121 are
    // one, 456 another, 999 none); 组三 makes 1 (112 with 121); 组六 makes 1 (456).
    state.base = std::string("112 121 456 999");
    model = std::make_unique<panel::PanelModel>(random, state);
    // The report is fetched through a callback, so a test that changes `report` later changes what
    // the next bet is made from. The lambda holds `this`: the fixture must stay at its address.
    page = std::make_unique<LedgerPage>(
        *model, dialogs, [this] { return report; }, to_utf8(db));
    history = std::make_unique<HistoryPage>(*model, random, dialogs, to_utf8(db));
    // Without this link an import would not make the ledger page announce the bets it settles.
    QObject::connect(history.get(), &HistoryPage::draws_changed, page.get(),
                     &LedgerPage::announce_settled);
  }
  QTemporaryDir dir;
  QString db;
  std::string report = kReport;
  panel::RandomSource random{5};
  // Shared with `dialogs`, and declared before it because it initialises it: tests queue paths and
  // answers here and read back the messages.
  std::shared_ptr<ScriptedDialogs::Script> script = std::make_shared<ScriptedDialogs::Script>();
  ScriptedDialogs dialogs{script};
  std::unique_ptr<panel::PanelModel> model;
  std::unique_ptr<LedgerPage> page;
  std::unique_ptr<HistoryPage> history;
};

BetRequest request(BetRequest::Source source, history::Lottery l, long long issue,
                   history::Play play, int multiple = 1, QString file = {}) {
  return {source, std::move(file), l, issue, play, multiple};
}

// Runs the command-line program on its own, waiting at most 20 seconds. A nonzero exit code
// becomes the text "exit N", so a failed comparison shows the code.
QByteArray cli_output(const QStringList& args) {
  QProcess p;
  p.start(QStringLiteral(NUMSIEVE_CLI_PATH), args);
  p.waitForFinished(20000);
  return p.exitCode() == 0 ? p.readAllStandardOutput()
                           : QByteArray("exit ") + QByteArray::number(p.exitCode());
}

// Select adds to the current selection, so that is cleared first; Rows widens the index in column
// 0 to its whole row.
void select_row(QTableView* t, int row) {
  t->clearSelection();
  t->selectionModel()->select(t->model()->index(row, 0),
                              QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

}  // namespace

// Qt Test runs each private slot as a test. Each builds its own Fixture or Harness, so none relies
// on bets left by another.
class LedgerPageTest : public QObject {
  Q_OBJECT
 private slots:
  void bets_from_each_source_are_settled_by_the_import_and_told_once();
  void filters_totals_and_the_chart();
  void numbers_one_a_line_and_the_table_saved();
  void what_cannot_be_recorded_is_said();
  void main_window_has_the_page();
};

void LedgerPageTest::bets_from_each_source_are_settled_by_the_import_and_told_once() {
  Fixture f;
  using history::Lottery;
  using history::Play;
  // The report: 123 and 132 are one 组选 bet, 222 is none.
  QCOMPARE(
      f.page->preview(request(BetRequest::Source::report, Lottery::fc3d, 2026155, Play::group)),
      QStringLiteral("号码 3 个：组选 1 注，每期 2 元（1 个号码不能按组选买（豹子），未计；1 "
                     "个号码是前面号码的另一种排列，与它同为一注）"));
  const auto a =
      f.page->add_bet(request(BetRequest::Source::report, Lottery::fc3d, 2026155, Play::group, 5));
  QVERIFY(a);
  QCOMPARE(f.script->informed.back(),
           QStringLiteral("已记下第 1 笔：福彩3D 第 2026155 期，组选 1 注，5 倍，投入 10 元。"));
  // 112 and 121 are one 组三 bet, so 1 × 2 倍 × 2 元 = 4 元 is staked, and lost when 213 is drawn.
  QVERIFY(f.page->add_bet(
      request(BetRequest::Source::base_box, Lottery::fc3d, 2026155, Play::group_three, 2)));
  const QString list = write_file(f.dir, QStringLiteral("list.txt"), "321 654");
  // The same issue number but 排列3: the import below brings a 福彩3D draw, so this bet is not settled
  // by it.
  QVERIFY(f.page->add_bet(
      request(BetRequest::Source::file, Lottery::pl3, 2026155, Play::direct, 1, list)));
  QCOMPARE(f.page->table()->model()->rowCount(), 3);
  QCOMPARE(f.page->model()->data(f.page->model()->index(0, 7), Qt::DisplayRole).toString(),
           QStringLiteral("未开奖"));

  // The history page imports the draw of 福彩3D: the two bets are settled
  // in the same step and said once.
  f.script->paths[FileKind::draws_open].push_back(
      write_file(f.dir, QStringLiteral("3d.txt"), "2026155 2026-06-14 2 1 3 9 0 3\n"));
  // 213 has the digits of 123, so the 组选 bet wins: 865 元 at 5 倍 is 173 元 a unit, and less the
  // stake of 10 元 it leaves 855.
  f.history->import_draws();
  QVERIFY2(f.script->informed.back().startsWith(QStringLiteral("投注已结算：\n")),
           qPrintable(f.script->informed.back()));
  QVERIFY(f.script->informed.back().contains(
      QStringLiteral("福彩3D 第 2026155 期开奖 213：第 1 笔 组选 1 注，5 倍，中 1 注，奖金 865 "
                     "元，盈亏 +855 元")));
  QVERIFY(f.script->informed.back().contains(
      QStringLiteral("第 2 笔 组三 1 注，2 倍，没有中奖，盈亏 -4 元")));
  const std::size_t boxes = f.script->informed.size();
  f.page->announce_settled();  // nothing new: nothing said
  QCOMPARE(f.script->informed.size(), boxes);

  // A bet for a draw stored already is settled at once and said with it.
  QVERIFY(
      f.page->add_bet(request(BetRequest::Source::report, Lottery::fc3d, 2026155, Play::direct)));
  QVERIFY(f.script->informed.back().contains(QStringLiteral("这一期已经开奖：")));
  f.page->announce_settled();
  // The one extra box is add_bet's own: a bet settled on entry counts as told, so the announcement
  // after it stays silent.
  QCOMPARE(f.script->informed.size(), boxes + 1);

  // The page's table is what numsieve-cli ledger list prints.
  QCOMPARE(QString::fromStdString(history::ledger_text(f.page->shown())),
           QString::fromUtf8(cli_output(
               {QStringLiteral("ledger"), QStringLiteral("list"), QStringLiteral("--db"), f.db})));
}

void LedgerPageTest::filters_totals_and_the_chart() {
  Fixture f;
  using history::Lottery;
  using history::Play;
  for (long long issue : {2026155LL, 2026156LL, 2026157LL})
    QVERIFY(
        f.page->add_bet(request(BetRequest::Source::base_box, Lottery::fc3d, issue, Play::direct)));
  QVERIFY(
      f.page->add_bet(request(BetRequest::Source::base_box, Lottery::pl3, 2026155, Play::group)));
  f.script->paths[FileKind::draws_open].push_back(
      write_file(f.dir, QStringLiteral("3d.txt"), "2026155 121\n2026156 000\n2026157 456\n"));
  f.history->import_draws();
  // 4 numbers 直选 each draw: 8 元; 121 and 456 win 1040.
  QCOMPARE(f.page->chart()->points().size(), std::size_t(3));
  QCOMPARE(f.page->chart()->points().back().running, 2 * 1040 - 3 * 8LL);
  // Two 组选 bets come from the base, 112 with 121 and 456, so 2 × 2 元 = 4 元 is open.
  QVERIFY2(f.page->totals()->text().contains(
               QStringLiteral("排列3：1 笔，投入 4 元（未开奖 1 笔 4 元）")),
           qPrintable(f.page->totals()->text()));
  f.page->set_filter({Lottery::pl3, std::nullopt});
  QCOMPARE(f.page->shown().size(), std::size_t(1));
  QVERIFY(f.page->chart()->points().empty());
  QVERIFY(f.page->chart()->title().contains(QStringLiteral("排列3")));
  // A new filter replaces the old one, so the 排列3 limit is gone. The 组选 bet now drops out by its
  // play, leaving 3 × 8 = 24 元 staked.
  f.page->set_filter({std::nullopt, Play::direct});
  QCOMPARE(f.page->shown().size(), std::size_t(3));
  QVERIFY2(f.page->totals()->text().startsWith(
               QStringLiteral("合计：3 笔，投入 24 元，奖金 2080 元，已开奖的盈亏 +2056 元")),
           qPrintable(f.page->totals()->text()));
  const auto [low, high] = f.page->chart()->axis();
  // The axis reaches down to 0 although the lowest running total is 1024.
  QCOMPARE(low, 0LL);
  QCOMPARE(high, 2056LL);  // 1032 after the first draw, 1024, 2056
}

void LedgerPageTest::numbers_one_a_line_and_the_table_saved() {
  Fixture f;
  QVERIFY(f.page->add_bet(request(BetRequest::Source::base_box, history::Lottery::fc3d, 2026155,
                                  history::Play::group_six)));
  select_row(f.page->table(), 0);
  const QString numbers = f.dir.filePath(QStringLiteral("upload.txt"));
  // The path has to be queued before the save asks for it; each kind of file has its own queue.
  f.script->paths[FileKind::numbers_save].push_back(numbers);
  f.page->save_selected_numbers();
  QCOMPARE(read_file(numbers), QByteArray("456\r\n"));
  const QString csv = f.dir.filePath(QStringLiteral("bets.csv"));
  f.script->paths[FileKind::table_save].push_back(csv);
  f.page->export_table();
  // The expected bytes come from the same ledger_text the command-line comparison uses, so the
  // saved table is held to that layout.
  QCOMPARE(read_file(csv), QByteArray::fromStdString(csv_bytes(
                               table_of_text(history::ledger_text(f.page->shown()), "投注记录"))));
  // Removed after 是.
  f.script->yes_no_answers.push_back(true);
  // Acts on the row selected before the two saves, so those must leave the selection alone.
  f.page->remove_selected();
  QCOMPARE(f.page->table()->model()->rowCount(), 0);
  QVERIFY(f.script->warned.empty());
}

void LedgerPageTest::what_cannot_be_recorded_is_said() {
  Fixture f;
  f.report.clear();
  QVERIFY(!f.page->add_bet(
      request(BetRequest::Source::report, history::Lottery::fc3d, 2026155, history::Play::direct)));
  QCOMPARE(f.script->warned.back(),
           QStringLiteral("还没有选号结果：请先点“选号结果”，或选大底框、文件。"));
  // The base has numbers to bet, so the refusal comes from the issue 12.
  QVERIFY(!f.page->add_bet(
      request(BetRequest::Source::base_box, history::Lottery::fc3d, 12, history::Play::direct)));
  QCOMPARE(f.script->warned.back(), QStringLiteral("无法记下：“12”不是期号。"));
  const QString words = write_file(f.dir, QStringLiteral("w.txt"), "456 789");
  // Neither 456 nor 789 repeats a digit, so as 组三 both drop out and nothing is left to record.
  QVERIFY(!f.page->add_bet(request(BetRequest::Source::file, history::Lottery::fc3d, 2026155,
                                   history::Play::group_three, 1, words)));
  QCOMPARE(f.script->warned.back(), QStringLiteral("无法记下：这 2 个号码没有一个能按组三买。"));
  QCOMPARE(f.page->table()->model()->rowCount(), 0);
}

void LedgerPageTest::main_window_has_the_page() {
  numsieve::shell::testing::Harness h;
  ResultPages* pages = h.window->result_pages();
  // Counted from the end: a page added after this one changes the 3, a page added before it does
  // not.
  const int index = pages->count() - 3;
  QCOMPARE(pages->tabText(index), QStringLiteral(" 投注记录 "));
  QVERIFY(qobject_cast<LedgerPage*>(pages->widget(index)));
}

// QTEST_MAIN creates the QApplication that widgets need. The .moc file is included because the
// Q_OBJECT class is declared in a .cpp.
QTEST_MAIN(LedgerPageTest)
#include "ledger_page_test.moc"
