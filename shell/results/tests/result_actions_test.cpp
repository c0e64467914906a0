// The toolbar's run, the classification radios, keep-aside with 取 交 集, save
// and import, driven through the real main window with scripted dialogs.

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <set>

#include "common/gbk.h"
#include "engine/inputs.h"
#include "engine/run.h"
#include "panel/catalogue.h"
#include "results/empty_cause.h"
#include "results/report.h"
#include "shell/common/text_bridge.h"
#include "shell/conditions/input_pages.h"
#include "shell/conditions/method_bar.h"
#include "shell/frame/toolbar.h"
#include "shell/results/result_page.h"
#include "shell/results/selection_session.h"
#include "shell/testing/test_support.h"

using namespace numsieve;
using namespace numsieve::shell;
using numsieve::shell::testing::click_condition;
using numsieve::shell::testing::Harness;

namespace {

// Goes through the toolbar action, as a user would. The inputs in these tests are far below the
// size that moves a run to its own thread, so the result is in when this returns and the tests
// check it without waiting.
void run_from_toolbar(MainWindow& w) { w.toolbar()->run_action()->trigger(); }

// A file that cannot be opened reads as empty, the same as an empty file, so callers compare with
// content that is not empty.
QByteArray read_all(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readAll();
}

// Text that GBK cannot hold becomes a marker instead of an empty array; an empty one would equal
// what read_all gives for a missing file and let a comparison pass.
QByteArray gbk(const std::string& utf8) {
  auto r = numsieve::utf8_to_gbk(utf8);
  return r.ok() ? QByteArray::fromStdString(r.value()) : QByteArray("<not gbk>");
}

// Drops order and duplicates, so a test that cares about repeats has to compare the sizes as well.
std::set<std::string> as_set(const std::vector<std::string>& v) { return {v.begin(), v.end()}; }

}  // namespace

class ResultActionsTest : public QObject {
  Q_OBJECT
 private slots:
  void result_box_starts_with_a_notice();
  void run_fills_the_box_with_the_core_report();
  void run_writes_normalised_boxes_back();
  void classification_radios_rebuild_the_report();
  void keep_aside_twice_then_intersect();
  void keep_aside_that_keeps_nothing_says_why();
  void an_empty_intersection_is_named_beside_the_report();
  void save_creates_then_appends_gbk();
  void save_cancelled_writes_nothing();
  void save_as_one_bet_a_line_replaces_after_asking();
  void import_loads_the_file_and_cancel_keeps_the_box();
};

// Holds the page's constructor to two things: its closing refresh must not clear the notice, and
// the busy strips must be hidden explicitly, since busy_shown looks at that setting.
void ResultActionsTest::result_box_starts_with_a_notice() {
  Harness h;
  QCOMPARE(h.window->result_pages()->result_box()->toPlainText(), ResultPages::first_notice());
  QVERIFY(!h.window->result_pages()->busy_shown());
}

void ResultActionsTest::run_fills_the_box_with_the_core_report() {
  Harness h;
  MainWindow& w = *h.window;
  for (int t : {panel::tag_of_caption("百位", "3"), panel::tag_of_caption("百位", "5"),
                panel::tag_of_caption("百位", "0"), panel::tag_of_caption("和值", "12"),
                panel::tag_of_caption("和值", "13"), panel::tag_of_caption("废码", "7")})
    click_condition(w, t);
  w.result_pages()->setCurrentIndex(1);  // the run brings the result page back
  run_from_toolbar(w);

  panel::RandomSource unused(1);
  const panel::PanelState s = w.model().snapshot();
  const std::vector<std::string> expected_list = engine::run_selection(s, unused).result_list;
  QCOMPARE(w.session().result_list(), expected_list);
  QVERIFY(!expected_list.empty());
  const std::string expected = results::show_report(s, expected_list);
  QCOMPARE(w.result_pages()->report_text(), expected);
  QVERIFY(w.result_pages()->report_text().find("百位：3 5 0 \r\n") != std::string::npos);
  QCOMPARE(w.result_pages()->currentIndex(), 0);
  QVERIFY(!w.result_pages()->busy_shown());

  // No survivors: the two-line message and nothing else.
  w.toolbar()->reset_action()->trigger();
  click_condition(w, panel::tag_of_caption("百位", "1"));
  click_condition(w, panel::tag_of_caption("废码", "1"));
  run_from_toolbar(w);
  QCOMPARE(w.result_pages()->report_text(), std::string(results::kEmptyReport));
}

