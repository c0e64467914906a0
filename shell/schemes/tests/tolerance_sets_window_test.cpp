// 容错组 and 多方案合并 in the window: the editor builds sets from the list
// and from clicks on the rows' labels, the live count and the run follow, the
// single 容错 box steps aside while sets exist; the merge dialog reads schemes
// and lists, refuses what cannot join, and shows and saves the report
// numsieve-cli merge prints for the same files and seed.

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include "common/gbk.h"
#include "panel/catalogue.h"
#include "shell/conditions/condition_frame.h"
#include "shell/frame/toolbar.h"
#include "shell/results/result_page.h"
#include "shell/schemes/merge_dialog.h"
#include "shell/schemes/scheme_bar.h"
#include "shell/schemes/tolerance_sets_editor.h"
#include "shell/testing/test_support.h"

using namespace numsieve;
using namespace numsieve::shell;
using numsieve::shell::testing::click_condition;
using numsieve::shell::testing::Harness;

namespace {

QString scheme_path(const char* name) {
  return QString::fromUtf8(NUMSIEVE_SCHEME_DIR) + QLatin1Char('/') + QString::fromUtf8(name);
}

QByteArray cli(const QStringList& args) {
  QProcess p;
  p.start(QStringLiteral(NUMSIEVE_CLI_PATH), args);
  if (!p.waitForFinished(30000) || p.exitCode() != 0) return "<failed>";
  return p.readAllStandardOutput();
}

}  // namespace

class ToleranceSetsWindowTest : public QObject {
  Q_OBJECT
 private slots:
  void editor_builds_sets_from_labels_and_list();
  void names_and_ranges_stay_valid();
  void merge_dialog_shows_the_cli_report();
  void merge_dialog_refuses_what_cannot_join();
};

void ToleranceSetsWindowTest::editor_builds_sets_from_labels_and_list() {
  Harness h;
  MainWindow& w = *h.window;
  for (int t : {panel::tag_of_caption("百位", "1"), panel::tag_of_caption("十位", "2"),
                panel::tag_of_caption("个位", "3")})
    click_condition(w, t);
  ToleranceSetsEditor* editor = w.scheme_bar()->tolerance_sets_editor();
  w.scheme_bar()->tolerance_sets_action()->trigger();
  QVERIFY(editor->isVisible());
  // A click on a label before any set exists says what to do first.
  QWidget* hundreds = w.condition_frame()->caption(panel::GroupId::hundreds);
  QVERIFY(hundreds);
  QTest::mouseClick(hundreds, Qt::LeftButton);
  QCOMPARE(editor->note_label()->text(),
           QStringLiteral("请先新建一个容错组，再点击条件名称把条件加入。"));
  QVERIFY(w.model().state().tolerance_sets.empty());

  QTest::mouseClick(editor->add_button(), Qt::LeftButton);
  QCOMPARE(editor->current(), 0);
  QTest::mouseClick(hundreds, Qt::LeftButton);  // 百位 into the set by its label
  // 十位 from the list: the rows are the checked groups in run order.
  QListWidget* groups = editor->groups_list();
  QCOMPARE(groups->count(), 3);
  QCOMPARE(groups->item(0)->checkState(), Qt::Checked);
  groups->item(1)->setCheckState(Qt::Checked);
  const auto& sets = w.model().state().tolerance_sets;
  QCOMPARE(sets.size(), std::size_t(1));
  QCOMPARE(sets[0].groups,
           panel::group_bit(panel::GroupId::hundreds) | panel::group_bit(panel::GroupId::tens));
  // The single tolerance box steps aside while sets exist.
  QVERIFY(!w.scheme_bar()->tolerance_box()->isEnabled());
  // [0, 1] over 百位 and 十位, 个位 strict: 123 and the 18 with one of the
  // first two digits changed.
  editor->max_box()->setValue(1);
  QCOMPARE(w.model().state().tolerance_sets[0].max, 1);
  QCOMPARE(w.scheme_bar()->count_label()->text(), QStringLiteral("当前条件：19 注"));
  QCOMPARE(editor->count_label()->text(), QStringLiteral("当前条件：19 注"));
  // min 1: at least one miss among them, 123 drops out.
  editor->min_box()->setValue(1);
  QCOMPARE(w.scheme_bar()->count_label()->text(), QStringLiteral("当前条件：18 注"));
  w.toolbar()->run_action()->trigger();
  const std::string report = w.result_pages()->report_text();
  QVERIFY(report.find("容错组 组1（百位 十位）：允许每注不符合1～1个条件\r\n") !=
          std::string::npos);
  QVERIFY(report.find("其余条件：每注必须全部符合\r\n") != std::string::npos);
  QVERIFY(report.find("\r\n023 组1×百位\r\n") != std::string::npos);
  // A second click on the label takes the group out again.
  QTest::mouseClick(hundreds, Qt::LeftButton);
  QCOMPARE(w.model().state().tolerance_sets[0].groups, panel::group_bit(panel::GroupId::tens));
  // Removing the last set gives the box back.
  QTest::mouseClick(editor->remove_button(), Qt::LeftButton);
  QVERIFY(w.model().state().tolerance_sets.empty());
  QVERIFY(w.scheme_bar()->tolerance_box()->isEnabled());
  QCOMPARE(editor->current(), -1);
}

