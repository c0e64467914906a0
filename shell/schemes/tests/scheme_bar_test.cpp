// The 方案 bar on the real main window: scheme files open and save the whole
// panel, a file opened in the window runs to the report numsieve-cli prints
// for it, the live count follows every action, 容错 reaches the run, and a
// bad file leaves the panel alone.

#include <QAction>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QProcess>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include "engine/run.h"
#include "panel/catalogue.h"
#include "results/live_count.h"
#include "scheme/scheme.h"
#include "shell/frame/toolbar.h"
#include "shell/results/result_page.h"
#include "shell/schemes/recent_schemes.h"
#include "shell/schemes/scheme_bar.h"
#include "shell/testing/test_support.h"

using namespace numsieve;
using namespace numsieve::shell;
using numsieve::shell::testing::click_condition;
using numsieve::shell::testing::Harness;

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

// Fails on a short write as well as on a failed open. WriteOnly empties a file that is already
// there, and the local QFile closes on return, so the bytes are on disk before a caller opens the
// path.
bool write_file(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Every scheme file the tests use, and the shipped example.
QStringList scheme_files() {
  QStringList files;
  // entryList gives bare names, hence the folder put in front of each. A folder that is not there
  // gives an empty list and no error; opened_file_runs_to_the_cli_report guards against that with
  // its count.
  for (const char* dir :
       {NUMSIEVE_SCHEME_DIR, NUMSIEVE_GOLDEN_DIR, NUMSIEVE_DOCS_DIR, NUMSIEVE_CORPUS_DIR})
    for (const QString& name :
         QDir(QString::fromUtf8(dir)).entryList({QStringLiteral("*.json")}, QDir::Files))
      files << QString::fromUtf8(dir) + QLatin1Char('/') + name;
  return files;
}

// The report is what the tool prints on standard output. A run past 30 seconds or with a non-zero
// exit code gives "<failed>" instead, which no real report equals, so the comparison in the caller
// fails and shows why.
QByteArray cli_report(const QString& scheme, int seed) {
  QProcess p;
  p.start(QStringLiteral(NUMSIEVE_CLI_PATH),
          {QStringLiteral("run"), scheme, QStringLiteral("--seed"), QString::number(seed)});
  if (!p.waitForFinished(30000) || p.exitCode() != 0) return "<failed>";
  return p.readAllStandardOutput();
}

// Panels with every kind of control set, written as schemes.
const char* const kSamples[] = {
    "{}",
    R"({"checked": {"百位": ["3", "5"], "和值": ["12"]}, "tolerance": 1})",
    R"({"type": "组选号", "method": "大底", "base": "123 456 789\r\n147", "intersect": true,
        "to_straight": true, "classification": "跨度"})",
    R"({"method": "胆拖", "banker": "1", "drag": "234", "position": 2, "gold": true,
        "include": ["二码", "组三对码"], "select_all": ["二码"], "checked": {"百十合": ["3"]}})",
    R"({"exclude": true, "compound": ["123", "45", "", "6789"], "single": "111 222",
        "random_pick": true, "pick_count": "7", "digits": "0245"})",
};

// A sample that does not load comes back as the default panel, without an error. A test that
// relies on the sample's content has to check that it loads first. The index is not checked
// against the size of kSamples.
panel::PanelState sample_state(int i) {
  auto s = scheme::load_scheme_text(kSamples[i]);
  return s ? s.value() : panel::PanelState{};
}

}  // namespace

// QtTest runs each private slot as a test, and a slot ending in _data fills the table of rows for
// the slot it is named after. The class holds no data: each test builds its own window or bar, so
// none depends on what another left behind.
class SchemeBarTest : public QObject {
  Q_OBJECT
 private slots:
  void save_then_open_is_the_same_panel_data();
  void save_then_open_is_the_same_panel();
  void opened_file_runs_to_the_cli_report();
  void bad_file_leaves_the_panel_alone_data();
  void bad_file_leaves_the_panel_alone();
  void recent_files_and_drop();
  void recent_list_keeps_only_files_it_could_open_data();
  void recent_list_keeps_only_files_it_could_open();
  void saving_over_a_scheme_asks_first_data();
  void saving_over_a_scheme_asks_first();
  void live_count_follows_every_action();
  void scheme_name_follows_open_save_and_changes();
  void tolerance_box_reaches_the_run();
  void screening_names_every_group();
};

