// The 走势图 page in the main window: a click on a value's caption or summary
// cell leaves the same panel, live count and scheme file as a click on the
// condition's button; the saved table is numsieve-cli trend's text in GBK
// with CR LF; the picture and the printout hold the rows chosen.

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QProcess>
#include <QRadioButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include "common/gbk.h"
#include "history/history_store.h"
#include "history/latest_draw.h"
#include "history/trend.h"
#include "history/trend_text.h"
#include "results/live_count.h"
#include "results/saved_file.h"
#include "shell/common/text_bridge.h"
#include "shell/frame/main_window.h"
#include "shell/history/trend_page.h"
#include "shell/history/trend_painter.h"
#include "shell/history/trend_view.h"
#include "shell/results/result_header.h"
#include "shell/results/result_page.h"
#include "shell/schemes/scheme_bar.h"
#include "shell/testing/test_support.h"

using namespace numsieve;
using namespace numsieve::shell;
using numsieve::shell::testing::Harness;

namespace {

// A store of 100 draws of 福彩3D, numbered and dated as a player's are.
struct Store {
  // Fills the store first and sets the variable last. The tests declare a Store before any
  // Harness, so the variable is in place when the window is built, and the window is gone before
  // the variable and the directory are.
  Store() {
    path = dir.filePath(QStringLiteral("history.db"));
    auto store = history::HistoryStore::open(to_utf8(path));
    if (!store) qFatal("cannot open the test store");
    std::vector<history::Draw> draws;
    // A fixed start value gives the same draws in every run. The arithmetic is unsigned because it
    // overflows on purpose and unsigned values wrap.
    unsigned x = 2026;
    for (int i = 0; i < 100; ++i) {
      x = x * 1103515245u + 12345u;
      // Issues run from 2026001 to 2026100. The day is 10 to 27, so it always has two digits and
      // exists in February too. Dates repeat and step back (i = 18 gives January 10 again), so
      // only the issue number orders the draws. The shift drops the low bits of x, which vary
      // least in such a generator, and the remainder keeps the number within 0 to 999.
      draws.push_back({2026001 + i,
                       "2026-" + std::string(i < 31 ? "01-" : "02-") + std::to_string(10 + i % 18),
                       int((x >> 8) % 1000)});
    }
    if (!(*store)->merge(history::Lottery::fc3d, draws)) qFatal("cannot fill the test store");
    // The page opens the store the program would: the variable names it.
    qputenv("NUMSIEVE_HISTORY_DB", path.toUtf8());
  }
  // Later tests in the same process must not be led to a directory that is about to be deleted.
  ~Store() { qunsetenv("NUMSIEVE_HISTORY_DB"); }
  QTemporaryDir dir;
  QString path;
};

// Brings the page to the front before choosing, then refreshes explicitly, so the chart for the
// choice is ready when the page is returned.
TrendPage* open_page(Harness& h, const history::TrendChoice& choice) {
  ResultPages* pages = h.window->result_pages();
  TrendPage* page = h.window->trend_page();
  pages->setCurrentWidget(page);
  page->choose(choice);
  page->refresh_chart();
  return page;
}

// Finds a column by its condition tag, so the tests do not depend on the order of columns. Gives
// -1 when the chart has no such column.
int column_of(const history::TrendChart& chart, int tag) {
  for (int c = 0; c < chart.columns(); ++c)
    if (chart.tags[std::size_t(c)] == tag) return c;
  return -1;
}

// Scrolls the view so the column is first in sight (the window on the
// offscreen screen is narrow), and returns the point to click.
QPoint point_of(TrendView* view, int column, int summary_row) {
  // The scroll bar counts in pixels, so the column index is multiplied by the column width. It
  // stops at its maximum, and a column near the right end then lies further inside the view. The
  // point is therefore asked for after scrolling, not assumed to be at the left edge.
  view->horizontalScrollBar()->setValue(column * view->chart_painter()->column_width());
  if (view->header_point(column).x() >= view->viewport()->width()) qWarning("column not in sight");
  return summary_row < 0 ? view->header_point(column) : view->summary_point(column, summary_row);
}

// A missing file reads as empty, so two missing files would compare equal. Callers that compare
// two files must also check that one has content.
QByteArray read_all(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

class TrendPageTest : public QObject {
  Q_OBJECT
 private slots:
  void chart_click_is_the_button_click_data();
  void chart_click_is_the_button_click();
  void a_value_that_cannot_be_pressed_says_why();
  void saved_table_is_the_command_text();
  void picture_and_printout_hold_the_rows_chosen();
  void the_newest_draw_is_at_the_bottom();
  void the_window_names_the_newest_draw();
  void the_chart_answers_the_keyboard();
  void a_screen_reader_reads_the_chart_as_a_table();
};

void TrendPageTest::chart_click_is_the_button_click_data() {
  QTest::addColumn<QString>("chart");
  QTest::addColumn<QString>("group");
  QTest::addColumn<QString>("caption");
  QTest::addColumn<int>("summary_row");  // -1: the caption in the header
  QTest::addColumn<bool>("gold");
  QTest::addColumn<int>("clicks");
  // Rows with -1 click the caption; the others click a cell of the summary under the chart, where
  // 0 is 出现次数, 3 is 最大连出 and 4 is 当前遗漏.
  QTest::newRow("和值 10, caption") << "和值"
                                    << "和值"
                                    << "10" << -1 << false << 1;
  // The second click has to undo the first, as it does on the button.
  QTest::newRow("和值 10, twice: unchecked again") << "和值"
                                                   << "和值"
                                                   << "10" << -1 << false << 2;
  QTest::newRow("跨度 3, 当前遗漏 cell") << "跨度"
                                         << "跨度"
                                         << "3" << 4 << false << 1;
  // Here chart and group differ: the one chart 号码 holds the digit columns of several groups. The
  // digit alone would be ambiguous, so the tag is looked up by group and caption.
  QTest::newRow("digit chart, 百位 0") << "号码"
                                       << "百位"
                                       << "0" << -1 << false << 1;
  QTest::newRow("digit chart, 个位 7, 出现次数 cell") << "号码"
                                                      << "个位"
                                                      << "7" << 0 << false << 1;
  QTest::newRow("二码 12 (exclusion colours)") << "二码"
                                               << "二码"
                                               << "12" << -1 << false << 1;
  QTest::newRow("组三对码 55") << "组三对码"
                               << "组三对码"
                               << "55" << 2 << false << 1;
  // Turns 金选 on in both windows before the clicks, to show that the chart follows that mode as the
  // button does.
  QTest::newRow("百十合 5 with 金选 on") << "百十合"
                                         << "百十合"
                                         << "5" << -1 << true << 1;
  QTest::newRow("大中小 小中大, 最大连出 cell") << "大中小"
                                                << "大中小"
                                                << "小中大" << 3 << false << 1;
}

void TrendPageTest::chart_click_is_the_button_click() {
  QFETCH(QString, chart);
  QFETCH(QString, group);
  QFETCH(QString, caption);
  QFETCH(int, summary_row);
  QFETCH(bool, gold);
  QFETCH(int, clicks);
  Store store;
  const int tag = panel::tag_of_caption(to_utf8(group), to_utf8(caption));
  // Guards against a misspelt group or caption in the rows above, which would otherwise look like
  // a fault of the chart.
  QVERIFY(tag > 0);
  history::TrendChoice choice;
  // Fills choice through the reference and reports by its result whether the name was known.
  QVERIFY(history::parse_trend_name(to_utf8(chart), choice));

  // Two complete windows get the same preparation, then one is clicked on the chart and the other
  // on the button. Whatever differs afterwards comes from the way of clicking.
  Harness by_chart, by_button;
  // Something checked already, so the click is one step of a scheme.
  for (Harness* h : {&by_chart, &by_button}) {
    testing::click_condition(*h->window, panel::tag_of_caption("奇偶比", "2:1"));
    if (gold) h->window->model().set_gold(true);
  }
  TrendPage* page = open_page(by_chart, choice);
  TrendView* view = page->view();
  // The pointer is tested first, so a missing chart fails the check and does not crash it.
  QVERIFY(view->chart() && view->chart()->rows() == 100);
  const int column = column_of(*view->chart(), tag);
  QVERIFY(column >= 0);
  for (int i = 0; i < clicks; ++i) {
    // Worked out anew for each click, so it fits the view as it stands at that moment.
    const QPoint at = point_of(view, column, summary_row);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    testing::click_condition(*by_button.window, tag);
  }
  // An odd number of clicks leaves the condition checked, an even number unchecked. This is tested
  // by itself because two windows that both ignored the clicks would still agree.
  QCOMPARE(by_chart.window->model().is_checked(tag), clicks % 2 == 1);
  QVERIFY(by_chart.window->model().state() == by_button.window->model().state());
  // Checking a value can also affect the select-all box of its group, so that box is compared as
  // well.
  QCOMPARE(by_chart.window->model().is_select_all_checked(panel::select_all_for_tag(tag)),
           by_button.window->model().is_select_all_checked(panel::select_all_for_tag(tag)));
  QCOMPARE(by_chart.window->scheme_bar()->count_label()->text(),
           by_button.window->scheme_bar()->count_label()->text());

  // The same scheme file, byte for byte.
  const QString a = store.dir.filePath(QStringLiteral("a.json"));
  const QString b = store.dir.filePath(QStringLiteral("b.json"));
  QVERIFY(by_chart.window->scheme_bar()->save_scheme(a));
  QVERIFY(by_button.window->scheme_bar()->save_scheme(b));
  QCOMPARE(read_all(a), read_all(b));
  // Without this, two saves that wrote nothing would pass as equal.
  QVERIFY(!read_all(a).isEmpty());
}

void TrendPageTest::a_value_that_cannot_be_pressed_says_why() {
  Store store;
  Harness h;
  TrendPage* page = open_page(h, {history::TrendKind::group, panel::GroupId::spread});
  // A copy and not a reference, as it has to keep the state from before the click.
  const panel::PanelState before = h.window->model().state();
  const int tag = panel::tag_of_caption("散度", "4");
  const QPoint at = point_of(page->view(), column_of(*page->view()->chart(), tag), -1);
  QTest::mouseClick(page->view()->viewport(), Qt::LeftButton, {}, at);
  QVERIFY(h.window->model().state() == before);
  // The click changes nothing, so the status line must explain it: it names 启用金选 as what is needed
  // and the value that was pressed.
  QVERIFY(page->status()->text().contains(QStringLiteral("启用金选")));
  QVERIFY(page->status()->text().contains(QStringLiteral("散度 4")));
}

void TrendPageTest::saved_table_is_the_command_text() {
  Store store;
  Harness h;
  TrendPage* page = open_page(h, {history::TrendKind::group, panel::GroupId::parity_pattern});
  page->set_last(30);
  page->refresh_chart();

  QProcess cli;
  cli.start(QStringLiteral(NUMSIEVE_CLI_PATH),
            {QStringLiteral("trend"), QStringLiteral("--lottery"), QStringLiteral("3d"),
             QStringLiteral("--group"), QStringLiteral("奇偶形态"), QStringLiteral("--last"),
             QStringLiteral("30"), QStringLiteral("--db"), store.path});
  QVERIFY(cli.waitForFinished(20000));
  QCOMPARE(cli.exitCode(), 0);
  const QByteArray printed = cli.readAllStandardOutput();
  QCOMPARE(QByteArray::fromStdString(page->table_text()), printed);

  const QString path = store.dir.filePath(QStringLiteral("trend.txt"));
  h.script->paths[FileKind::table_save].push_back(path);
  page->save_table();
  QCOMPARE(h.script->asked[FileKind::table_save], 1);
  auto expected = utf8_to_gbk(results::to_crlf(printed.toStdString()));
  QVERIFY(bool(expected));
  QCOMPARE(read_all(path), QByteArray::fromStdString(*expected));
}

void TrendPageTest::picture_and_printout_hold_the_rows_chosen() {
  Store store;
  Harness h;
  TrendPage* page = open_page(h, {});
  const TrendPainter* painter = page->view()->chart_painter();
  const auto [first, end] = page->view()->visible_rows();
  QVERIFY(end - first > 3 && end - first < 100);
  QCOMPARE(end, 100);

  const QString shown = store.dir.filePath(QStringLiteral("shown.png"));
  h.script->paths[FileKind::image_save].push_back(shown);
  page->export_image();
  QCOMPARE(h.script->asked[FileKind::image_save], 1);
  QImage image(shown);
  QCOMPARE(image.size(), painter->size_for_rows(end - first));
  // Its title names the rows it holds, and its summary counts those rows
  // only (not the 100 of the chart).
  const history::TrendChart& chart = *page->view()->chart();
  QCOMPARE(page->export_title(), QStringLiteral("走势图：福彩3D，号码，%1 – 2026100 期，共 %2 期")
                                     .arg(chart.draws()[std::size_t(first)].issue)
                                     .arg(end - first));
  const auto painted = [&](const std::vector<history::TrendSummary>& summary) {
    QImage i(image.size(), QImage::Format_RGB32);
    QPainter p(&i);
    painter->paint_picture(p, i.size(), first, end, page->export_title(), summary);
    return i;
  };
  QVERIFY(history::trend_summary(chart, first, end) != chart.summary);
  QCOMPARE(image.convertToFormat(QImage::Format_RGB32),
           painted(history::trend_summary(chart, first, end)));
  QVERIFY(image.convertToFormat(QImage::Format_RGB32) != painted(chart.summary));

  page->set_export_all(true);
  const QString all = store.dir.filePath(QStringLiteral("all.png"));
  h.script->paths[FileKind::image_save].push_back(all);
  page->export_image();
  QCOMPARE(QImage(all).size(), painter->size_for_rows(100));
  QVERIFY(h.script->warned.empty());

  // 冷热 off changes the picture, not its size.
  const QImage hot = page->chart_image();
  page->set_heat(false);
  const QImage plain = page->chart_image();
  QCOMPARE(plain.size(), hot.size());
  QVERIFY(plain != hot);

  const QString pdf = store.dir.filePath(QStringLiteral("chart.pdf"));
  h.script->print_files.push_back(pdf);
  page->print_chart();
  QCOMPARE(h.script->print_asked, 1);
  const QByteArray bytes = read_all(pdf);
  QVERIFY(bytes.startsWith("%PDF"));
  // 100 rows do not fit on one landscape page.
  QVERIFY(bytes.count("/Type /Page") - bytes.count("/Type /Pages") >= 2);

  // A cancelled dialog prints nothing and says nothing.
  page->print_chart();
  QCOMPARE(h.script->print_asked, 2);
  QVERIFY(h.script->warned.empty());
}

void TrendPageTest::the_newest_draw_is_at_the_bottom() {
  Store store;
  Harness h;
  TrendPage* page = open_page(h, {history::TrendKind::group, panel::GroupId::digit_sum});
  TrendView* view = page->view();
  QCOMPARE(view->visible_rows().second, 100);
  QCOMPARE(view->chart()->draws().back().issue, 2026100);
  view->verticalScrollBar()->setValue(0);
  QCOMPARE(view->visible_rows().first, 0);
  // Another lottery without draws: an empty chart and a line saying so.
  page->set_lottery(history::Lottery::pl3);
  page->refresh_chart();
  QCOMPARE(view->chart()->rows(), 0);
  QVERIFY(page->status()->text().contains(QStringLiteral("导入开奖")));
  h.script->paths[FileKind::table_save].push_back(store.dir.filePath(QStringLiteral("x.txt")));
  page->save_table();
  QCOMPARE(h.script->asked[FileKind::table_save], 0);
  QCOMPARE(h.script->informed.size(), std::size_t(1));
}

// Above the result radios: the newest stored draw of the lottery chosen
// last; it follows the choice and draws added to the store.
void TrendPageTest::the_window_names_the_newest_draw() {
  Store store;
  Harness h;
  MainWindow& w = *h.window;
  w.resize(1280, 1018);
  QLabel* news = w.result_pages()->header()->news_line();
  const auto newest = [&store](history::Lottery l) {
    auto s = history::HistoryStore::open(to_utf8(store.path));
    return (*s)->last(l, 1).value().back();
  };
  const history::Draw draw = newest(history::Lottery::fc3d);
  const QString line = to_q(history::latest_draw_text(history::Lottery::fc3d, draw));
  QTRY_COMPARE(news->accessibleName(), line);
  QTRY_VERIFY(news->isVisible());
  QCOMPARE(news->text(), line);  // room enough: whole
  QVERIFY(!news->geometry().intersects(w.resolution_box()->geometry()));
  for (int i = 0; i < 6; ++i)
    QVERIFY(!news->geometry().intersects(w.result_pages()->header()->radio(i)->geometry()));
  // 排列3 on the 走势图 page: nothing stored yet; then a draw arrives.
  TrendPage* page = open_page(h, {});
  QComboBox* lottery = page->findChild<QComboBox*>(QStringLiteral("trend_lottery"));
  lottery->setCurrentIndex(1);
  emit lottery->activated(1);
  QCOMPARE(news->accessibleName(), QStringLiteral("排列3 还没有开奖记录"));
  {
    auto s = history::HistoryStore::open(to_utf8(store.path));
    const std::vector<history::Draw> arrived = {{25120, "2025-04-30", 7}};
    QVERIFY((*s)->merge(history::Lottery::pl3, arrived).ok());
  }
  QTRY_COMPARE(news->accessibleName(), QStringLiteral("排列3 最新一期：第25120期 007"));
}

// The cell cursor moves with the arrows, Page Up/Down and Home/End, stays in
// sight, and Space checks the condition of its value (the button's own
// press: Ctrl+Z takes it back); Enter the same.
void TrendPageTest::the_chart_answers_the_keyboard() {
  Store store;
  Harness h;
  MainWindow& w = *h.window;
  TrendPage* page = open_page(h, {history::TrendKind::group, panel::GroupId::digit_sum});
  TrendView* view = page->view();
  w.activateWindow();
  QTRY_VERIFY_WITH_TIMEOUT(QApplication::activeWindow() == &w, 10000);
  view->setFocus(Qt::TabFocusReason);
  QVERIFY(view->hasFocus());
  const history::TrendChart& chart = *view->chart();
  // On the newest draw, the first value.
  QCOMPARE(view->cursor_row(), 99);
  QCOMPARE(view->cursor_column(), 0);
  QTest::keyClick(view, Qt::Key_Right);
  QTest::keyClick(view, Qt::Key_Right);
  QCOMPARE(view->cursor_column(), 2);
  QTest::keyClick(view, Qt::Key_Up);
  QCOMPARE(view->cursor_row(), 98);
  QTest::keyClick(view, Qt::Key_PageUp);
  const int page_rows = 98 - view->cursor_row();
  QVERIFY(page_rows >= 1);
  QVERIFY(!view->cell_rect(view->cursor_row(), 2).isEmpty());
  QTest::keyClick(view, Qt::Key_Home, Qt::ControlModifier);
  QCOMPARE(view->cursor_row(), 0);
  QCOMPARE(view->verticalScrollBar()->value(), 0);
  QVERIFY(!view->cell_rect(0, 2).isEmpty());
  QTest::keyClick(view, Qt::Key_End);
  QCOMPARE(view->cursor_column(), chart.columns() - 1);
  QVERIFY(!view->cell_rect(0, chart.columns() - 1).isEmpty());  // scrolled sideways
  QTest::keyClick(view, Qt::Key_End, Qt::ControlModifier);
  QCOMPARE(view->cursor_row(), chart.rows() + 4);  // the last summary row
  QTest::keyClick(view, Qt::Key_Home);
  QTest::keyClick(view, Qt::Key_Right);
  // Space: 和值 1, as its button's press.
  const int tag = chart.tags[1];
  QVERIFY(!w.model().is_checked(tag));
  QTest::keyClick(view, Qt::Key_Space);
  QVERIFY(w.model().is_checked(tag));
  QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
  QVERIFY(!w.model().is_checked(tag));
  QTest::keyClick(view, Qt::Key_Return);
  QVERIFY(w.model().is_checked(tag));
  QCOMPARE(w.scheme_bar()->count_label()->text(),
           to_q(results::live_count_text(w.model().state())));
}

// Over the accessibility interface the chart is a table of the draws and the
// summary rows; each cell names its issue, value and 遗漏; the cursor's cell is
// the focused one, and a cell's action presses the value.
void TrendPageTest::a_screen_reader_reads_the_chart_as_a_table() {
  Store store;
  Harness h;
  MainWindow& w = *h.window;
  TrendPage* page = open_page(h, {});
  TrendView* view = page->view();
  const history::TrendChart& chart = *view->chart();
  QAccessibleInterface* table = QAccessible::queryAccessibleInterface(view);
  QVERIFY(table);
  QCOMPARE(table->role(), QAccessible::Table);
  QCOMPARE(table->text(QAccessible::Name), QStringLiteral("走势图"));
  QAccessibleTableInterface* t = table->tableInterface();
  QVERIFY(t);
  QCOMPARE(t->rowCount(), 105);
  QCOMPARE(t->columnCount(), 30);
  QCOMPARE(table->childCount(), 105 * 30);
  for (const auto& [row, column] :
       std::vector<std::pair<int, int>>{{0, 0}, {57, 13}, {99, 29}, {100, 4}, {104, 29}}) {
    QAccessibleInterface* cell = t->cellAt(row, column);
    QVERIFY(cell);
    QCOMPARE(cell->role(), QAccessible::Cell);
    QCOMPARE(cell->text(QAccessible::Name), to_q(history::trend_cell_name(chart, row, column)));
    QCOMPARE(cell->tableCellInterface()->rowIndex(), row);
    QCOMPARE(cell->tableCellInterface()->columnIndex(), column);
    QCOMPARE(cell->parent(), table);
    QCOMPARE(table->indexOfChild(cell), row * 30 + column);
    QCOMPARE(table->child(row * 30 + column), cell);
  }
  QCOMPARE(t->rowDescription(0), to_q(history::trend_row_name(chart, 0)));
  QCOMPARE(t->columnDescription(13), QStringLiteral("十位 3"));
  // A cell in sight has its place on the screen.
  QVERIFY(!t->cellAt(99, 0)->rect().isEmpty());
  // The cursor's cell is the focused child.
  w.activateWindow();
  QTRY_VERIFY_WITH_TIMEOUT(QApplication::activeWindow() == &w, 10000);
  view->setFocus(Qt::TabFocusReason);
  QTest::keyClick(view, Qt::Key_Left);  // stays at the first value
  QTest::keyClick(view, Qt::Key_Up);
  QAccessibleInterface* focused = table->focusChild();
  QVERIFY(focused);
  QCOMPARE(focused, t->cellAt(98, 0));
  QVERIFY(focused->state().focused);
  // The action of 百位 5's cell presses 百位 5.
  QAccessibleInterface* five = t->cellAt(50, 5);
  QVERIFY(five->actionInterface());
  five->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  QVERIFY(w.model().is_checked(chart.tags[5]));
  // A new chart, new cells.
  page->choose({history::TrendKind::group, panel::GroupId::span});
  page->refresh_chart();
  QCOMPARE(t->columnCount(), 10);
  QCOMPARE(t->cellAt(0, 0)->text(QAccessible::Name),
           to_q(history::trend_cell_name(*view->chart(), 0, 0)));
}

QTEST_MAIN(TrendPageTest)
#include "trend_page_test.moc"