void ResultActionsTest::run_writes_normalised_boxes_back() {
  Harness h;
  MainWindow& w = *h.window;
  QTest::mouseClick(w.method_bar()->method_radio(panel::Method::free_digits), Qt::LeftButton);
  DigitBox* box = w.input_pages()->digits_box();
  QTest::mouseClick(box, Qt::LeftButton);
  QTest::keyClicks(box, QStringLiteral("3311"));
  run_from_toolbar(w);
  // The expected text comes from the core's own normaliser, so the test follows its rules. What is
  // checked here is that finish_run puts the boxes, as the run read them, back into the panel.
  const std::string normalised = engine::normalise_digit_box("3311");
  QCOMPARE(box->text(), to_q(normalised));
  // Repeats add nothing: two different digits over three places give 2 x 2 x 2 = 8 numbers.
  QCOMPARE(w.session().result_list().size(), std::size_t{8});  // digits 1 and 3 only
}

void ResultActionsTest::classification_radios_rebuild_the_report() {
  Harness h;
  MainWindow& w = *h.window;
  // Before any run the list is empty: a radio replaces the notice by the
  // empty-result text.
  QTest::mouseClick(w.result_pages()->classification_radio(panel::Classification::span),
                    Qt::LeftButton);
  QCOMPARE(w.result_pages()->report_text(), std::string(results::kEmptyReport));
  for (int t : {panel::tag_of_caption("百位", "1"), panel::tag_of_caption("百位", "2"),
                panel::tag_of_caption("跨度", "1")})
    click_condition(w, t);
  run_from_toolbar(w);
  const std::vector<std::string> list = w.session().result_list();
  for (int c = 0; c < 6; ++c) {
    const auto cls = static_cast<panel::Classification>(c);
    QTest::mouseClick(w.result_pages()->classification_radio(cls), Qt::LeftButton);
    panel::PanelState s = w.model().snapshot();
    QCOMPARE(s.classification, cls);
    QCOMPARE(w.result_pages()->report_text(), results::show_report(s, list));
  }
  QVERIFY(w.result_pages()->report_text().find("大小比为") != std::string::npos);
  // The radios rebuild from the kept list, not a new run: a new condition
  // shows in the header while the numbers stay.
  click_condition(w, panel::tag_of_caption("个位", "1"));
  QTest::mouseClick(w.result_pages()->classification_radio(panel::Classification::regular),
                    Qt::LeftButton);
  QCOMPARE(w.session().result_list(), list);
  QVERIFY(w.result_pages()->report_text().find("个位：1 \r\n") != std::string::npos);
}