void SchemeBarTest::save_then_open_is_the_same_panel_data() {
  QTest::addColumn<int>("sample");
  for (int i = 0; i < int(std::size(kSamples)); ++i)
    QTest::newRow(qPrintable(QStringLiteral("state%1").arg(i))) << i;
}

// Saves from one window and opens in another, so that nothing but the file can carry the panel
// across. Comparing with the sample too, and not just between the windows, catches a value lost in
// the same way on both sides.
void SchemeBarTest::save_then_open_is_the_same_panel() {
  QFETCH(int, sample);
  // sample_state would hide a load error behind the default panel, and the comparisons below would
  // then pass on an empty scheme.
  QVERIFY(scheme::load_scheme_text(kSamples[sample]).ok());
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("方案.json"));
  Harness a;
  a.window->model().open_state(sample_state(sample));
  QVERIFY(a.window->scheme_bar()->save_scheme(path));
  Harness b;
  QVERIFY(b.window->scheme_bar()->open_scheme(path));
  QVERIFY(b.window->model().state() == a.window->model().state());
  QVERIFY(b.window->model().state() == sample_state(sample));
  QCOMPARE(b.window->model().input_page(), a.window->model().input_page());
  // Sample 1 of the table, state0 aside, allows no misses; state1 is the 大底 one. For a sample with
  // tolerance 1 the spin box must get its maximum before its value, since QSpinBox clamps to its
  // range and would show 0.
  QCOMPARE(b.window->scheme_bar()->tolerance_box()->value(), sample_state(sample).tolerance);
}

// Compares the window's report with the tool's byte for byte. The report is read straight after
// the trigger, so the run has to be finished by the time trigger() returns.
void SchemeBarTest::opened_file_runs_to_the_cli_report() {
  int compared = 0;
  for (const QString& file : scheme_files()) {
    if (!scheme::load_scheme_file(file.toStdString())) continue;  // the error cases
    // A new window for each file starts the random numbers from the seed again, as each new
    // process of the tool does. With a shared window, a scheme with a random pick would depend on
    // the files run before it.
    Harness h;
    QVERIFY2(h.window->scheme_bar()->open_scheme(file), qPrintable(file));
    h.window->toolbar()->run_action()->trigger();
    const QByteArray window = QByteArray::fromStdString(h.window->result_pages()->report_text());
    QCOMPARE(window, cli_report(file, 12345));  // the harness's seed
    ++compared;
  }
  // Without this the test would pass with nothing compared, for example when the folders are empty
  // or every file fails to load.
  QVERIFY(compared > 40);
}

// Each row gives the bytes of the file and a piece of text the warning must hold. Empty bytes mean
// that the file is never written, which is how the last row gets its missing file.
void SchemeBarTest::bad_file_leaves_the_panel_alone_data() {
  QTest::addColumn<QByteArray>("bytes");
  QTest::addColumn<QString>("says");
  // Not written as JSON: a text, which holds no number of three digits.
  QTest::newRow("not_json") << QByteArray("百位 1 2 3") << QStringLiteral("文件里没有三位数的号码");
  // Opens with a brace but breaks off after the key, so it is reported as a broken scheme with its
  // line, unlike the row above, which is taken for a text.
  QTest::newRow("broken_json") << QByteArray("{\"type\": ")
                               << QStringLiteral("这不是方案文件：第 1 行");
  QTest::newRow("unknown_key") << QByteArray(R"({"typ": "直选号"})") << QStringLiteral("typ");
  QTest::newRow("tolerance_out_of_range")
      << QByteArray(R"({"tolerance": 99})") << QStringLiteral("tolerance");
  QTest::newRow("missing") << QByteArray() << QStringLiteral("无法打开方案文件");
}

void SchemeBarTest::bad_file_leaves_the_panel_alone() {
  QFETCH(QByteArray, bytes);
  QFETCH(QString, says);
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("bad.json"));
  if (!bytes.isEmpty()) QVERIFY(write_file(path, bytes));
  Harness h;
  MainWindow& w = *h.window;
  // The panel is given a condition and a 大底 text first: on an untouched panel, a failed open that
  // reset everything would go unnoticed.
  click_condition(w, panel::tag_of_caption("百位", "3"));
  w.model().set_base("123 456");
  const panel::PanelState before = w.model().snapshot();
  QVERIFY(!w.scheme_bar()->open_scheme(path));
  QVERIFY(w.model().state() == before);
  QCOMPARE(h.script->warned.size(), std::size_t(1));
  QVERIFY2(h.script->warned.front().contains(says), qPrintable(h.script->warned.front()));
  QVERIFY(w.scheme_bar()->recent().isEmpty() || !w.scheme_bar()->recent().contains(path));
}

