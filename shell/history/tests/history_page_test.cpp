// The 历史回测 page: importing through the file dialog, the backtest of the
// panel as it stands, the tables it saves, and that it shows the same
// figures as numsieve-cli backtest for the same scheme and store.

#include <QComboBox>
#include <QFile>
#include <QItemSelectionModel>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include "common/gbk.h"
#include "common/table_file.h"
#include "history/draw_date.h"
#include "history/history_store.h"
#include "results/saved_file.h"
#include "scheme/scheme.h"
#include "shell/common/text_bridge.h"
#include "shell/history/bar_chart.h"
#include "shell/history/history_page.h"
#include "shell/history/trend_page.h"
#include "shell/results/result_page.h"
#include "shell/testing/test_support.h"

using namespace numsieve;
using namespace numsieve::shell;
using numsieve::shell::testing::ScriptedDialogs;

namespace {

// Twelve draws (the hand-worked history of the core tests) and one line that
// cannot be read, in GBK as a player's file usually is.
const char* kDraws =
    "期号,日期,开奖号码\n"
    "2026001,2026-01-01,123\n2026002,2026-01-02,456\n2026003,2026-01-03,112\n"
    "2026004,2026-01-04,789\n2026005,2026-01-05,000\n2026006,2026-01-06,258\n"
    "2026007,2026-01-07,330\n2026008,2026-01-08,907\n2026009,2026-01-09,141\n"
    "2026010,2026-01-10,555\n2026011,2026-01-11,024\n2026012,2026-01-12,699\n"
    "第十三期,2026-01-13,123\n";

// The file is opened without QIODevice::Text, so the bytes land as given: the caller decides the
// encoding and the line ends.
QString write_file(const QTemporaryDir& dir, const QString& name, const std::string& bytes) {
  const QString path = dir.filePath(name);
  QFile f(path);
  if (f.open(QIODevice::WriteOnly)) f.write(bytes.data(), qint64(bytes.size()));
  return path;
}

// A page over a new, still empty store, with the same scheme given twice: loaded into the model
// for the page, and as scheme.json for the command. The member order matters. script comes before
// dialogs, which is built from it. page is declared last and so destroyed first, while the model,
// dialogs and random source it was given still exist; dir goes last, after everything that may use
// the files in it.
struct Fixture {
  Fixture(const std::string& scheme_json) {
    db = dir.filePath(QStringLiteral("history.db"));
    scheme = write_file(dir, QStringLiteral("scheme.json"), scheme_json);
    auto state = scheme::load_scheme_text(scheme_json);
    if (!state) qFatal("bad scheme in the test");
    model = std::make_unique<panel::PanelModel>(random, *state);
    page = std::make_unique<HistoryPage>(*model, random, dialogs, to_utf8(db).c_str());
  }
  QTemporaryDir dir;
  QString db, scheme;
  panel::RandomSource random{5};
  std::shared_ptr<ScriptedDialogs::Script> script = std::make_shared<ScriptedDialogs::Script>();
  ScriptedDialogs dialogs{script};
  std::unique_ptr<panel::PanelModel> model;
  std::unique_ptr<HistoryPage> page;
};

// Runs the command and returns its standard output, waiting up to 20 seconds. A non-zero exit code
// comes back as text such as "exit 2", so the caller's comparison fails showing the code instead
// of an unexplained empty output.
QByteArray cli_output(const QStringList& args) {
  QProcess p;
  p.start(QStringLiteral(NUMSIEVE_CLI_PATH), args);
  p.waitForFinished(20000);
  return p.exitCode() == 0 ? p.readAllStandardOutput()
                           : QByteArray("exit ") + QByteArray::number(p.exitCode());
}

}  // namespace

namespace {
// Declared early because a test above the definition uses it. Both unnamed namespaces are the same
// one within this source file, so this declaration and the later definition match.
std::vector<history::StoredDraw> stored_draws(const QString& db);
}  // namespace

class HistoryPageTest : public QObject {
  Q_OBJECT
 private slots:
  void window_figures_equal_the_command_data();
  void window_figures_equal_the_command();
  void import_lists_unreadable_lines_and_conflicts();
  void save_writes_the_tables_in_gbk();
  void save_writes_csv_and_xlsx();
  void tables_replace_a_file_only_when_confirmed_data();
  void tables_replace_a_file_only_when_confirmed();
  void an_empty_store_says_so();
  void the_latest_draw_is_typed_in_with_its_test_number();
  void chosen_group_shows_its_omission();
  void main_window_has_the_page_beside_the_results();
  void draws_are_removed_corrected_and_put_back();
};

