// Files handed to the main window (the command line, a second start): the
// first scheme opens, a text of numbers is imported into 大底 only after 是,
// and every file not taken is named with what became of it, in Chinese.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <initializer_list>

#include "panel_model/panel_model.h"
#include "scheme/scheme.h"
#include "shell/results/selection_session.h"
#include "shell/schemes/recent_schemes.h"
#include "shell/schemes/scheme_bar.h"
#include "shell/testing/test_support.h"

using namespace numsieve;
using namespace numsieve::shell;
using numsieve::shell::testing::Harness;

namespace {

// Checks what the main window does with paths handed to it, mostly through one table of cases.
// initTestCase writes kFiles once into a temporary folder that the slots share; each row then
// starts a fresh Harness, queues the answers to the yes/no question and calls open_files. Once the
// session is idle, the row checks the panel for one of three outcomes (scheme opened, numbers
// imported, nothing changed) and counts the dialogs. The last slot repeats the import with a text
// too large for the inline path.
const QByteArray kBaseText = "123 456\r\n789";

// The files the rows name; "missing.numsieve" is never written.
const std::pair<const char*, QByteArray> kFiles[] = {
    {"s1.numsieve", R"({"checked": {"和值": ["10"]}})"},
    {"s2.numsieve", R"({"checked": {"和值": ["11"]}})"},
    {"old.json", "{\n  \"type\": \"组选号\"\n}\n"},
    {"nums.txt", kBaseText},
    {"broken.numsieve", R"({"colour": 1})"},
    {"pic.png", QByteArray("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16)},
    {"prog.exe", QByteArray("MZ\x03\x90\0\0", 6)},
    {"short.txt", "12 34\r\n5"},
    // A saved report (GBK, as 保存 writes it): the digits of its header, time
    // and condition lines are no numbers.
    {"report.txt",
     "\xD4\xC6\xCB\xE3\xD7\xD3\xCA\xFD\xC2\xEB\xBE\xAB\xC9\xB8\xB9\xA4\xBE\xDF   V3.63 "
     "\xB0\xE6\r\n\r\n2026-01-05 20:30:45\r\n\xBA\xCD\xD6\xB5\xA3\xBA"
     "1 \r\n"
     "\xB7\xFB\xBA\xCF\xCC\xF5\xBC\xFE\xB5\xC4\xD6\xB1\xD1\xA1\xBA\xC5    \xB9\xB2\xD3\xD0"
     "3\xD7\xA2\r\n001 010 100 \r\n"},
    // A saved merge report (UTF-8): the kept numbers, not the digits of the
    // source names in its 未选明细.
    {"merged.txt",
     "多方案合并：2个方案，保留被1～2个方案选中的号码\r\n方案1：20260105.json    共有2注\r\n"
     "方案2：20260106.json    共有1注\r\n符合条件的号码    共有2注\r\n2 个方案都选中：010 \r\n"
     "1 个方案选中：100 \r\n\r\n未选明细：\r\n100 未选：20260106.json\r\n"},
};

QString s(const char* utf8) { return QString::fromUtf8(utf8); }
QStringList L(std::initializer_list<const char*> utf8) {
  QStringList list;
  for (const char* t : utf8) list << s(t);
  return list;
}

// Panels are compared through their scheme text, so state the scheme does not record cannot fail a
// row, and a failing QCOMPARE prints two readable texts.
QString saved_form(const panel::PanelState& s) {
  return QString::fromStdString(scheme::save_scheme(s));
}

}  // namespace

class GivenFilesTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase();
  void opens_the_files_data();
  void opens_the_files();
  void large_base_set_imports_on_its_thread();
  void open_scheme_offers_a_text_of_numbers_for_base();

 private:
  // A member, so the files outlive the single rows; the folder goes with the test object.
  QTemporaryDir dir_;
  QString path(const QString& name) const { return dir_.filePath(name); }
};

void GivenFilesTest::initTestCase() {
  QVERIFY(dir_.isValid());
  for (const auto& [name, bytes] : kFiles) {
    // The QFile ends with each pass of the loop, which flushes and closes it before a test reads
    // the file. A failed check here stops the whole run, since Qt Test skips the test slots when
    // initTestCase fails.
    QFile f(path(QString::fromUtf8(name)));
    QVERIFY(f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size());
  }
  QVERIFY(QDir(dir_.path()).mkdir(QStringLiteral("folder")));
}

void GivenFilesTest::opens_the_files_data() {
  QTest::addColumn<QStringList>("files");
  QTest::addColumn<QList<bool>>("answers");   // to the 大底 question
  QTest::addColumn<QString>("opened");        // the scheme now in the panel, or ""
  QTest::addColumn<QString>("base");          // 大底 now, the 大底 page chosen ("": untouched)
  QTest::addColumn<int>("questions");         // 是/否 questions asked
  QTest::addColumn<QStringList>("warned");    // what the one warning holds (none: empty)
  QTest::addColumn<QStringList>("informed");  // what the one information holds

  QTest::newRow("scheme") << L({"s1.numsieve"}) << QList<bool>{} << s("s1.numsieve") << QString()
                          << 0 << L({}) << L({});
  QTest::newRow("scheme saved as .json before")
      << L({"old.json"}) << QList<bool>{} << s("old.json") << QString() << 0 << L({}) << L({});
  QTest::newRow("numbers, 是 imports")
      << L({"nums.txt"}) << QList<bool>{true} << QString() << s(kBaseText) << 1 << L({}) << L({});
  QTest::newRow("numbers, 否 leaves the panel")
      << L({"nums.txt"}) << QList<bool>{false} << QString() << QString() << 1 << L({}) << L({});
  QTest::newRow("missing file") << L({"missing.numsieve"}) << QList<bool>{} << QString()
                                << QString() << 0
                                << L({"missing.numsieve", "面板没有改变", "文件或文件夹不存在"})
                                << L({});
  QTest::newRow("broken scheme") << L({"broken.numsieve"}) << QList<bool>{} << QString()
                                 << QString() << 0
                                 << L({"不是可以打开的方案文件", "未知的键 \"colour\""}) << L({});
  QTest::newRow("a picture") << L({"pic.png"}) << QList<bool>{} << QString() << QString() << 0
                             << L({"文件里没有三位数的号码"}) << L({});
  QTest::newRow("a program") << L({"prog.exe"}) << QList<bool>{} << QString() << QString() << 0
                             << L({"既不是方案文件，也不是号码文本", "控制字符"}) << L({});
  QTest::newRow("digits, but no number of three")
      << L({"short.txt"}) << QList<bool>{} << QString() << QString() << 0
      << L({"short.txt", "文件里没有三位数的号码"}) << L({});
  QTest::newRow("a saved report, 是 imports its listing")
      << L({"report.txt"}) << QList<bool>{true} << QString() << s("001 010 100 ") << 1 << L({})
      << L({});
  QTest::newRow("a saved merge, 是 imports the numbers it kept")
      << L({"merged.txt"}) << QList<bool>{true} << QString() << s("010 100 ") << 1 << L({})
      << L({});
  QTest::newRow("a folder") << L({"folder"}) << QList<bool>{} << QString() << QString() << 0
                            << L({"不是普通文件"}) << L({});
  QTest::newRow("several: the first scheme opens, the rest are named")
      << L({"missing.numsieve", "nums.txt", "s2.numsieve", "s1.numsieve"}) << QList<bool>{}
      << s("s2.numsieve") << QString() << 0 << L({})
      << (L({"已打开方案", "s2.numsieve", "nums.txt”：是号码文本，没有导入大底",
             "s1.numsieve”：没有打开（一次只打开一个方案）"})
          << s("“") + path(s("missing.numsieve")) + s("”：无法打开文件"));
  QTest::newRow("several without a scheme: the numbers are offered")
      << L({"broken.numsieve", "nums.txt", "pic.png"}) << QList<bool>{true} << QString()
      << s(kBaseText) << 1 << L({})
      << L({"已把", "导入大底", "broken.numsieve”：不是可以打开的方案文件",
            "pic.png”：文件里没有三位数的号码"});
  QTest::newRow("several, nothing taken")
      << L({"missing.numsieve", "nums.txt"}) << QList<bool>{false} << QString() << QString() << 1
      << L({"没有打开任何文件", "按你的选择没有导入大底"}) << L({});
}

void GivenFilesTest::opens_the_files() {
  QFETCH(QStringList, files);
  QFETCH(QList<bool>, answers);
  QFETCH(QString, opened);
  QFETCH(QString, base);
  QFETCH(int, questions);
  QFETCH(QStringList, warned);
  QFETCH(QStringList, informed);

  Harness h;
  for (bool a : answers) h.script->yes_no_answers.push_back(a);
  const panel::PanelState before = h.window->model().snapshot();
  QStringList paths;
  for (const QString& f : files) paths << path(f);

  h.window->open_files(paths);
  QTRY_VERIFY(!h.window->session().running());

  const panel::PanelState& now = h.window->model().state();
  if (!opened.isEmpty()) {
    auto expected = scheme::load_scheme_file(path(opened).toStdString());
    QVERIFY(expected.ok());
    QCOMPARE(saved_form(now), saved_form(expected.value()));
    QCOMPARE(h.window->scheme_bar()->recent().value(0), path(opened));
  } else if (!base.isEmpty()) {
    QCOMPARE(QString::fromStdString(now.base), base);
    QCOMPARE(now.method, panel::Method::base_set);
  } else {
    QCOMPARE(saved_form(now), saved_form(before));
  }
  QCOMPARE(int(h.script->yes_no_asked.size()), questions);
  if (questions > 0) {
    const QString& asked = h.script->yes_no_asked.front();
    QVERIFY2(std::any_of(files.begin(), files.end(),
                         [&](const QString& f) { return asked.contains(path(f)); }),
             qPrintable(asked));
  }

  QCOMPARE(int(h.script->warned.size()), warned.isEmpty() ? 0 : 1);
  for (const QString& part : warned)
    QVERIFY2(h.script->warned.front().contains(part), qPrintable(h.script->warned.front()));
  QCOMPARE(int(h.script->informed.size()), informed.isEmpty() ? 0 : 1);
  for (const QString& part : informed)
    QVERIFY2(h.script->informed.front().contains(part), qPrintable(h.script->informed.front()));
}

// 打开方案 (and a recent entry, and a file dropped on the window) takes a
// file for what it is: a saved report is offered for 大底 with its listing.
void GivenFilesTest::open_scheme_offers_a_text_of_numbers_for_base() {
  Harness h;
  h.script->yes_no_answers.push_back(true);
  QVERIFY(!h.window->scheme_bar()->open_scheme(path(s("report.txt"))));
  QTRY_VERIFY(!h.window->session().running());
  QCOMPARE(int(h.script->yes_no_asked.size()), 1);
  QVERIFY2(h.script->yes_no_asked.front().contains(s("保存的选号结果（3 注号码）")),
           qPrintable(h.script->yes_no_asked.front()));
  QCOMPARE(QString::fromStdString(h.window->model().state().base), s("001 010 100 "));
  QCOMPARE(h.window->model().state().method, panel::Method::base_set);
  QVERIFY(h.script->warned.empty());
  QVERIFY(!h.window->scheme_bar()->recent().contains(path(s("report.txt"))));
}

void GivenFilesTest::large_base_set_imports_on_its_thread() {
  // Past the size a run or import does inline: the import runs on the
  // session's thread and the 大底 page follows once the text is in.
  QByteArray big;
  while (big.size() <= qsizetype(SelectionSession::kInlineBytes)) big += "123 456 789\r\n";
  QFile f(path(QStringLiteral("big.txt")));
  QVERIFY(f.open(QIODevice::WriteOnly) && f.write(big) == big.size());
  // Closed before the window reads it, as buffered bytes may not have reached the file yet.
  f.close();

  Harness h;
  h.script->yes_no_answers.push_back(true);
  h.window->open_files(QStringList{f.fileName()});
  QTRY_VERIFY(!h.window->session().running());
  QCOMPARE(h.window->model().state().base.size(), std::size_t(big.size()));
  QCOMPARE(h.window->model().state().method, panel::Method::base_set);
  QVERIFY(h.script->warned.empty());
}

QTEST_MAIN(GivenFilesTest)
#include "given_files_test.moc"