// Works on a bare SchemeBar, without the main window, so that the test chooses the recent list's
// file and can build a second bar on it.
void SchemeBarTest::recent_files_and_drop() {
  QTemporaryDir dir;
  const QString first = dir.filePath(QStringLiteral("a.json"));
  const QString second = dir.filePath(QStringLiteral("b.json"));
  QVERIFY(write_file(first, R"({"checked": {"百位": ["1"]}})"));
  QVERIFY(write_file(second, R"({"type": "组选号"})"));
  const QString recent_file = dir.filePath(QStringLiteral("recent.txt"));

  panel::RandomSource random(1);
  panel::PanelModel model(random);
  auto script = std::make_shared<testing::ScriptedDialogs::Script>();
  testing::ScriptedDialogs dialogs(script);
  QWidget window;
  // Declared after the model, the dialogs and the window, so it is destroyed before them; all
  // three must outlive the bar that was given them.
  SchemeBar bar(model, dialogs, recent_file, &window, &window);
  QVERIFY(bar.open_scheme(first));
  QVERIFY(bar.open_scheme(second));
  QVERIFY(bar.open_scheme(first));
  // Opened in the order a, b, a: the newest comes first and a file opened again moves up instead
  // of being listed twice.
  QCOMPARE(bar.recent(), (QStringList{first, second}));
  QCOMPARE(bar.recent_menu()->actions().size(), 2);

  // The list outlives the bar; its entries open their file.
  SchemeBar later(model, dialogs, recent_file, nullptr, nullptr);
  QCOMPARE(later.recent(), (QStringList{first, second}));
  // Entry 1 is b.json. The model still holds a.json with 百位 1 checked, and b.json names just a
  // type, so the check below shows that opening replaces the panel and does not merge into it.
  later.recent_menu()->actions().at(1)->trigger();
  QCOMPARE(model.state().type, panel::NumberType::group);
  QVERIFY(!model.state().is_checked(1));

  // A file dropped on the window opens.
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(first)});
  QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  // sendEvent delivers at once, so the result can be read on the next line and the event may live
  // on the stack. The enter comes before the drop because a real drag must be accepted before it
  // can be dropped.
  QCoreApplication::sendEvent(&window, &enter);
  QVERIFY(enter.isAccepted());
  QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&window, &drop);
  // a.json names no type, so the panel must go back from 组选 to the default 直选.
  QCOMPARE(model.state().type, panel::NumberType::direct);
  QVERIFY(model.state().is_checked(1));
  QVERIFY(script->warned.empty());
}

void SchemeBarTest::recent_list_keeps_only_files_it_could_open_data() {
  QTest::addColumn<QByteArray>(
      "line");  // FILE stands for an existing scheme file, DIR for its folder
  QTest::addColumn<bool>("kept");
  QTest::newRow("an existing file") << QByteArray("FILE") << true;
  QTest::newRow("with CR LF and a blank after it") << QByteArray("FILE \r") << true;
  QTest::newRow("relative path") << QByteArray("a.json") << false;
  QTest::newRow("file removed since") << QByteArray("DIR/gone.json") << false;
  QTest::newRow("a folder") << QByteArray("DIR") << false;
  // An absolute path that exists, so existence alone must not be enough to keep an entry.
  QTest::newRow("a device") << QByteArray("/dev/null") << false;
  QTest::newRow("not UTF-8") << QByteArray("DIR/\xB7\xBD\xB0\xB8.json") << false;
  QTest::newRow("control character") << QByteArray("FILE\x1B[2J") << false;
  QTest::newRow("too long") << QByteArray("/") + QByteArray(5000, 'a') << false;
  // The length is given because the literal starts with a NUL, where the one-argument constructor
  // would stop and leave an empty line. The 12 bytes include the literal's closing NUL.
  QTest::newRow("garbage bytes") << QByteArray("\x00\xFF\xFE garbage", 12) << false;
}