// The expected counts follow from the twelve draws. 和值 6 or 15 takes 123, 456, 258, 330, 141, 555
// and 024: seven. 跨度 2 takes 123, 456 and 789, and 胆码 1 leaves 123 alone. The 大底 list has four
// numbers that were all drawn, but 单式排除 removes 789, which leaves three. The 金选 row pins only the
// total of twelve draws, the unreadable thirteenth line not being counted.
void HistoryPageTest::window_figures_equal_the_command_data() {
  QTest::addColumn<QString>("scheme");
  QTest::addColumn<QString>("summary");
  QTest::newRow("和值 direct") << QStringLiteral(R"({"checked": {"和值": ["6", "15"]}})")
                               << QStringLiteral("中 7 期");
  QTest::newRow("组选号 span and banker")
      << QStringLiteral(R"({"type": "组选号", "checked": {"跨度": ["2"], "胆码": ["1"]}})")
      << QStringLiteral("中 1 期");
  QTest::newRow("大底 with 单式排除")
      << QStringLiteral(R"({"method": "大底", "base": "123 456 789 112", "single": "789"})")
      << QStringLiteral("中 3 期");
  QTest::newRow("金选 groups")
      << QStringLiteral(R"({"gold": true, "checked": {"散度": ["1", "2"], "任意差": ["1"]}})")
      << QStringLiteral("合计：12 期");
}

void HistoryPageTest::window_figures_equal_the_command() {
  QFETCH(QString, scheme);
  QFETCH(QString, summary);
  Fixture f(to_utf8(scheme));
  // The scripted dialog hands out queued paths in order, one for each time it is asked. This file
  // is GBK, while the other tests write kDraws as the UTF-8 it is in the source, so the import has
  // to recognise both.
  f.script->paths[FileKind::draws_open].push_back(
      write_file(f.dir, QStringLiteral("draws.txt"), *utf8_to_gbk(kDraws)));
  f.page->import_draws();  // imports, then backtests the panel
  QVERIFY(f.page->last_backtest().has_value());
  QVERIFY2(f.page->summary()->text().contains(summary), qPrintable(f.page->summary()->text()));

  // The command reads the store that the import above has just filled, so it has to run after
  // import_draws(). The whole text is compared, not single figures, so a difference in wording or
  // layout fails too.
  const QByteArray cli =
      cli_output({QStringLiteral("backtest"), f.scheme, QStringLiteral("--lottery"),
                  QStringLiteral("3d"), QStringLiteral("--db"), f.db});
  QCOMPARE(QString::fromUtf8(cli), to_q(f.page->tables_text()));

  // The detail table: one row per draw, newest first, with the same causes.
  QTableWidget* t = f.page->draws_table();
  QCOMPARE(t->rowCount(), 12);
  QCOMPARE(t->item(0, 0)->text(), QStringLiteral("2026012"));
  // The backtest keeps its draws oldest first while the table shows them newest first, so back()
  // belongs to row 0. In the first row of the data this is 699, whose 和值 is 24: a draw that
  // missed.
  const auto& last = f.page->last_backtest()->draws.back();
  QCOMPARE(t->item(0, 3)->text(), last.hit ? QStringLiteral("中") : QStringLiteral("未中"));
  QCOMPARE(t->item(0, 4)->text(), QString::number(last.bets));

  // The strip: one bar per draw, oldest first, its 注数 in 中 or in 未中.
  const StackedBars& strip = f.page->strip_view()->bars();
  QCOMPARE(strip.categories.size(), 12);
  QCOMPARE(strip.categories.back(), QStringLiteral("2026012"));
  // Set 0 holds the hits and set 1 the misses. A draw puts its bets in one and 0 in the other, so
  // the stacked bar is as tall as the bets and its colour tells the outcome.
  QCOMPARE(strip.sets[last.hit ? 0 : 1].values.back(), last.bets);
  QCOMPARE(strip.sets[last.hit ? 1 : 0].values.back(), 0);
  QVERIFY(strip.title.contains(QStringLiteral("2026001 – 2026012")));
}

