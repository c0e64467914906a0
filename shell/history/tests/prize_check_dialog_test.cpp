// 对奖 in the window: the 大底 box or a file against stored draws, the table
// saved byte for byte as numsieve-cli check --encoding gbk prints it, and
// every failure said in the dialog.

#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include "common/gbk.h"
#include "history/history_store.h"
#include "history/prize_check_text.h"
#include "shell/common/text_bridge.h"
#include "shell/history/history_page.h"
#include "shell/history/prize_check_dialog.h"
#include "shell/testing/test_support.h"

using namespace numsieve;
using namespace numsieve::shell;
using numsieve::shell::testing::ScriptedDialogs;

namespace {

// Opened without the Text flag, so GBK bytes and CR LF reach the disk unchanged on every platform.
// WriteOnly truncates an existing file, which lets a test put new content over an earlier save.
QString write_file(const QTemporaryDir& dir, const QString& name, const std::string& bytes) {
  const QString path = dir.filePath(name);
  QFile f(path);
  if (f.open(QIODevice::WriteOnly)) f.write(bytes.data(), qint64(bytes.size()));
  return path;
}

// Raw bytes, again without newline translation, since the saved table is compared byte for byte. A
// file that cannot be opened reads as empty.
QByteArray read_file(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Five numbers that make four bets: 999 is repeated. 123 and 321 are two bets in exact order but
// one in any order, and 121 meets the draw 112 only in any order.
const char* kBase = "123 321 121 999 999";

// Members are destroyed in reverse order: the dialog goes first, then the model and the scripted
// dialogs it was built on, and the temporary directory with the store last. Keep that order when
// adding members.
struct Fixture {
  Fixture() {
    db = dir.filePath(QStringLiteral("history.db"));
    auto store = history::HistoryStore::open(to_utf8(db));
    // qFatal ends the run here. A QVERIFY in a constructor would only return from it, and the test
    // would go on with no model or dialog.
    if (!store) qFatal("no store");
    // One draw of each shape: three different digits, a pair, and a triple.
    const std::vector<history::Draw> draws = {
        {2026001, "2026-01-01", 123}, {2026002, "2026-01-02", 112}, {2026003, "2026-01-03", 999}};
    if (!(*store)->merge(history::Lottery::fc3d, draws)) qFatal("no merge");
    panel::PanelState state;
    state.base = std::string(kBase);
    model = std::make_unique<panel::PanelModel>(random, state);
    dialog =
        std::make_unique<PrizeCheckDialog>(*model, dialogs, to_utf8(db), history::Lottery::fc3d);
  }
  QTemporaryDir dir;
  QString db;
  panel::RandomSource random{5};
  // Shared with the dialogs object, so a test can queue answers here and read back what was asked,
  // warned or informed.
  std::shared_ptr<ScriptedDialogs::Script> script = std::make_shared<ScriptedDialogs::Script>();
  ScriptedDialogs dialogs{script};
  std::unique_ptr<panel::PanelModel> model;
  std::unique_ptr<PrizeCheckDialog> dialog;
};

// A failing command gives its exit code as text in place of the output, so the comparison in the
// caller fails and shows that code.
QByteArray cli_output(const QStringList& args) {
  QProcess p;
  p.start(QStringLiteral(NUMSIEVE_CLI_PATH), args);
  p.waitForFinished(20000);
  return p.exitCode() == 0 ? p.readAllStandardOutput()
                           : QByteArray("exit ") + QByteArray::number(p.exitCode());
}

}  // namespace

// QTest runs each private slot as a test of its own. Each one builds its own Fixture, so stored
// draws, queued answers and counters do not carry over.
class PrizeCheckDialogTest : public QObject {
  Q_OBJECT
 private slots:
  void base_box_checked_and_saved_as_the_command_prints();
  void a_saved_report_chosen_through_the_dialog();
  void as_bought_the_table_is_what_check_play_prints();
  void failures_are_said_and_nothing_is_lost();
  void the_history_page_opens_it_and_shows_arrived_draws();
};

void PrizeCheckDialogTest::base_box_checked_and_saved_as_the_command_prints() {
  Fixture f;
  QCOMPARE(f.dialog->source_label()->text(),
           QStringLiteral("大底框：4 注（另有 1 个重复的号码，只算一注）"));
  f.dialog->set_last(3);
  QTest::mouseClick(f.dialog->findChild<QPushButton*>(QStringLiteral("check_run")), Qt::LeftButton);
  QTableWidget* table = f.dialog->table();
  QCOMPARE(table->rowCount(), 3);
  // Newest first; the 组三 draw 112 is held by 121 in any order.
  QCOMPARE(table->item(1, 2)->text(), QStringLiteral("112"));
  // One hit, 121 against 112, and in column 8 its prize of 346.
  QCOMPARE(table->item(1, 5)->text(), QStringLiteral("1"));
  QCOMPARE(table->item(1, 8)->text(), QStringLiteral("346"));
  // 4 bets × 3 draws × 2 元 = 24 元. The two hits are 123 on 2026001 and 999 on 2026003.
  QVERIFY(f.dialog->summary()->text().contains(QStringLiteral("直选：中 2 注，投入 24 元")));

  // The same text as the box, repeated 999 included, so the command has the same duplicate to
  // drop.
  const QString list = write_file(f.dir, QStringLiteral("list.txt"), kBase);
  const QByteArray text =
      cli_output({QStringLiteral("check"), list, QStringLiteral("--lottery"), QStringLiteral("3d"),
                  QStringLiteral("--last"), QStringLiteral("3"), QStringLiteral("--db"), f.db});
  QCOMPARE(QString::fromStdString(f.dialog->table_text()), QString::fromUtf8(text));

  const QString saved = f.dir.filePath(QStringLiteral("table.txt"));
  // The answer has to be queued before the click, because the click is what asks for the path.
  f.script->paths[FileKind::table_save].push_back(saved);
  QTest::mouseClick(f.dialog->findChild<QPushButton*>(QStringLiteral("check_save")),
                    Qt::LeftButton);
  QCOMPARE(f.script->asked[FileKind::table_save], 1);
  const QByteArray gbk =
      cli_output({QStringLiteral("check"), list, QStringLiteral("--lottery"), QStringLiteral("3d"),
                  QStringLiteral("--last"), QStringLiteral("3"), QStringLiteral("--encoding"),
                  QStringLiteral("gbk"), QStringLiteral("--db"), f.db});
  QCOMPARE(read_file(saved), gbk);
  // The comparison above would also hold if both sides ended lines with a bare LF; this pins CR
  // LF.
  QVERIFY(gbk.contains("\r\n"));

  // Saved again over it: asked first, and 否 keeps the file.
  write_file(f.dir, QStringLiteral("table.txt"), "old");
  f.script->paths[FileKind::table_save].push_back(saved);
  f.dialog->save_table();
  // The count runs from the start of the test, so 1 also shows that the first save, to a path that
  // did not exist yet, asked nothing.
  QCOMPARE(f.script->replace_asked.size(), std::size_t(1));
  QCOMPARE(read_file(saved), QByteArray("old"));
}

// With a play and a 倍数 chosen, the list is priced as it was bought: the
// table and its file are what numsieve-cli check --play prints; the
// what-if table says that it counts each arrangement as a bet.
void PrizeCheckDialogTest::as_bought_the_table_is_what_check_play_prints() {
  Fixture f;
  f.dialog->set_last(3);
  f.dialog->run_check();
  QVERIFY(f.dialog->summary()->text().contains(to_q(history::kWhatIfNote)));
  f.dialog->set_play(history::Play::group, 3);
  f.dialog->run_check();
  // This pointer is used again after the play is cleared, so the dialog must refill the same table
  // widget and not replace it.
  QTableWidget* table = f.dialog->table();
  QCOMPARE(table->columnCount(), 7);
  QCOMPARE(table->rowCount(), 3);
  // 123 and 321 are one 组选 bet, 999 is none: 2 bets a draw at 3 倍.
  QCOMPARE(table->item(2, 5)->text(), QStringLiteral("519"));   // 2026001 123: 组六 173 × 3
  QCOMPARE(table->item(1, 5)->text(), QStringLiteral("1038"));  // 2026002 112: 组三 346 × 3
  QCOMPARE(table->item(0, 4)->text(), QStringLiteral("0"));     // 2026003 999: a 豹子
  // Stake: 2 bets × 3 draws × 3 倍 × 2 元 = 36. Prizes: 519 + 1038 = 1557, and 1557 − 36 = 1521. The
  // total has to be the last thing in the summary.
  QVERIFY2(f.dialog->summary()->text().endsWith(
               QStringLiteral("合计：3 期，投入 36 元，中 2 注，奖金 1557 元，盈亏 +1521 元")),
           qPrintable(f.dialog->summary()->text()));
  const QString list = write_file(f.dir, QStringLiteral("list.txt"), kBase);
  const QStringList args = {QStringLiteral("check"),      list,
                            QStringLiteral("--lottery"),  QStringLiteral("3d"),
                            QStringLiteral("--last"),     QStringLiteral("3"),
                            QStringLiteral("--play"),     QStringLiteral("组选"),
                            QStringLiteral("--multiple"), QStringLiteral("3"),
                            QStringLiteral("--db"),       f.db};
  QCOMPARE(QString::fromStdString(f.dialog->table_text()), QString::fromUtf8(cli_output(args)));
  const QString saved = f.dir.filePath(QStringLiteral("bought.txt"));
  f.script->paths[FileKind::table_save].push_back(saved);
  f.dialog->save_table();
  // Only the encoding is added to the arguments, so the file and the text compared above come from
  // the same check.
  QCOMPARE(read_file(saved),
           cli_output(args + QStringList{QStringLiteral("--encoding"), QStringLiteral("gbk")}));
  // Back to every play: the ten columns again.
  f.dialog->set_play(std::nullopt);
  f.dialog->run_check();
  QCOMPARE(table->columnCount(), 10);
}

void PrizeCheckDialogTest::a_saved_report_chosen_through_the_dialog() {
  Fixture f;
  // The heading lines carry digits of their own, such as 3.63, 2026 and the sum 6, yet the source
  // label must count only the three numbers at the end.
  const std::string report =
      "云算子数码精筛工具   V3.63 版\r\n\r\n2026年1月3日20时\r\n和值：6 \r\n"
      "符合条件的直选号    共有3注\r\n123 132 213 \r\n";
  const QString path = write_file(f.dir, QStringLiteral("report.txt"), *utf8_to_gbk(report));
  f.script->paths[FileKind::text_open].push_back(path);
  QTest::mouseClick(f.dialog->findChild<QPushButton*>(QStringLiteral("check_choose_file")),
                    Qt::LeftButton);
  QCOMPARE(f.dialog->source_label()->text(), path + QStringLiteral("：报告中的 3 注"));
  // Choosing an issue narrows the check to that one draw, hence the single row below.
  f.dialog->set_issue(2026001);
  f.dialog->run_check();
  QCOMPARE(f.dialog->table()->rowCount(), 1);
  QCOMPARE(f.dialog->table()->item(0, 4)->text(), QStringLiteral("1"));    // 直选 123
  QCOMPARE(f.dialog->table()->item(0, 6)->text(), QStringLiteral("3"));    // 组六 all three
  QCOMPARE(f.dialog->table()->item(0, 8)->text(), QStringLiteral("519"));  // 3 × 173
  QCOMPARE(f.dialog->table()->item(0, 9)->text(), QStringLiteral("123 132 213"));

  // Back to the 大底 box and to the file again: the file is not asked for twice.
  f.dialog->findChild<QRadioButton*>(QStringLiteral("check_from_base"))->click();
  QVERIFY(f.dialog->source_label()->text().startsWith(QStringLiteral("大底框")));
  f.dialog->findChild<QRadioButton*>(QStringLiteral("check_from_file"))->click();
  QCOMPARE(f.dialog->source_label()->text(), path + QStringLiteral("：报告中的 3 注"));
  // Still 1 from the button click above: going back to the file reuses the path already chosen.
  QCOMPARE(f.script->asked[FileKind::text_open], 1);
}

// The failures run in sequence on one dialog, and no check in this test succeeds, so there is
// never a table to save.
void PrizeCheckDialogTest::failures_are_said_and_nothing_is_lost() {
  Fixture f;
  f.dialog->save_table();  // nothing checked yet
  QCOMPARE(f.script->informed.size(), std::size_t(1));
  // With nothing to save, the message comes instead of the file dialog, not after it.
  QCOMPARE(f.script->asked[FileKind::table_save], 0);

  // A file without numbers: a warning, the 大底 box stays the source.
  f.script->paths[FileKind::text_open].push_back(
      write_file(f.dir, QStringLiteral("w.txt"), "nothing here"));
  QVERIFY(!f.dialog->choose_file());
  QCOMPARE(f.script->warned.size(), std::size_t(1));
  QVERIFY(f.dialog->source_label()->text().startsWith(QStringLiteral("大底框")));

  // The fixture stores only 2026001 to 2026003, so this issue is missing although the lottery has
  // draws.
  f.dialog->set_issue(2025001);
  f.dialog->run_check();
  QCOMPARE(f.dialog->table()->rowCount(), 0);
  QCOMPARE(f.dialog->summary()->text(), QStringLiteral("开奖记录里没有福彩3D第 2025001 期。"));

  // The fixture merged draws for fc3d only, so this is the other case: a lottery with nothing
  // stored at all, which has its own message.
  f.dialog->set_lottery(history::Lottery::pl3);
  f.dialog->set_last(5);
  f.dialog->run_check();
  QVERIFY(f.dialog->summary()->text().startsWith(QStringLiteral("还没有排列3的开奖记录")));
  QCOMPARE(f.dialog->table_text(), std::string());
}

void PrizeCheckDialogTest::the_history_page_opens_it_and_shows_arrived_draws() {
  Fixture f;
  // The page shares the fixture's model, so the later set_base is seen by the window it opens.
  // That window is the page's own, not the fixture's dialog.
  HistoryPage page(*f.model, f.random, f.dialogs, to_utf8(f.db));
  // The window does not exist until the button is first pressed.
  QVERIFY(!page.prize_check());
  QTest::mouseClick(page.findChild<QPushButton*>(QStringLiteral("history_check")), Qt::LeftButton);
  QVERIFY(page.prize_check());
  QVERIFY(page.prize_check()->isVisible());
  PrizeCheckDialog* first = page.prize_check();
  QCOMPARE(first->source_label()->text(),
           QStringLiteral("大底框：4 注（另有 1 个重复的号码，只算一注）"));
  // Closed, the box changed (a 暂存, say), opened again: it counts the box as it is now.
  first->hide();
  f.model->set_base("456 789 ");
  page.open_prize_check();
  QCOMPARE(page.prize_check(), first);  // the same window comes to the front
  // Two different numbers and no repeats, so the note about duplicates is gone from the label. The
  // trailing space adds no number.
  QCOMPARE(first->source_label()->text(), QStringLiteral("大底框：2 注"));

  // isHidden and not isVisible: the test never shows the page, and a child of an unshown page is
  // not visible even when it has been shown itself.
  QVERIFY(page.arrival()->isHidden());
  page.show_arrived_draws(QStringLiteral("福彩3D：读入 3 期，新增 1 期<b>"));
  QVERIFY(!page.arrival()->isHidden());
  // A label left on automatic format could take the <b> for markup and swallow it; as plain text
  // it stays readable.
  QCOMPARE(page.arrival()->textFormat(), Qt::PlainText);
  QVERIFY(page.arrival()->text().endsWith(QStringLiteral("新增 1 期<b>")));
}

// Supplies main with the application object that widgets need. The moc include after it is
// required because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(PrizeCheckDialogTest)
#include "prize_check_dialog_test.moc"