void SchemeBarTest::recent_list_keeps_only_files_it_could_open() {
  QFETCH(QByteArray, line);
  QFETCH(bool, kept);
  QTemporaryDir dir;
  const QString scheme_file = dir.filePath(QStringLiteral("方案.json"));
  QVERIFY(write_file(scheme_file, "{}"));
  line.replace("FILE", scheme_file.toUtf8());
  line.replace("DIR", dir.path().toUtf8());
  const QString list_file = dir.filePath(QStringLiteral("recent.txt"));
  // The line between two good ones: a bad line costs only itself.
  QVERIFY(write_file(list_file,
                     scheme_file.toUtf8() + "\n" + line + "\n" + scheme_file.toUtf8() + "\n"));
  // This is the check that tells kept from dropped. The list below is the same for every row: a
  // kept line names the scheme file a third time, and repeats fold into one entry.
  QCOMPARE(recent_entry(line).has_value(), kept);
  const QStringList list = read_recent_schemes(list_file);
  QCOMPARE(list, QStringList{scheme_file});
}

void SchemeBarTest::saving_over_a_scheme_asks_first_data() {
  QTest::addColumn<bool>("exists");
  QTest::addColumn<bool>("yes");
  QTest::addColumn<bool>("saved");
  QTest::newRow("new file: no question") << false << false << true;
  QTest::newRow("existing file, 否") << true << false << false;
  QTest::newRow("existing file, 是") << true << true << true;
}

// Drives the save dialog through scripted answers and then reads the file back: after 否 the old
// bytes must still be there, and the path must not enter the recent list.
void SchemeBarTest::saving_over_a_scheme_asks_first() {
  QFETCH(bool, exists);
  QFETCH(bool, yes);
  QFETCH(bool, saved);
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("我的方案.json"));
  const QByteArray old = R"({"type": "组选号"})";
  if (exists) QVERIFY(write_file(path, old));
  panel::RandomSource random(1);
  // A panel with more in it than the old file's bare type, so the old and the new content cannot
  // be mistaken for each other.
  panel::PanelModel model(random, sample_state(1));
  auto script = std::make_shared<testing::ScriptedDialogs::Script>();
  script->paths[FileKind::scheme_save] = {path};
  script->replace_answers = {yes};
  testing::ScriptedDialogs dialogs(script);
  SchemeBar bar(model, dialogs, QString(), nullptr, nullptr);
  bar.save_with_dialog();
  QCOMPARE(script->replace_asked.size(), std::size_t(exists ? 1 : 0));
  QFile f(path);
  const QByteArray now = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  if (saved)
    QCOMPARE(now, QByteArray::fromStdString(scheme::save_scheme(model.state())));
  else
    QCOMPARE(now, old);
  QCOMPARE(bar.recent().contains(QFileInfo(path).absoluteFilePath()), saved);
}

// With nothing checked all 10 × 10 × 10 = 1000 numbers count; fixing 百位 at 3 leaves 1 × 10 × 10 =
// 100. The random pick is named beside the count and does not lower it.
void SchemeBarTest::live_count_follows_every_action() {
  Harness h;
  MainWindow& w = *h.window;
  QLabel* count = w.scheme_bar()->count_label();
  QCOMPARE(count->text(), QStringLiteral("当前条件：1000 注"));
  click_condition(w, panel::tag_of_caption("百位", "3"));  // one 百位 button
  QCOMPARE(count->text(), QStringLiteral("当前条件：100 注"));
  w.model().set_random_pick(true);
  w.model().set_pick_count("7");
  QCOMPARE(count->text(), QStringLiteral("当前条件：100 注（条件随机后 7 注）"));
  w.model().choose_type(panel::NumberType::group6_direct);
  QCOMPARE(count->text(), q(results::live_count_text(w.model().state())));
  // 9 choices for the second digit and 8 for the third: 9 × 8 = 72.
  QCOMPARE(engine::live_count(w.model().state()), 72);  // 3xy, x != y, both != 3
}