void HistoryPageTest::import_lists_unreadable_lines_and_conflicts() {
  Fixture f(R"({})");
  f.script->paths[FileKind::draws_open].push_back(
      write_file(f.dir, QStringLiteral("a.txt"), kDraws));
  f.script->paths[FileKind::draws_open].push_back(write_file(
      f.dir, QStringLiteral("b.txt"), "2026001 2026-01-01 321\n2026013 2026-01-13 1-2-3\n"));
  // The first call takes a.txt and the second b.txt. The second file repeats 2026001 with another
  // number, which is a conflict, and brings one new issue written with dashes.
  f.page->import_draws();
  f.page->import_draws();
  QCOMPARE(f.script->informed.size(), std::size_t(2));
  QVERIFY2(f.script->informed[0].contains(QStringLiteral("新增 12 期")),
           qPrintable(f.script->informed[0]));
  QVERIFY(f.script->informed[0].contains(
      QStringLiteral("第 14 行：行首没有期号：第十三期,2026-01-13,123")));
  QVERIFY2(f.script->informed[1].contains(QStringLiteral("新增 1 期")),
           qPrintable(f.script->informed[1]));
  QVERIFY(f.script->informed[1].contains(
      QStringLiteral("期号 2026001：已存 123，文件中为 321，未覆盖")));
  // Twelve draws and one new one make 13 rows. With the newest first, row 12 is the oldest,
  // 2026001, whose conflicting number was refused.
  QCOMPARE(f.page->draws_table()->rowCount(), 13);
  QCOMPARE(f.page->draws_table()->item(12, 2)->text(),
           QStringLiteral("123"));  // the stored number stayed

  // A cancelled dialog does nothing.
  f.page->import_draws();
  QCOMPARE(f.script->informed.size(), std::size_t(2));
}

