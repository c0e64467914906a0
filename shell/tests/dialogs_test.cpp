// The real file dialog behind QtDialogs: filter, default extension .txt, the
// program's folder at first and the last chosen path offered afterwards.

#include <QApplication>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>

#include "shell/dialogs.h"

using numsieve::shell::QtDialogs;

namespace {

// Runs `answer` on the file dialog once it is up.
void when_dialog_shows(std::function<void(QFileDialog*)> answer) {
  QTimer::singleShot(0, [answer] {
    auto* dlg = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    QVERIFY(dlg);
    answer(dlg);
  });
}

}  // namespace

class DialogsTest : public QObject {
  Q_OBJECT
 private slots:
  void save_adds_txt_and_remembers_the_path();
  void cancel_gives_nothing_and_keeps_the_path();
};

void DialogsTest::save_adds_txt_and_remembers_the_path() {
  QTemporaryDir start, other;
  QtDialogs dialogs(nullptr, start.path());
  QString first_folder, filter;
  when_dialog_shows([&](QFileDialog* dlg) {
    first_folder = dlg->directory().absolutePath();
    filter = dlg->nameFilters().join(QLatin1Char(';'));
    dlg->selectFile(other.filePath(QStringLiteral("今天")));
    QMetaObject::invokeMethod(dlg, "accept");  // protected in QFileDialog
  });
  const auto path = dialogs.ask_save_path();
  QCOMPARE(first_folder, QDir(start.path()).absolutePath());
  QCOMPARE(filter, QStringLiteral("文本文件*.txt (*.txt)"));
  QVERIFY(path);
  QCOMPARE(*path, other.filePath(QStringLiteral("今天.txt")));

  // The open dialog proposes the path chosen last.
  QStringList proposed;
  when_dialog_shows([&](QFileDialog* dlg) {
    proposed = dlg->selectedFiles();
    dlg->reject();
  });
  QVERIFY(!dialogs.ask_open_path());
  QCOMPARE(proposed, QStringList{*path});
}

void DialogsTest::cancel_gives_nothing_and_keeps_the_path() {
  QTemporaryDir start;
  QtDialogs dialogs(nullptr, start.path());
  when_dialog_shows([](QFileDialog* dlg) { dlg->reject(); });
  QVERIFY(!dialogs.ask_save_path());
  QVERIFY(dialogs.last_path().isEmpty());
}

QTEST_MAIN(DialogsTest)
#include "dialogs_test.moc"