// The second line of the bar names the scheme the panel holds and marks a
// panel changed since it was opened or saved; a scheme just opened (each of
// the samples, 大底 texts included) is unchanged.
void SchemeBarTest::scheme_name_follows_open_save_and_changes() {
  QTemporaryDir dir;
  Harness h;
  MainWindow& w = *h.window;
  SchemeBar* bar = w.scheme_bar();
  // Reads the accessible name because the visible text may be shortened when the bar is narrow. It
  // asks the label anew at each call.
  const auto name = [bar] { return bar->scheme_label()->accessibleName(); };
  QCOMPARE(name(), QStringLiteral("方案：未命名"));
  // 选号 writes the digit boxes back as it read them: no change of the scheme.
  w.toolbar()->run_action()->trigger();
  QCOMPARE(name(), QStringLiteral("方案：未命名"));
  click_condition(w, 3);
  QCOMPARE(name(), QStringLiteral("方案：未命名（已修改）"));
  // Undo brings the panel back to what it was, and the mark must go with it. A flag set at the
  // first change and cleared on saving would fail here.
  w.model().undo_condition_click();
  QCOMPARE(name(), QStringLiteral("方案：未命名"));
  click_condition(w, 3);
  const QString path = dir.filePath(QStringLiteral("稳胆.numsieve"));
  QVERIFY(bar->save_scheme(path));
  QCOMPARE(name(), QStringLiteral("方案：稳胆"));
  QVERIFY(bar->scheme_label()->toolTip().contains(path));
  w.model().choose_type(panel::NumberType::group);
  QCOMPARE(name(), QStringLiteral("方案：稳胆（已修改）"));
  QVERIFY(bar->open_scheme(path));
  QCOMPARE(name(), QStringLiteral("方案：稳胆"));
  QCOMPARE(bar->scheme_label()->text(), name());  // room enough: not shortened
  for (int i = 0; i < int(std::size(kSamples)); ++i) {
    const QString sample = dir.filePath(QStringLiteral("样本%1.json").arg(i));
    QVERIFY(write_file(sample, QByteArray(kSamples[i])));
    Harness other;
    QVERIFY(other.window->scheme_bar()->open_scheme(sample));
    QCOMPARE(other.window->scheme_bar()->scheme_label()->accessibleName(),
             QStringLiteral("方案：样本%1").arg(i));
  }
}

// The box's maximum follows the number of checked groups, 0 with none and 3 with three. The
// conditions must therefore be clicked before the value is set, or the box would clamp 1 back to
// 0.
void SchemeBarTest::tolerance_box_reaches_the_run() {
  Harness h;
  MainWindow& w = *h.window;
  QSpinBox* box = w.scheme_bar()->tolerance_box();
  QCOMPARE(box->maximum(), 0);
  for (int t : {panel::tag_of_caption("百位", "1"), panel::tag_of_caption("十位", "2"),
                panel::tag_of_caption("个位", "3")})
    click_condition(w, t);
  QCOMPARE(box->maximum(), 3);
  box->setValue(1);
  QCOMPARE(w.model().state().tolerance, 1);
  // 123 meets all three conditions, and each of its 3 digits can be replaced by 9 others at the
  // cost of one miss: 1 + 3 × 9 = 28.
  QCOMPARE(w.scheme_bar()->count_label()->text(), QStringLiteral("当前条件：28 注"));
  w.toolbar()->run_action()->trigger();
  const std::string report = w.result_pages()->report_text();
  QVERIFY(report.find("容错：允许每注不符合1个条件\r\n") != std::string::npos);
  // 124 meets 百位 1 and 十位 2 and misses 个位 3, so it is listed with the one condition it failed.
  QVERIFY(report.find("\r\n124 ×个位\r\n") != std::string::npos);
}

void SchemeBarTest::screening_names_every_group() {
  Harness h;
  MainWindow& w = *h.window;
  for (int t : {panel::tag_of_caption("百位", "1"), panel::tag_of_caption("十位", "2"),
                panel::tag_of_caption("个位", "3")})
    click_condition(w, t);
  w.scheme_bar()->show_screening();
  QCOMPARE(h.script->informed.size(), std::size_t(1));
  const QString text = h.script->informed.front();
  // 百位 1 alone keeps 100 of 1000 and so removes 900. The numbers that it alone removes meet the
  // other two conditions: x23 with x other than 1, which makes 9. 个位 works out the same way with
  // 12x.
  QVERIFY2(text.contains(QStringLiteral("百位：单独淘汰900注，仅此淘汰9注")), qPrintable(text));
  QVERIFY(text.contains(QStringLiteral("个位：单独淘汰900注，仅此淘汰9注")));
}

// Supplies main() with the application object that widgets need. The .moc include after it is
// required because a Q_OBJECT class defined in a .cpp has its meta-object code compiled in that
// same file.
QTEST_MAIN(SchemeBarTest)
#include "scheme_bar_test.moc"