void ResultActionsTest::keep_aside_twice_then_intersect() {
  Harness h;
  MainWindow& w = *h.window;
  InputPages* in = w.input_pages();
  click_condition(w, panel::tag_of_caption("百位", "1"));  // 200 numbers
  click_condition(w, panel::tag_of_caption("百位", "2"));
  run_from_toolbar(w);
  const std::vector<std::string> first = w.session().result_list();
  QCOMPARE(first.size(), std::size_t{200});
  w.toolbar()->keep_aside_action()->trigger();
  // The example text went; the box holds the first result.
  QVERIFY(!in->base_box()->plain_text().contains(QStringLiteral("例如")));
  QVERIFY(in->base_box()->plain_text().startsWith(QStringLiteral("100 101 ")));

  click_condition(w, panel::tag_of_caption("百位", "1"));
  click_condition(w, panel::tag_of_caption("百位", "2"));
  click_condition(w, panel::tag_of_caption("十位", "1"));  // 100 numbers
  run_from_toolbar(w);
  const std::vector<std::string> second = w.session().result_list();
  QCOMPARE(second.size(), std::size_t{100});
  w.toolbar()->keep_aside_action()->trigger();
  click_condition(w, panel::tag_of_caption("十位", "1"));

  QTest::mouseClick(w.method_bar()->method_radio(panel::Method::base_set), Qt::LeftButton);
  QTest::mouseClick(in->intersect_box(), Qt::LeftButton);
  run_from_toolbar(w);
  std::set<std::string> expected;
  for (const std::string& n : first)
    if (as_set(second).count(n)) expected.insert(n);
  QCOMPARE(expected.size(), std::size_t{20});
  QCOMPARE(as_set(w.session().result_list()), expected);
  QCOMPARE(w.session().result_list().size(), expected.size());  // each once
}

// 大底 with 取 交 集 and no condition, one result kept aside: nothing
// survives, and a line above the report (whose text stays as written) says
// that 取 交 集 is why. It stays for a new classification, and goes with a
// run that keeps numbers and with 重置.
void ResultActionsTest::an_empty_intersection_is_named_beside_the_report() {
  Harness h;
  MainWindow& w = *h.window;
  w.resize(1280, 1018);
  w.show();
  QVERIFY(QTest::qWaitForWindowExposed(&w));
  QTRY_COMPARE(w.canvas()->size(), QSize(1280, 1018));
  ResultPages* pages = w.result_pages();
  QLabel* note = pages->note();
  click_condition(w, 1);  // 百位 1: 100 numbers
  run_from_toolbar(w);
  QVERIFY(!note->isVisible());
  const int box_bottom = pages->result_box()->geometry().bottom();
  w.toolbar()->keep_aside_action()->trigger();
  click_condition(w, 1);
  QTest::mouseClick(w.method_bar()->method_radio(panel::Method::base_set), Qt::LeftButton);
  QTest::mouseClick(w.input_pages()->intersect_box(), Qt::LeftButton);
  run_from_toolbar(w);
  QCOMPARE(pages->report_text(), std::string(results::kEmptyReport));
  QVERIFY(note->isVisible());
  QCOMPARE(note->text(), to_q(results::intersect_empty_line(w.model().state(), 0)));
  QVERIFY(note->text().contains(QStringLiteral("取 交 集")));
  // Above the box, whole, and not over it.
  QVERIFY(note->geometry().bottom() < pages->result_box()->geometry().top());
  QVERIFY(note->height() >= note->heightForWidth(note->width()));
  // The box gave way: below the note, down to where it ended before.
  QVERIFY(pages->result_box()->geometry().bottom() >= note->parentWidget()->height() - 1);
  QVERIFY(pages->result_box()->geometry().bottom() <= box_bottom);
  QTest::mouseClick(pages->classification_radio(panel::Classification::span), Qt::LeftButton);
  QVERIFY(note->isVisible());
  // Without 取 交 集 the kept result comes back: no note.
  QTest::mouseClick(w.input_pages()->intersect_box(), Qt::LeftButton);
  run_from_toolbar(w);
  QCOMPARE(w.session().result_list().size(), std::size_t{100});
  QVERIFY(!note->isVisible());
  QCOMPARE(pages->result_box()->y(), 0);
  QTest::mouseClick(w.input_pages()->intersect_box(), Qt::LeftButton);
  run_from_toolbar(w);
  QVERIFY(note->isVisible());
  w.toolbar()->reset_action()->trigger();
  QVERIFY(!note->isVisible());
}