void ToleranceSetsWindowTest::names_and_ranges_stay_valid() {
  Harness h;
  MainWindow& w = *h.window;
  ToleranceSetsEditor* editor = w.scheme_bar()->tolerance_sets_editor();
  w.scheme_bar()->tolerance_sets_action()->trigger();
  QTest::mouseClick(editor->add_button(), Qt::LeftButton);
  QTest::mouseClick(editor->add_button(), Qt::LeftButton);
  QCOMPARE(editor->current(), 1);
  // The name of the other set is refused, and the box shows the name kept.
  editor->name_box()->setText(QStringLiteral("组1"));
  emit editor->name_box()->editingFinished();
  QCOMPARE(QString::fromStdString(w.model().state().tolerance_sets[1].name), QStringLiteral("组2"));
  QCOMPARE(editor->note_label()->text(), QStringLiteral("已经有同名的容错组。"));
  editor->name_box()->setText(QStringLiteral("冷门"));
  emit editor->name_box()->editingFinished();
  QCOMPARE(QString::fromStdString(w.model().state().tolerance_sets[1].name),
           QStringLiteral("冷门"));
  // An empty set allows nothing more than [0, 0].
  QCOMPARE(editor->max_box()->maximum(), 0);
  // Eight sets at most.
  for (int i = 0; i < 10; ++i) editor->add_button()->click();
  QCOMPARE(w.model().state().tolerance_sets.size(), panel::kMaxToleranceSets);
  QVERIFY(!editor->add_button()->isEnabled());
  // Reset takes them all away.
  w.model().reset_panel();
  QVERIFY(w.model().state().tolerance_sets.empty());
  QCOMPARE(editor->sets_list()->count(), 0);
}

void ToleranceSetsWindowTest::merge_dialog_shows_the_cli_report() {
  Harness h;
  MainWindow& w = *h.window;
  w.scheme_bar()->merge_action()->trigger();
  MergeDialog* d = w.scheme_bar()->merge_dialog();
  QVERIFY(d->isVisible());
  h.script->paths[FileKind::scheme_open] = {scheme_path("merge_sum.json"),
                                            scheme_path("merge_span.json")};
  h.script->paths[FileKind::text_open] = {scheme_path("merge_list.txt")};
  d->add_scheme_with_dialog();
  d->add_scheme_with_dialog();
  d->add_list_with_dialog();
  QCOMPARE(d->sources().size(), std::size_t(3));
  // All three by default, as numsieve-cli.
  QCOMPARE(d->at_least_box()->value(), 3);
  QCOMPARE(d->at_most_box()->value(), 3);
  d->at_least_box()->setValue(2);
  d->seed_box()->setValue(5);
  d->merge();
  const QByteArray expected =
      cli({QStringLiteral("merge"), scheme_path("merge_sum.json"), scheme_path("merge_span.json"),
           scheme_path("merge_list.txt"), QStringLiteral("--agree"), QStringLiteral("2-3"),
           QStringLiteral("--seed"), QStringLiteral("5")});
  QCOMPARE(QByteArray::fromStdString(d->report()), expected);
  QVERIFY(d->report().find("未选明细：") != std::string::npos);

  // 保存 writes the report as a result report is written: GBK, CR LF.
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("合并.txt"));
  h.script->paths[FileKind::report_save] = {file};
  d->save();
  QFile saved(file);
  QVERIFY(saved.open(QIODevice::ReadOnly));
  const QByteArray bytes = saved.readAll();
  QVERIFY(bytes.contains(QByteArray::fromStdString(*utf8_to_gbk(d->report()))));
  QVERIFY(h.script->warned.empty());
}

void ToleranceSetsWindowTest::merge_dialog_refuses_what_cannot_join() {
  Harness h;
  MergeDialog* d = h.window->scheme_bar()->merge_dialog();
  QVERIFY(d->add_file(scheme_path("merge_sum.json")));
  // A 组选 scheme with a 直选 one, a broken set, a file that is not there.
  QVERIFY(!d->add_file(scheme_path("merge_group.json")));
  QVERIFY(h.script->warned.back().contains(QStringLiteral("只能合并同一类")));
  QVERIFY(!d->add_file(scheme_path("bad_tolerance_sets.json")));
  QVERIFY2(h.script->warned.back().contains(QStringLiteral("已经在第 1 个容错组中")),
           qPrintable(h.script->warned.back()));
  QVERIFY(!d->add_file(QStringLiteral("/nonexistent/a.json")));
  QCOMPARE(d->sources().size(), std::size_t(1));
  // Nothing merged yet: 保存 says so.
  d->save();
  QVERIFY(h.script->informed.back().contains(QStringLiteral("请先按“合并”")));
}

QTEST_MAIN(ToleranceSetsWindowTest)
#include "tolerance_sets_window_test.moc"
