// The real file dialog behind QtDialogs: filter, default extension .txt, the
// program's folder at first and the last chosen path offered afterwards;
// where the save dialog starts; Qt's own texts in Chinese; what a failed
// file operation says.

#include <QApplication>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>

#include <QDialogButtonBox>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPushButton>
#include <cerrno>
#include <cstring>

#include "shell/common/dialogs.h"
#include "shell/common/failure_text.h"
#include "shell/common/translations.h"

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
  void save_dialog_start_data();
  void save_dialog_start();
  void qt_speaks_chinese();
  void failure_texts_data();
  void failure_texts();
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

void DialogsTest::save_dialog_start_data() {
  QTest::addColumn<QString>("last");
  QTest::addColumn<bool>("writable");
  QTest::addColumn<QString>("documents");
  QTest::addColumn<QString>("start");
  QTest::newRow("last path first")
      << QStringLiteral("/home/u/r.txt") << false << QStringLiteral("/home/u/文档")
      << QStringLiteral("/home/u/r.txt");
  QTest::newRow("program folder writable")
      << QStringLiteral("") << true << QStringLiteral("/home/u/文档")
      << QStringLiteral("/opt/numsieve");
  QTest::newRow("program folder read-only")
      << QStringLiteral("") << false << QStringLiteral("/home/u/文档")
      << QStringLiteral("/home/u/文档");
  QTest::newRow("no documents folder known")
      << QStringLiteral("") << false << QStringLiteral("") << QStringLiteral("/opt/numsieve");
}

void DialogsTest::save_dialog_start() {
  QFETCH(QString, last);
  QFETCH(bool, writable);
  QFETCH(QString, documents);
  QFETCH(QString, start);
  QCOMPARE(numsieve::shell::save_dialog_start(last, QStringLiteral("/opt/numsieve"), writable,
                                              documents),
           start);
}

void DialogsTest::qt_speaks_chinese() {
  if (!numsieve::shell::install_chinese_translations(*QCoreApplication::instance()))
    QSKIP("Qt's translations are not installed (scripts/install-deps.sh installs them)");
  // The file dialog, the message box buttons and the text boxes' menu.
  QCOMPARE(QCoreApplication::translate("QFileDialog", "Save As"), QStringLiteral("另存为"));
  QCOMPARE(QCoreApplication::translate("QLineEdit", "&Paste"), QStringLiteral("粘贴(&P)"));
  QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  QVERIFY(buttons.button(QDialogButtonBox::Cancel)->text().contains(QStringLiteral("取消")));
}

void DialogsTest::failure_texts_data() {
  QTest::addColumn<int>("code");
  QTest::addColumn<QString>("message");
  QTest::addColumn<QString>("text");
  const auto io = static_cast<int>(numsieve::ErrorCode::io);
  const auto why = [](int err) { return QString::fromUtf8(std::strerror(err)); };
  QTest::newRow("create, no permission")
      << io << QStringLiteral("cannot create /opt/结果.txt: ") + why(EACCES)
      << QStringLiteral("无法创建文件“/opt/结果.txt”：没有权限。");
  QTest::newRow("open, missing") << io << QStringLiteral("cannot open /tmp/a b.txt: ") + why(ENOENT)
                                 << QStringLiteral(
                                        "无法打开文件“/tmp/a b.txt”：文件或文件夹不存在。");
  QTest::newRow("write, disk full") << io << QStringLiteral("cannot write /mnt/x: ") + why(ENOSPC)
                                    << QStringLiteral("无法写入文件“/mnt/x”：磁盘空间不足。");
  QTest::newRow("a colon in the path")
      << io << QStringLiteral("cannot read /d/a: b: ") + why(EISDIR)
      << QStringLiteral("无法读取文件“/d/a: b”：这是一个文件夹。");
  QTest::newRow("unknown reason is not shown in English")
      << io << QStringLiteral("cannot open /x: Something odd")
      << QStringLiteral("无法打开文件“/x”：系统错误。");
  QTest::newRow("not GBK")
      << static_cast<int>(numsieve::ErrorCode::encoding)
      << QStringLiteral("the report cannot be saved as GBK: byte 3")
      << QStringLiteral("文字无法转换：内容不是 GBK 或 UTF-8 文本，或含有 GBK 无法表示的字符。");
}

void DialogsTest::failure_texts() {
  QFETCH(int, code);
  QFETCH(QString, message);
  QFETCH(QString, text);
  const numsieve::Error e{static_cast<numsieve::ErrorCode>(code), message.toStdString()};
  QCOMPARE(numsieve::shell::failure_text(e), text);
}

QTEST_MAIN(DialogsTest)
#include "dialogs_test.moc"