void HistoryPageTest::save_writes_the_tables_in_gbk() {
  Fixture f(R"({"checked": {"和值": ["6", "15"]}})");
  f.script->paths[FileKind::draws_open].push_back(
      write_file(f.dir, QStringLiteral("draws.txt"), kDraws));
  f.page->import_draws();
  const QString out = f.dir.filePath(QStringLiteral("tables.txt"));
  f.script->paths[FileKind::table_save].push_back(out);
  f.page->save_tables();
  QFile file(out);
  QVERIFY(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  // The expected bytes are built in the same order as the saving: first the line ends, then GBK.
  // The two checks below look at the line ends by themselves: an empty line has to be CR LF CR LF,
  // so two LF in a row would mean that a CR was left out.
  QCOMPARE(bytes, QByteArray::fromStdString(*utf8_to_gbk(results::to_crlf(f.page->tables_text()))));
  QVERIFY(bytes.contains("\r\n"));
  QVERIFY(!bytes.contains("\n\n"));
}

// The same tables as CSV (a name ending in .csv, whatever the type) and
// as an Excel workbook (the type chosen).
void HistoryPageTest::save_writes_csv_and_xlsx() {
  Fixture f(R"({"checked": {"和值": ["6", "15"]}})");
  f.script->paths[FileKind::draws_open].push_back(
      write_file(f.dir, QStringLiteral("draws.txt"), kDraws));
  f.page->import_draws();
  const QString csv = f.dir.filePath(QStringLiteral("tables.csv"));
  const QString xlsx = f.dir.filePath(QStringLiteral("tables"));
  // Paths and types are queued side by side, one of each per save. The first save has type 0 and
  // is made CSV by its name; the second has a name without an ending, so the chosen type decides.
  // The workbook is then opened under exactly that name, so no ending may be added to it.
  f.script->paths[FileKind::table_save] = {csv, xlsx};
  f.script->types[FileKind::table_save] = {0, int(TableSaveType::xlsx)};
  f.page->save_tables();
  f.page->save_tables();
  QFile file(csv);
  QVERIFY(file.open(QIODevice::ReadOnly));
  QCOMPARE(file.readAll(),
           QByteArray::fromStdString(csv_bytes(table_of_text(f.page->tables_text(), "回测"))));
  QFile book(xlsx);
  QVERIFY(book.open(QIODevice::ReadOnly));
  QVERIFY(book.readAll().startsWith("PK\x03\x04"));  // a zip, as every workbook is
  // The message argument may be evaluated even when the check passes, and front() on an empty
  // container is undefined, hence the test for empty inside it.
  QVERIFY2(f.script->warned.empty(),
           qPrintable(f.script->warned.empty() ? QString() : f.script->warned.front()));
}

void HistoryPageTest::tables_replace_a_file_only_when_confirmed_data() {
  QTest::addColumn<bool>("yes");
  QTest::newRow("否 keeps the old file") << false;
  QTest::newRow("是 replaces it") << true;
}

void HistoryPageTest::tables_replace_a_file_only_when_confirmed() {
  QFETCH(bool, yes);
  Fixture f(R"({"checked": {"和值": ["6", "15"]}})");
  f.script->paths[FileKind::draws_open].push_back(
      write_file(f.dir, QStringLiteral("draws.txt"), kDraws));
  f.page->import_draws();
  // Importing has used the open dialog once; the counts after the save show which dialog the save
  // itself used.
  QCOMPARE(f.script->asked[FileKind::draws_open], 1);
  // Two saved reports in a file the player may pick by mistake.
  const std::string reports =
      "云算子数码精筛工具   V3.63 版\r\n\r\n2026年1月1日\r\n报告一\r\n\r\n2026年1月2日\r\n报告二";
  const QString out = write_file(f.dir, QStringLiteral("my-reports.txt"), reports);
  f.script->paths[FileKind::table_save].push_back(out);
  f.script->replace_answers.push_back(yes);
  f.page->save_tables();
  QCOMPARE(f.script->asked[FileKind::table_save], 1);
  QCOMPARE(f.script->asked[FileKind::report_save], 0);  // never the report's dialog
  // Comparing the whole queue checks both that the question was asked exactly once and that it
  // named this file.
  QCOMPARE(f.script->replace_asked, std::deque<QString>{out});
  QFile file(out);
  QVERIFY(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  // The whole file is compared in both cases: after 是 nothing of the old reports may remain before
  // or after the tables, and after 否 not one byte may have changed.
  if (yes)
    QCOMPARE(bytes,
             QByteArray::fromStdString(*utf8_to_gbk(results::to_crlf(f.page->tables_text()))));
  else
    QCOMPARE(bytes, QByteArray::fromStdString(reports));
}

// 录入开奖: the latest draw typed in field by field, checked as a line of a
// file is, stored as typed in with its 试机号 and shown above the charts.
void HistoryPageTest::the_latest_draw_is_typed_in_with_its_test_number() {
  Fixture f(R"({"checked": {"和值": ["6", "15"]}})");
  f.script->paths[FileKind::draws_open].push_back(
      write_file(f.dir, QStringLiteral("draws.txt"), kDraws));
  f.page->import_draws();
  // The guess is the issue after the newest stored one, 2026012 giving 2026013. Its date is
  // today's, not the day after the last draw.
  const history::TypedDraw guess = f.page->next_draw_guess();
  QCOMPARE(guess.issue, std::string("2026013"));
  QCOMPARE(guess.date, history::local_today());

  // The fields are issue, date, number and test number. Here the spaced number reads well and only
  // the two-digit test number is refused; in the next attempt it is month 13. The count of twelve
  // afterwards shows that neither attempt stored a part of the draw.
  QVERIFY(!f.page->enter_draw({"2026013", "2026-01-13", "4 0 9", "90"}));
  QCOMPARE(f.script->warned.back(),
           QStringLiteral("无法录入：试机号应为三个数字（可写成 123、1 2 3、1,2,3 或 1-2-3）。"));
  QVERIFY(!f.page->enter_draw({"2026013", "2026-13-01", "409", ""}));
  QCOMPARE(f.script->warned.back(), QStringLiteral("无法录入：日期无效：2026-13-01。"));
  QCOMPARE(stored_draws(f.db).size(), std::size_t(12));

  // Each field is written in a looser form that must be stored in the plain one: the date with
  // slashes becomes 2026-01-13, the full-width digits become 409, and the spaced test number
  // becomes 903.
  QVERIFY(f.page->enter_draw({"2026013", "2026/1/13", "４０９", "9 0 3"}));
  QVERIFY2(f.script->informed.back().contains(QStringLiteral("新增 1 期")),
           qPrintable(f.script->informed.back()));
  QCOMPARE(stored_draws(f.db).back(),
           (history::StoredDraw{{2026013, "2026-01-13", 409, 903}, history::DrawOrigin::typed}));
  // Qt reports a child widget as not visible while its window is not shown, so the line has to be
  // visible only when the page itself is.
  QVERIFY(f.page->latest()->isVisible() || !f.page->isVisible());
  QCOMPARE(f.page->latest()->text(),
           QStringLiteral("最新一期：福彩3D 第 2026013 期（2026-01-13）开奖号 409，试机号 903"));
  QCOMPARE(f.page->draws_table()->rowCount(), 13);

  // The same issue with another number is a conflict, as in an import.
  QVERIFY(!f.page->enter_draw({"2026013", "", "410", ""}));
  QVERIFY(f.script->informed.back().contains(QStringLiteral("冲突 1 期")));
  QCOMPARE(stored_draws(f.db).back().draw.number, 409);
}

void HistoryPageTest::an_empty_store_says_so() {
  Fixture f(R"({})");
  f.page->set_lottery(history::Lottery::pl3);
  // The lottery is switched first and nothing has been imported, so there are no draws to test. No
  // result is kept, and that is why saving afterwards only informs the player.
  f.page->run_backtest();
  QVERIFY(!f.page->last_backtest());
  QVERIFY2(f.page->summary()->text().contains(QStringLiteral("还没有排列3的开奖记录")),
           qPrintable(f.page->summary()->text()));
  f.page->save_tables();
  QCOMPARE(f.script->asked[FileKind::report_save], 0);
  QCOMPARE(f.script->informed.back(), QStringLiteral("还没有回测结果可以保存。"));
}

void HistoryPageTest::chosen_group_shows_its_omission() {
  Fixture f(R"({"checked": {"跨度": ["2"]}})");
  f.script->paths[FileKind::draws_open].push_back(
      write_file(f.dir, QStringLiteral("draws.txt"), kDraws));
  f.page->import_draws();
  // The first checked group is shown until another is chosen.
  auto* box = f.page->findChild<QComboBox*>(QStringLiteral("history_group"));
  QVERIFY(box);
  QCOMPARE(box->currentText(), QStringLiteral("跨度"));
  // 和值 is not checked in this scheme, so a group can be shown without being part of the filter.
  f.page->choose_group(numsieve::panel::GroupId::digit_sum);
  QCOMPARE(box->currentText(), QStringLiteral("和值"));
  const StackedBars& bars = f.page->omission_view()->bars();
  QVERIFY(bars.title.startsWith(QStringLiteral("和值")));
  // One bar per value of 和值 (0–27), chosen and other values in two sets.
  QCOMPARE(bars.categories.size(), 28);
  QCOMPARE(bars.sets.size(), std::size_t(2));
  QCOMPARE(bars.sets[0].values.size(), std::size_t(28));
}

void HistoryPageTest::main_window_has_the_page_beside_the_results() {
  numsieve::shell::testing::Harness h;
  ResultPages* pages = h.window->result_pages();
  // Counted from the end, so the number of result pages before these two does not matter.
  const int index = pages->count() - 2;
  QCOMPARE(pages->tabText(index), QStringLiteral(" 历史回测 "));
  QVERIFY(qobject_cast<HistoryPage*>(pages->widget(index)));
  // The trend chart of the same store comes next, the last page.
  QCOMPARE(pages->tabText(index + 1), QStringLiteral(" 走势图 "));
  QVERIFY(qobject_cast<TrendPage*>(pages->widget(index + 1)));
}

namespace {

// Opens the store anew at each call, so the tests see what was written to the file and not what
// the page remembers. The count of -1 asks for all the draws, which come oldest first. A store
// that cannot be opened or read gives an empty list, which the comparisons of size and content
// then report.
std::vector<history::StoredDraw> stored_draws(const QString& db) {
  auto store = history::HistoryStore::open(to_utf8(db));
  if (!store) return {};
  auto draws = (*store)->last_stored(history::Lottery::fc3d, -1);
  return draws ? *draws : std::vector<history::StoredDraw>{};
}

// Leaves exactly these rows selected. The old selection is cleared first, and each row is then
// added with Select, which keeps the ones before it; Rows widens the cell in column 0 to its whole
// row.
void select_rows(QTableWidget* t, std::initializer_list<int> rows) {
  t->clearSelection();
  for (const int r : rows)
    t->selectionModel()->select(t->model()->index(r, 0),
                                QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

}  // namespace

// The rows selected under 回测明细 are removed from the store or corrected
// (the player's words read as a line of a file of draws), and each change
// is undone, last first.
void HistoryPageTest::draws_are_removed_corrected_and_put_back() {
  using history::DrawOrigin;
  using history::StoredDraw;
  Fixture f(R"({"checked": {"和值": ["6", "15"]}})");
  f.script->paths[FileKind::draws_open].push_back(
      write_file(f.dir, QStringLiteral("draws.txt"), kDraws));
  f.page->import_draws();
  // The draws as imported, oldest first, are the state that each later step is measured against:
  // imported[9] is 2026010, and the first ten are what remains once 2026011 and 2026012 are
  // removed.
  const std::vector<StoredDraw> imported = stored_draws(f.db);
  QCOMPARE(imported.size(), std::size_t(12));
  QTableWidget* t = f.page->draws_table();
  QVERIFY(!f.page->delete_button()->isEnabled());
  QVERIFY(!f.page->undo_button()->isEnabled());

  select_rows(t, {0, 1});  // 2026012 and 2026011, newest first
  QVERIFY(f.page->delete_button()->isEnabled());
  QVERIFY(!f.page->correct_button()->isEnabled());  // one draw at a time
  f.page->delete_button()->click();
  QCOMPARE(stored_draws(f.db), std::vector<StoredDraw>(imported.begin(), imported.begin() + 10));
  QCOMPARE(t->rowCount(), 10);
  // The note lists the removed draws oldest first, although the table shows them newest first, and
  // keeps the leading zero of 024.
  QVERIFY2(f.page->change_note()->text().startsWith(
               QStringLiteral("福彩3D：删除 2 期\n期号 2026011：024，2026-01-11\n")),
           qPrintable(f.page->change_note()->text()));
  QVERIFY(f.page->undo_button()->isEnabled());

  // 2026010: a number that does not read is refused and changes nothing.
  select_rows(t, {0});
  QVERIFY(f.page->correct_button()->isEnabled());
  f.script->text_answers.push_back(QStringLiteral("55"));
  f.page->correct_button()->click();
  QCOMPARE(f.script->warned.back(),
           QStringLiteral("无法改正：开奖号码应为三个数字，这里有 2 个。"));
  QCOMPARE(stored_draws(f.db).back(), imported[9]);
  // The answer "55" was used up by the click before and none is queued, which the scripted dialog
  // treats as cancelling.
  f.page->correct_button()->click();  // cancelled
  QCOMPARE(stored_draws(f.db).back(), imported[9]);
  f.script->text_answers.push_back(QStringLiteral("5 5 6"));
  f.page->correct_button()->click();
  QVERIFY2(f.script->text_asked.back().contains(QStringLiteral("福彩3D第 2026010 期")),
           qPrintable(f.script->text_asked.back()));
  // Only the number is replaced; the issue and the date stay. The origin changes as well, from
  // imported to typed.
  QCOMPARE(stored_draws(f.db).back(),
           (StoredDraw{{2026010, "2026-01-10", 556}, DrawOrigin::typed}));
  QCOMPARE(t->item(0, 2)->text(), QStringLiteral("556"));

  // The correction is undone first, and the whole stored draw is compared, so its old origin must
  // return along with 555.
  f.page->undo_button()->click();
  QCOMPARE(stored_draws(f.db).back(), imported[9]);
  QVERIFY(f.page->change_note()->text().startsWith(QStringLiteral("已撤销：")));
  // The second undo brings back both removed draws in one step, since they were removed together.
  // The button is then disabled, which shows that the refused and the cancelled corrections left
  // nothing to undo.
  f.page->undo_button()->click();
  QCOMPARE(stored_draws(f.db), imported);
  QCOMPARE(t->rowCount(), 12);
  QVERIFY(!f.page->undo_button()->isEnabled());
}

QTEST_MAIN(HistoryPageTest)
#include "history_page_test.moc"