void ResultActionsTest::keep_aside_that_keeps_nothing_says_why() {
  Harness h;
  MainWindow& w = *h.window;
  InputPages* in = w.input_pages();
  // Before any run: nothing to keep, and the box is left alone.
  const QString example = in->base_box()->plain_text();
  w.toolbar()->keep_aside_action()->trigger();
  QCOMPARE(h.script->informed.size(), std::size_t{1});
  QVERIFY2(h.script->informed.back().contains(QStringLiteral("选号")),
           qPrintable(h.script->informed.back()));
  QCOMPARE(in->base_box()->plain_text(), example);
  // With 取 交 集 ticked, a result is read as its own intersection: nothing.
  click_condition(w, panel::tag_of_caption("百位", "1"));
  run_from_toolbar(w);
  QTest::mouseClick(w.method_bar()->method_radio(panel::Method::base_set), Qt::LeftButton);
  QTest::mouseClick(in->intersect_box(), Qt::LeftButton);
  w.toolbar()->keep_aside_action()->trigger();
  QCOMPARE(h.script->informed.size(), std::size_t{2});
  QVERIFY2(h.script->informed.back().contains(QStringLiteral("取 交 集")),
           qPrintable(h.script->informed.back()));
  // Without it the numbers are kept and nothing is said.
  QTest::mouseClick(in->intersect_box(), Qt::LeftButton);
  w.toolbar()->keep_aside_action()->trigger();
  QCOMPARE(h.script->informed.size(), std::size_t{2});
  QVERIFY(in->base_box()->plain_text().startsWith(QStringLiteral("100 101 ")));
}

void ResultActionsTest::save_creates_then_appends_gbk() {
  Harness h;
  MainWindow& w = *h.window;
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  const QString path = dir.filePath(QStringLiteral("结果.txt"));
  // A fixed clock: 2021-03-05 09:05:00 and then 2021-03-05 10:00:00.
  int calls = 0;
  testing::ScriptedDialogs dialogs(h.script);
  SelectionSession session(w.model(), h.random, *w.result_pages(), dialogs,
                           [&calls]() -> results::LocalTime {
                             return ++calls == 1 ? results::LocalTime{2021, 3, 5, 9, 5, 0}
                                                 : results::LocalTime{2021, 3, 5, 10, 0, 0};
                           });
  for (const char* group : {"百位", "十位", "个位"})  // one number: 444
    click_condition(w, panel::tag_of_caption(group, "4"));
  session.run();
  const std::string report = w.result_pages()->report_text();
  QCOMPARE(report, std::string("百位：4 \r\n十位：4 \r\n个位：4 \r\n"
                               "符合条件的直选号    共有1注\r\n444 "));
  h.script->paths[FileKind::report_save] = {path, path};
  session.save();
  const std::string created =
      "云算子数码精筛工具   V3.63 版\r\n\r\n2021年3月5日9时5分\r\n" + report + "\r\n";
  QCOMPARE(read_all(path), gbk(created));
  session.save();
  QCOMPARE(read_all(path), gbk(created + "\r\n2021年3月5日10时\r\n" + report));
  QVERIFY(h.script->informed.empty());
}

// The dialog's second type writes the numbers one bet a line, replacing
// the file after asking; the 大底 box's import reads them back.
void ResultActionsTest::save_as_one_bet_a_line_replaces_after_asking() {
  Harness h;
  MainWindow& w = *h.window;
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("上传.txt"));
  for (const char* group : {"百位", "十位"}) click_condition(w, panel::tag_of_caption(group, "4"));
  click_condition(w, panel::tag_of_caption("个位", "5"));
  click_condition(w, panel::tag_of_caption("个位", "0"));
  run_from_toolbar(w);
  h.script->paths[FileKind::report_save] = {path, path, path};
  h.script->types[FileKind::report_save] = {1, 1, 1};
  w.toolbar()->save_action()->trigger();
  QCOMPARE(read_all(path), QByteArray("440\r\n445\r\n"));
  QVERIFY(h.script->replace_asked.empty());
  h.script->replace_answers = {false};
  w.toolbar()->save_action()->trigger();  // 否: the file stays
  QCOMPARE(h.script->replace_asked, std::deque<QString>{path});
  QCOMPARE(read_all(path), QByteArray("440\r\n445\r\n"));
  {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("old");
  }
  h.script->replace_answers = {true};
  w.toolbar()->save_action()->trigger();
  QCOMPARE(read_all(path), QByteArray("440\r\n445\r\n"));
  h.script->paths[FileKind::text_open] = {path};
  QTest::mouseClick(w.method_bar()->method_radio(panel::Method::base_set), Qt::LeftButton);
  QTest::mouseClick(w.input_pages()->import_button(), Qt::LeftButton);
  QCOMPARE(w.input_pages()->base_box()->plain_text(), QStringLiteral("440\n445\n"));
  QVERIFY(h.script->warned.empty());
}

