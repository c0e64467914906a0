// What the history pages and the 对奖 window say when history/ refuses
// something: every problem in its own Chinese words, failure_text adding
// nothing and guessing nothing, and the three windows over one store that is
// no store of this program saying the same sentence.

#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <fstream>

#include <cerrno>

#include "common/utf8_path.h"
#include "history/history_problem.h"
#include "history/store_problem.h"
#include "panel_model/panel_model.h"
#include "shell/common/failure_text.h"
#include "shell/common/text_bridge.h"
#include "shell/history/history_page.h"
#include "shell/history/prize_check_dialog.h"
#include "shell/history/trend_page.h"
#include "shell/testing/test_support.h"

using namespace numsieve;
using namespace numsieve::shell;
using numsieve::shell::testing::ScriptedDialogs;

namespace {

// The path is only carried inside the problems as text for the sentences; no test opens a file
// there.
const std::string kStore = "/home/player/.local/share/numsieve/history.db";

// Every kind of the store's problems and of history's others, with facts.
std::vector<Error> every_history_error() {
  std::vector<Error> out;
  // The cast walks the faults by number from 0, so it depends on storage being the last
  // enumerator. A fault added after it would not be visited until this bound is moved.
  for (int f = 0; f <= int(history::StoreFault::storage); ++f) {
    history::StoreProblem p;
    p.fault = history::StoreFault(f);
    p.path = kStore;
    // The storage facts go into every problem, not only the storage one, so whichever sentence is
    // built finds the facts it needs already filled in.
    p.storage = {StorageAction::read, StorageFault::system, kStore, EIO, "disk I/O error"};
    p.detail =
        p.fault == history::StoreFault::library_missing
            ? "无法载入 libsqlcipher.so.0（系统里没有这个库，或者它无法使用），请安装它后重试"
            : "database disk image is malformed";
    p.version = 3;
    out.push_back(history::store_error(p));
  }
  // The same walk by number, here bounded by not_gbk, which therefore has to stay the last
  // enumerator.
  for (int f = 0; f <= int(history::HistoryFault::not_gbk); ++f) {
    history::HistoryProblem p;
    p.fault = history::HistoryFault(f);
    p.path = kStore;
    p.encoding = {EncodingFault::not_a_character, false, 4, 0x81};
    p.issue = 2026009;
    p.newest = 2026003;
    out.push_back(history::history_error(p));
  }
  return out;
}

}  // namespace

class HistoryFailuresTest : public QObject {
  Q_OBJECT
 private slots:
  void every_problem_is_shown_in_its_own_words();
  void the_read_only_note();
  void a_file_that_is_no_store_data();
  void a_file_that_is_no_store();
};

// Both wrappers must return the error's own Chinese sentence unchanged. store_failure_text is
// given history's other errors as well as the store's, so it may not add words for a problem that
// did not come from the store.
void HistoryFailuresTest::every_problem_is_shown_in_its_own_words() {
  for (const Error& e : every_history_error()) {
    const QString words = to_q(e.chinese());
    QVERIFY2(words.endsWith(QStringLiteral("。")), qPrintable(words));
    QCOMPARE(failure_text(e), words);
    QCOMPARE(store_failure_text(e), words);
  }
}

void HistoryFailuresTest::the_read_only_note() {
  // EACCES in the storage facts is what becomes 没有权限 in the note; the action is write, because
  // reading the store still works in this case.
  history::StoreProblem p{history::StoreFault::storage, kStore};
  p.storage = {StorageAction::write, StorageFault::system, kStore, EACCES};
  QCOMPARE(read_only_store_text(history::store_error(p)),
           QStringLiteral("开奖记录“%1”只能读取，不能写入：没有权限。可以回测，但不能导入开奖。")
               .arg(to_q(kStore)));
}

// Passed through the test table as an int and cast back in the test, which spares registering the
// enum with Qt's meta-type system.
enum class Window { history_page, trend_page, prize_check };

void HistoryFailuresTest::a_file_that_is_no_store_data() {
  QTest::addColumn<int>("window");
  QTest::newRow("历史回测") << int(Window::history_page);
  QTest::newRow("走势图") << int(Window::trend_page);
  QTest::newRow("对奖") << int(Window::prize_check);
}

void HistoryFailuresTest::a_file_that_is_no_store() {
  QFETCH(int, window);
  QTemporaryDir dir;
  const std::string path = to_utf8(dir.filePath(QStringLiteral("开奖.db")));
  const std::filesystem::path file = path_from_utf8(path);
  // The stream is a temporary, so it is closed and its 4096 bytes are flushed at the end of this
  // statement, before a window opens the file.
  std::ofstream(file, std::ios::binary) << std::string(4096, 'x');
  panel::RandomSource random{5};
  panel::PanelState state;
  state.base = std::string("123 456");
  panel::PanelModel model(random, state);
  ScriptedDialogs dialogs(std::make_shared<ScriptedDialogs::Script>());
  QString shown;
  // Each window lives only inside its own case. Its text is copied into shown before the window is
  // destroyed, so the one comparison below serves all three.
  switch (Window(window)) {
    case Window::history_page: {
      HistoryPage page(model, random, dialogs, file);
      page.run_backtest();
      shown = page.summary()->text();
      break;
    }
    case Window::trend_page: {
      TrendPage page(model, dialogs, file);
      page.refresh_chart();
      shown = page.status()->text();
      break;
    }
    case Window::prize_check: {
      PrizeCheckDialog check(model, dialogs, file, history::Lottery::fc3d);
      check.run_check();
      shown = check.summary()->text();
      break;
    }
  }
  QCOMPARE(shown,
           QStringLiteral("“%1”不是本程序的开奖记录文件（或由更新的版本写成），程序没有改动它。")
               .arg(to_q(path)));
}

QTEST_MAIN(HistoryFailuresTest)
#include "history_failures_test.moc"