void ResultActionsTest::save_cancelled_writes_nothing() {
  Harness h;
  MainWindow& w = *h.window;
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("r.txt"));
  run_from_toolbar(w);
  h.script->paths[FileKind::report_save] = {path, std::nullopt};
  w.toolbar()->save_action()->trigger();
  const QByteArray once = read_all(path);
  QVERIFY(once.startsWith(gbk("云算子数码精筛工具   V3.63 版\r\n")));
  w.toolbar()->save_action()->trigger();  // cancelled
  QCOMPARE(h.script->asked[FileKind::report_save], 2);
  QCOMPARE(read_all(path), once);
  QVERIFY(h.script->informed.empty());
  QVERIFY(h.script->warned.empty());

  // A path that cannot be created: nothing is written, and a warning says in
  // Chinese what failed and why.
  const QString unwritable = dir.filePath(QStringLiteral("no-such-folder/r.txt"));
  h.script->paths[FileKind::report_save] = {unwritable};
  w.toolbar()->save_action()->trigger();
  QVERIFY(!QFile::exists(unwritable));
  QCOMPARE(h.script->warned.size(), std::size_t{1});
  QCOMPARE(h.script->warned.front(), QStringLiteral("保存失败：无法创建文件“") + unwritable +
                                         QStringLiteral("”：文件或文件夹不存在。"));
}

void ResultActionsTest::import_loads_the_file_and_cancel_keeps_the_box() {
  Harness h;
  MainWindow& w = *h.window;
  InputPages* in = w.input_pages();
  QTest::mouseClick(w.method_bar()->method_radio(panel::Method::base_set), Qt::LeftButton);
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("base.txt"));
  {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(gbk("123，456 789"));
  }
  h.script->paths[FileKind::text_open] = {path};
  QTest::mouseClick(in->import_button(), Qt::LeftButton);
  QCOMPARE(in->base_box()->plain_text(), QStringLiteral("123,456 789"));  // full-width folded
  run_from_toolbar(w);
  QCOMPARE(w.session().result_list(), (std::vector<std::string>{"123", "456", "789"}));

  // Cancelled: the box stays as it is (no reload of the last file, no emptying).
  in->base_box()->set_plain_text(QStringLiteral("111 222"));
  QTest::mouseClick(in->import_button(), Qt::LeftButton);
  QCOMPARE(h.script->asked[FileKind::text_open], 2);
  QCOMPARE(in->base_box()->plain_text(), QStringLiteral("111 222"));

  // A file that cannot be opened: the box keeps its numbers and the user is told.
  h.script->paths[FileKind::text_open] = {dir.filePath(QStringLiteral("missing.txt"))};
  h.script->warned.clear();
  QTest::mouseClick(in->import_button(), Qt::LeftButton);
  QCOMPARE(in->base_box()->plain_text(), QStringLiteral("111 222"));
  QCOMPARE(h.script->warned.size(), std::size_t{1});
  QVERIFY(h.script->warned.front().contains(QStringLiteral("missing.txt")));
  QVERIFY(h.script->warned.front().contains(QStringLiteral("文件或文件夹不存在")));
}

// Supplies main with the application object that widgets need. The moc include after it is
// required because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(ResultActionsTest)
#include "result_actions_test.moc"
