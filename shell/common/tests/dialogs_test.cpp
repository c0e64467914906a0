// The real file dialog behind QtDialogs: filter, default extension .txt, the
// program's folder at first and the last chosen path offered afterwards;
// where the save dialog starts; Qt's own texts in Chinese; what a failed
// file operation says.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QHeaderView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <functional>

#include <QDialogButtonBox>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPushButton>
#include <cerrno>
#include <cstring>

#include "common/storage_problem.h"
#include "shell/common/dialogs.h"
#include "shell/common/failure_text.h"
#include "shell/common/translations.h"

using numsieve::shell::DialogMemory;
using numsieve::shell::FileKind;
using numsieve::shell::QtDialogs;

namespace {

// Runs `answer` on the file dialog once it is up.
void when_dialog_shows(std::function<void(QFileDialog*)> answer) {
  // A zero timer fires only once an event loop runs, and here that is the loop of the modal
  // dialog. So this must be called before ask_path or ask_save, which return only when the dialog
  // is closed. The callers' lambdas may capture locals by reference, since they run while that
  // call is still in progress.
  QTimer::singleShot(0, [answer] {
    auto* dlg = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    QVERIFY(dlg);
    answer(dlg);
  });
}

}  // namespace

// Lets an Error travel through a QVariant, which the test table of failure_texts needs for its
// "error" column. The macro has to stand at global scope.
Q_DECLARE_METATYPE(numsieve::Error)

class DialogsTest : public QObject {
  Q_OBJECT
 private slots:
  // Qt Test runs the private slots in the order declared here. A slot whose name ends in _data is
  // no test of its own: it fills the table for the slot named like it, which then runs once for
  // each row.
  void save_adds_txt_and_remembers_the_path();
  void cancel_gives_nothing_and_keeps_the_path();
  void scheme_save_adds_numsieve_data();
  void scheme_save_adds_numsieve();
  void scheme_open_takes_any_name();
  void each_kind_of_file_has_its_dialog_data();
  void each_kind_of_file_has_its_dialog();
  void each_kind_of_file_remembers_its_own_path_data();
  void each_kind_of_file_remembers_its_own_path();
  void replace_question_names_the_file();
  void the_type_chosen_gives_its_suffix_data();
  void the_type_chosen_gives_its_suffix();
  void save_dialog_start_data();
  void save_dialog_start();
  void qt_speaks_chinese();
  void dialog_look_text_data();
  void dialog_look_text();
  void dialog_size_data();
  void dialog_size();
  void dialog_keeps_its_size_between_runs();
  void failure_texts_data();
  void failure_texts();
};

// Saves a name without a suffix in a folder other than the starting one, then opens a dialog of
// another kind. This checks three things in one pass: the first folder, the added .txt, and the
// memory that report_save and text_open share.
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
  const auto path = dialogs.ask_path(FileKind::report_save);
  QCOMPARE(first_folder, QDir(start.path()).absolutePath());
  // The nameFilters list is joined with a single semicolon here, so the text differs from the ";;"
  // notation of the table in file_kinds.cpp.
  QCOMPARE(filter, QStringLiteral("文本文件*.txt (*.txt);每行一注的号码*.txt (*.txt)"));
  QVERIFY(path);
  QCOMPARE(*path, other.filePath(QStringLiteral("今天.txt")));

  // The open dialog proposes the path chosen last.
  QStringList proposed;
  when_dialog_shows([&](QFileDialog* dlg) {
    proposed = dlg->selectedFiles();
    dlg->reject();
  });
  // A rejected dialog gives no path, and what it proposed was read before the rejection. The kind
  // is text_open on purpose: it has to propose the report's path because both use
  // DialogMemory::text.
  QVERIFY(!dialogs.ask_path(FileKind::text_open));
  QCOMPARE(proposed, QStringList{*path});
}

// A path is remembered only when a dialog is accepted. After a cancelled first dialog the memory
// is still empty, so the next one would begin where a first one does.
void DialogsTest::cancel_gives_nothing_and_keeps_the_path() {
  QTemporaryDir start;
  QtDialogs dialogs(nullptr, start.path());
  when_dialog_shows([](QFileDialog* dlg) { dlg->reject(); });
  QVERIFY(!dialogs.ask_path(FileKind::report_save));
  QVERIFY(dialogs.last_path(DialogMemory::text).isEmpty());
}

void DialogsTest::scheme_save_adds_numsieve_data() {
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QString>("saved");
  QTest::newRow("no extension") << QStringLiteral("我的方案")
                                << QStringLiteral("我的方案.numsieve");
  // The default suffix is for names without one. A name that ends in .json keeps it and does not
  // become 旧方案.json.numsieve; the next row checks that .numsieve is not added twice.
  QTest::newRow("named as before")
      << QStringLiteral("旧方案.json") << QStringLiteral("旧方案.json");
  QTest::newRow("numsieve already") << QStringLiteral("a.numsieve") << QStringLiteral("a.numsieve");
}

void DialogsTest::scheme_save_adds_numsieve() {
  QFETCH(QString, typed);
  QFETCH(QString, saved);
  QTemporaryDir start;
  QtDialogs dialogs(nullptr, start.path());
  QString filter;
  // The filter is copied out and compared after ask_path returns, because a failed check inside
  // the lambda would only leave the lambda, before the dialog is accepted, and the dialog would
  // stay open.
  when_dialog_shows([&](QFileDialog* dlg) {
    filter = dlg->nameFilters().join(QLatin1Char(';'));
    dlg->selectFile(start.filePath(typed));
    QMetaObject::invokeMethod(dlg, "accept");
  });
  const auto path = dialogs.ask_path(FileKind::scheme_save);
  QCOMPARE(filter, QStringLiteral("方案文件 (*.numsieve *.json)"));
  QVERIFY(path);
  QCOMPARE(*path, start.filePath(saved));
}

// A save dialog of several file types says which one was chosen, and adds
// that type's suffix to a name typed without one.
void DialogsTest::the_type_chosen_gives_its_suffix_data() {
  // The number is the position of the entry in the table filter, which is also the value in
  // TableSaveType: 0 for GBK text, 1 for CSV and 2 for XLSX. Reordering the filter or the
  // enumerator breaks these rows.
  QTest::addColumn<int>("type");
  QTest::addColumn<QString>("saved");
  QTest::newRow("text") << 0 << QStringLiteral("表.txt");
  QTest::newRow("csv") << 1 << QStringLiteral("表.csv");
  QTest::newRow("xlsx") << 2 << QStringLiteral("表.xlsx");
}

void DialogsTest::the_type_chosen_gives_its_suffix() {
  QFETCH(int, type);
  QFETCH(QString, saved);
  QTemporaryDir start;
  QtDialogs dialogs(nullptr, start.path());
  when_dialog_shows([&](QFileDialog* dlg) {
    dlg->selectNameFilter(dlg->nameFilters().value(type));
    // Selecting a filter from code does not emit filterSelected, as a choice made by the user
    // does. The test emits it itself, so that whatever listens for the choice hears of it before
    // the dialog is accepted.
    Q_EMIT dlg->filterSelected(dlg->nameFilters().value(type));
    dlg->selectFile(start.filePath(QStringLiteral("表")));
    QMetaObject::invokeMethod(dlg, "accept");
  });
  const auto answer = dialogs.ask_save(FileKind::table_save);
  QVERIFY(answer);
  QCOMPARE(answer->type, type);
  QCOMPARE(answer->path, start.filePath(saved));
  // The saved path must lead back to the type it was saved with: 表.csv gives type 1, and type 1
  // gives "csv", the part of the name after the dot. Both functions are found without a using
  // declaration through the namespace of their FileKind argument.
  QCOMPARE(file_type_of(FileKind::table_save, answer->path), type);
  QCOMPARE(file_type_suffix(FileKind::table_save, type), saved.section(QLatin1Char('.'), 1));
}

// The file is created first because an open dialog accepts only an existing file.
void DialogsTest::scheme_open_takes_any_name() {
  // Schemes saved before under any name still open.
  QTemporaryDir start;
  const QString old = start.filePath(QStringLiteral("方案-2024"));
  QFile f(old);
  QVERIFY(f.open(QIODevice::WriteOnly));
  f.write("{}\n");
  f.close();
  QtDialogs dialogs(nullptr, start.path());
  QStringList filters;
  when_dialog_shows([&](QFileDialog* dlg) {
    filters = dlg->nameFilters();
    // The name has neither of the suffixes in the first filter, so the test switches to the
    // second, "所有文件 (*)", which matches it.
    dlg->selectNameFilter(filters.value(1));
    dlg->selectFile(old);
    QMetaObject::invokeMethod(dlg, "accept");
  });
  const auto path = dialogs.ask_path(FileKind::scheme_open);
  QCOMPARE(filters, (QStringList{QStringLiteral("方案文件 (*.numsieve *.json)"),
                                 QStringLiteral("所有文件 (*)")}));
  // With no path, value_or gives an empty string and the comparison fails with both values shown,
  // instead of reading an empty optional.
  QCOMPARE(path.value_or(QString()), old);
}

namespace {

// Turns the kind named in a test row into its enumerator, so that the tables can hold plain
// strings. Whatever is not listed gives draws_open, which is how the "draws" rows get theirs; a
// new kind needs its own branch here.
FileKind dialog_of(const QString& kind) {
  if (kind == QStringLiteral("report")) return FileKind::report_save;
  if (kind == QStringLiteral("base set")) return FileKind::text_open;
  if (kind == QStringLiteral("scheme save")) return FileKind::scheme_save;
  if (kind == QStringLiteral("scheme open")) return FileKind::scheme_open;
  if (kind == QStringLiteral("table")) return FileKind::table_save;
  if (kind == QStringLiteral("image")) return FileKind::image_save;
  if (kind == QStringLiteral("numbers")) return FileKind::numbers_save;
  return FileKind::draws_open;
}

}  // namespace

// The expected filters, suffixes and titles are written out here and not taken from file_kinds(),
// so a change to that table has to be made here as well. Open dialogs expect an empty suffix,
// because a name picked there must stay as it is.
void DialogsTest::each_kind_of_file_has_its_dialog_data() {
  QTest::addColumn<QString>("kind");
  QTest::addColumn<QStringList>("filters");
  QTest::addColumn<bool>("save");
  QTest::addColumn<QString>("suffix");
  QTest::addColumn<QString>("title");
  const QString text = QStringLiteral("文本文件*.txt (*.txt)");
  const QString numbers = QStringLiteral("每行一注的号码*.txt (*.txt)");
  const QString schemes = QStringLiteral("方案文件 (*.numsieve *.json)");
  const QString any = QStringLiteral("所有文件 (*)");
  const QString save_as = QStringLiteral("另存为"), open = QStringLiteral("打开");
  QTest::newRow("report") << QStringLiteral("report") << QStringList{text, numbers} << true
                          << QStringLiteral("txt") << save_as;
  QTest::newRow("base set") << QStringLiteral("base set") << QStringList{text} << false << QString()
                            << open;
  QTest::newRow("scheme save") << QStringLiteral("scheme save") << QStringList{schemes} << true
                               << QStringLiteral("numsieve") << save_as;
  QTest::newRow("scheme open") << QStringLiteral("scheme open") << QStringList{schemes, any}
                               << false << QString() << open;
  QTest::newRow("table") << QStringLiteral("table")
                         << QStringList{text, QStringLiteral("CSV 表格*.csv (*.csv)"),
                                        QStringLiteral("Excel 表格*.xlsx (*.xlsx)")}
                         << true << QStringLiteral("txt") << save_as;
  QTest::newRow("numbers") << QStringLiteral("numbers") << QStringList{numbers} << true
                           << QStringLiteral("txt") << save_as;
  QTest::newRow("draws") << QStringLiteral("draws")
                         << QStringList{QStringLiteral("开奖记录 (*.txt *.csv)"), any} << false
                         << QString() << open;
  QTest::newRow("image") << QStringLiteral("image")
                         << QStringList{QStringLiteral("PNG 图片 (*.png)")} << true
                         << QStringLiteral("png") << save_as;
}

void DialogsTest::each_kind_of_file_has_its_dialog() {
  QFETCH(QString, kind);
  QFETCH(QStringList, filters);
  QFETCH(bool, save);
  QFETCH(QString, suffix);
  QFETCH(QString, title);
  QTemporaryDir start;
  QtDialogs dialogs(nullptr, start.path());
  QStringList seen_filters;
  QString seen_suffix, seen_title;
  QFileDialog::AcceptMode mode = QFileDialog::AcceptOpen;
  QFileDialog::FileMode file_mode = QFileDialog::AnyFile;
  bool asks_replace = false;
  // Everything is read while the dialog is up, then it is rejected. No file has to exist for the
  // open kinds, and the checks can run after ask_path has returned.
  when_dialog_shows([&](QFileDialog* dlg) {
    seen_filters = dlg->nameFilters();
    seen_suffix = dlg->defaultSuffix();
    seen_title = dlg->windowTitle();
    mode = dlg->acceptMode();
    file_mode = dlg->fileMode();
    asks_replace = !dlg->testOption(QFileDialog::DontConfirmOverwrite);
    dlg->reject();
  });
  QVERIFY(!dialogs.ask_path(dialog_of(kind)));
  QCOMPARE(seen_filters, filters);
  QCOMPARE(seen_suffix, suffix);
  // The Chinese title is expected even though qt_speaks_chinese, which installs the translations,
  // is declared later and so runs after this test.
  QCOMPARE(seen_title, title);
  QCOMPARE(mode, save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  // AnyFile lets a save dialog take a name that does not exist yet, while ExistingFile holds an
  // open dialog to files that are there.
  QCOMPARE(file_mode, save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  // The program asks before a save replaces a file, in its own words.
  if (save) QVERIFY(!asks_replace);
}

// Each row accepts a path in the first dialog and says whether the second must propose it. The
// answer follows DialogMemory: report and base set share text, and opening and saving a scheme
// share scheme, so those pairs expect true. Table and report are tried in both orders, since
// neither may pick up the other's path.
void DialogsTest::each_kind_of_file_remembers_its_own_path_data() {
  QTest::addColumn<QString>("first");
  QTest::addColumn<QString>("second");
  QTest::addColumn<bool>("offered");
  // The report and the base-set import share the window's one dialog of old.
  QTest::newRow("report, then report")
      << QStringLiteral("report") << QStringLiteral("report") << true;
  QTest::newRow("report, then base set")
      << QStringLiteral("report") << QStringLiteral("base set") << true;
  QTest::newRow("report, then table")
      << QStringLiteral("report") << QStringLiteral("table") << false;
  QTest::newRow("report, then scheme")
      << QStringLiteral("report") << QStringLiteral("scheme save") << false;
  QTest::newRow("base set, then table")
      << QStringLiteral("base set") << QStringLiteral("table") << false;
  QTest::newRow("draws, then table") << QStringLiteral("draws") << QStringLiteral("table") << false;
  QTest::newRow("draws, then report")
      << QStringLiteral("draws") << QStringLiteral("report") << false;
  QTest::newRow("table, then report")
      << QStringLiteral("table") << QStringLiteral("report") << false;
  QTest::newRow("table, then table") << QStringLiteral("table") << QStringLiteral("table") << true;
  QTest::newRow("scheme open, then scheme save")
      << QStringLiteral("scheme open") << QStringLiteral("scheme save") << true;
  QTest::newRow("draws, then draws") << QStringLiteral("draws") << QStringLiteral("draws") << true;
  QTest::newRow("image, then image") << QStringLiteral("image") << QStringLiteral("image") << true;
  QTest::newRow("image, then table") << QStringLiteral("image") << QStringLiteral("table") << false;
  QTest::newRow("report, then image")
      << QStringLiteral("report") << QStringLiteral("image") << false;
}

void DialogsTest::each_kind_of_file_remembers_its_own_path() {
  QFETCH(QString, first);
  QFETCH(QString, second);
  QFETCH(bool, offered);
  QTemporaryDir start, other;
  // An existing file, so that the open dialogs accept it too.
  const QString chosen =
      other.filePath(first == QStringLiteral("scheme open") ? QStringLiteral("选.json")
                                                            : QStringLiteral("选.txt"));
  // The file also exists for the save kinds, whose dialogs accept it without a question of their
  // own. The suffix .txt suits the first filter of the text, table and draws kinds, while a scheme
  // needs .json. The image dialog has to leave .txt alone too, because the name already has a
  // suffix.
  QFile f(chosen);
  QVERIFY(f.open(QIODevice::WriteOnly));
  f.write("123\n");
  f.close();
  QtDialogs dialogs(nullptr, start.path());
  when_dialog_shows([&](QFileDialog* dlg) {
    dlg->selectFile(chosen);
    QMetaObject::invokeMethod(dlg, "accept");
  });
  const auto path = dialogs.ask_path(dialog_of(first));
  QVERIFY(path);
  // If a dialog changed the chosen name, the rest of the test would look for the wrong path, so
  // this is checked before the second dialog opens.
  QCOMPARE(*path, chosen);

  QStringList proposed;
  QString folder;
  when_dialog_shows([&](QFileDialog* dlg) {
    proposed = dlg->selectedFiles();
    folder = dlg->directory().absolutePath();
    dlg->reject();
  });
  QVERIFY(!dialogs.ask_path(dialog_of(second)));
  // Only the presence of the path matters here, not what else the dialog may report as selected.
  QCOMPARE(proposed.contains(chosen), offered);
  // Not offered: the dialog starts where it would the first time.
  if (!offered) QCOMPARE(folder, QDir(start.path()).absolutePath());
}

// Checks the test for an existing file before and after one is created; an empty file counts as
// well. The question has to quote the whole path, so that the user sees which file is meant.
void DialogsTest::replace_question_names_the_file() {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("我的报告.txt"));
  QVERIFY(!numsieve::shell::file_would_be_replaced(path));
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly));
  f.close();
  QVERIFY(numsieve::shell::file_would_be_replaced(path));
  const QString q = numsieve::shell::replace_question(path);
  QVERIFY2(q.contains(QStringLiteral("“") + path + QStringLiteral("”")), qPrintable(q));
  QVERIFY(q.contains(QStringLiteral("替换")));
  // A dangling link is there too (the writer refuses it after the question).
  const QString link = dir.filePath(QStringLiteral("link.txt"));
  // QFile::exists follows a link and reports false when its target is missing, so that call alone
  // would not pass the check below. The link's own presence has to count.
  QVERIFY(QFile::link(dir.filePath(QStringLiteral("nowhere")), link));
  QVERIFY(numsieve::shell::file_would_be_replaced(link));
}

// The rows give the order of choice: the last path, then the program's folder if it can be
// written, then the documents folder. With no last path, a read-only program folder and no
// documents folder known, the program's folder is used after all.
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
  // Whether the folder can be written is passed in as a flag, so the read-only case needs no
  // folder with special permissions.
  QCOMPARE(numsieve::shell::save_dialog_start(last, QStringLiteral("/opt/numsieve"), writable,
                                              documents),
           start);
}

void DialogsTest::qt_speaks_chinese() {
  // The test is skipped, not failed, where the translations are missing, because they come with
  // the Qt installation and not with this program.
  if (!numsieve::shell::install_chinese_translations(*QCoreApplication::instance()))
    QSKIP("Qt's translations are not installed (scripts/install-deps.sh installs them)");
  // The file dialog, the message box buttons and the text boxes' menu. (The
  // file dialogs' titles in file_kinds.cpp are Qt's own two.)
  QCOMPARE(QCoreApplication::translate("QFileDialog", "Save As"), QStringLiteral("另存为"));
  QCOMPARE(QCoreApplication::translate("QFileDialog", "Open"), QStringLiteral("打开"));
  QCOMPARE(QCoreApplication::translate("QLineEdit", "&Paste"), QStringLiteral("粘贴(&P)"));
  // The box is made after the translators are installed, so its buttons take their texts in
  // Chinese from the start. The check uses contains, which leaves room for a shortcut letter in
  // the button's text.
  QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  QVERIFY(buttons.button(QDialogButtonBox::Cancel)->text().contains(QStringLiteral("取消")));
  // What Qt's translation lacks comes from the program's own table: the file
  // dialog's type column names a folder, and nothing else is taken over.
  QCOMPARE(QFileIconProvider().type(QFileInfo(QDir::tempPath())), QStringLiteral("文件夹"));
  // The third argument is the disambiguation text, which is part of the key of a translation. The
  // lookup must give the same three strings that Qt's own call uses.
  QCOMPARE(
      QCoreApplication::translate("QAbstractFileIconProvider", "Folder", "All other platforms"),
      QStringLiteral("文件夹"));
  QCOMPARE(QCoreApplication::translate("QFileDialog", "Save As"), QStringLiteral("另存为"));
  // translate returns the source text when no translator knows it, so "Folder" coming back
  // unchanged shows that the program's table answers for its own context only.
  QCOMPARE(QCoreApplication::translate("NoSuchContext", "Folder"), QStringLiteral("Folder"));
}

void DialogsTest::dialog_look_text_data() {
  using numsieve::shell::FileDialogLook;
  QTest::addColumn<QByteArray>("text");
  QTest::addColumn<QSize>("size");
  QTest::addColumn<QByteArray>("state");
  // The length 4 is given because the first byte is zero; without it the array would end there and
  // be empty.
  QTest::newRow("both") << QByteArray("size 900 600\nstate AAECAw==\n") << QSize(900, 600)
                        << QByteArray("\x00\x01\x02\x03", 4);
  QTest::newRow("nothing kept") << QByteArray() << QSize() << QByteArray();
  QTest::newRow("CR LF and spaces")
      << QByteArray("  size 700 500\r\n") << QSize(700, 500) << QByteArray();
  QTest::newRow("size not a number") << QByteArray("size wide 500\n") << QSize() << QByteArray();
  // A size that cannot be used is dropped as a whole: zero, a word or an absurd width each give
  // the invalid QSize(), not a size with one number kept.
  QTest::newRow("size zero") << QByteArray("size 0 500\n") << QSize() << QByteArray();
  QTest::newRow("size absurd") << QByteArray("size 9999999 500\n") << QSize() << QByteArray();
  // The two lines are judged apart, so a state that cannot be read does not cost the user the
  // size.
  QTest::newRow("state not base64")
      << QByteArray("size 700 500\nstate ***\n") << QSize(700, 500) << QByteArray();
  // The size line with a third number must not decide the result: 640 x 480, from the line after
  // it, is expected.
  QTest::newRow("unknown lines dropped") << QByteArray("colour red\nsize 700 500 1\nsize 640 480\n")
                                         << QSize(640, 480) << QByteArray();
}

void DialogsTest::dialog_look_text() {
  QFETCH(QByteArray, text);
  QFETCH(QSize, size);
  QFETCH(QByteArray, state);
  const auto look = numsieve::shell::parse_file_dialog_look(text);
  QCOMPARE(look.size, size);
  QCOMPARE(look.state, state);
  // What is kept reads back the same.
  QCOMPARE(numsieve::shell::parse_file_dialog_look(numsieve::shell::file_dialog_look_text(look)),
           look);
}

// An invalid QSize() stands for nothing remembered or for an unknown screen. The limited rows
// expect 95% of the free area, cut to whole pixels: 1280 x 984 gives 1216 x 934, and 512 x 364
// gives 486 x 345, which is smaller than the default of 860 x 560.
void DialogsTest::dialog_size_data() {
  QTest::addColumn<QSize>("remembered");
  QTest::addColumn<QSize>("available");
  QTest::addColumn<QSize>("size");
  QTest::newRow("default") << QSize() << QSize(1920, 1050) << QSize(860, 560);
  QTest::newRow("remembered") << QSize(1200, 800) << QSize(1920, 1050) << QSize(1200, 800);
  QTest::newRow("1024x768 at scale 2 (512x384 free)")
      << QSize() << QSize(512, 364) << QSize(486, 345);
  QTest::newRow("remembered on a larger screen, now smaller")
      << QSize(1800, 1000) << QSize(1280, 984) << QSize(1216, 934);
  QTest::newRow("never below 480x320") << QSize(100, 100) << QSize(1920, 1050) << QSize(480, 320);
  // Without a known screen there is nothing to limit the size by, so the remembered one is kept.
  QTest::newRow("screen unknown") << QSize(1000, 700) << QSize() << QSize(1000, 700);
}

void DialogsTest::dialog_size() {
  QFETCH(QSize, remembered);
  QFETCH(QSize, available);
  QFETCH(QSize, size);
  QCOMPARE(numsieve::shell::file_dialog_size(remembered, available), size);
}

void DialogsTest::dialog_keeps_its_size_between_runs() {
  QTemporaryDir start, data;
  // The folder "kept" does not exist yet, so the check that the file is there also shows that its
  // folder was made.
  const QString look_file = data.filePath(QStringLiteral("kept/file-dialog.txt"));
  QSize first_size;
  int type_column = 0, name_column = 0;
  {
    // This object lives only inside the braces. The second one further down shares nothing with it
    // but the file, so a size it knows must have been read from there.
    QtDialogs dialogs(nullptr, start.path(), look_file);
    when_dialog_shows([&](QFileDialog* dlg) {
      first_size = dlg->size();
      // "treeView" is the object name of the detail list in Qt's own file dialog. Were it not
      // found, the widths would stay 0 and the check of the type column would fail. Column 0 holds
      // the name and column 2 the type.
      if (auto* view = dlg->findChild<QTreeView*>(QStringLiteral("treeView"))) {
        name_column = view->header()->sectionSize(0);
        type_column = view->header()->sectionSize(2);
      }
      QVERIFY(dlg->isSizeGripEnabled());
      dlg->resize(700, 470);  // the player gives it another size
      // The dialog is cancelled, not accepted: the new size must be kept all the same, though no
      // path is.
      dlg->reject();
    });
    QVERIFY(!dialogs.ask_path(FileKind::scheme_open));
  }
  QVERIFY(first_size.width() >= 480 && first_size.height() >= 320);
  // The type column holds "纯文本文档" whole, and the name column is the widest.
  QVERIFY2(type_column >=
               QFontMetrics(QApplication::font()).horizontalAdvance(QStringLiteral("纯文本文档")),
           qPrintable(QString::number(type_column)));
  QVERIFY(name_column > type_column);
  QVERIFY(QFile::exists(look_file));
  // A later run, any kind of dialog, opens at the size the player gave it.
  QtDialogs later(nullptr, start.path(), look_file);
  QSize later_size;
  when_dialog_shows([&](QFileDialog* dlg) {
    later_size = dlg->size();
    dlg->reject();
  });
  // The first dialog opened a scheme and this one saves a report. Unlike the remembered paths, the
  // size is shared by all kinds.
  QVERIFY(!later.ask_path(FileKind::report_save));
  QCOMPARE(later_size, QSize(700, 470));
}

// Failures reach the window as typed problems and word themselves; an
// error without one (none should reach a box) is said by its kind, never by
// its English message.
void DialogsTest::failure_texts_data() {
  // An error made by storage_error carries the action, the path and the system's error number, and
  // each expected text is put together from those three. The actions and numbers vary from row to
  // row, so that the wording of each part is checked.
  QTest::addColumn<numsieve::Error>("error");
  QTest::addColumn<QString>("text");
  using numsieve::storage_error;
  using numsieve::StorageAction;
  QTest::newRow("create, no permission")
      << storage_error(StorageAction::create, "/opt/结果.txt", EACCES)
      << QStringLiteral("无法创建文件“/opt/结果.txt”：没有权限。");
  QTest::newRow("open, missing") << storage_error(StorageAction::open, "/tmp/a b.txt", ENOENT)
                                 << QStringLiteral(
                                        "无法打开文件“/tmp/a b.txt”：文件或文件夹不存在。");
  QTest::newRow("write, disk full") << storage_error(StorageAction::write, "/mnt/x", ENOSPC)
                                    << QStringLiteral("无法写入文件“/mnt/x”：磁盘空间不足。");
  // The path holds a colon and a space, which would show up a text made by cutting a message at
  // its first colon.
  QTest::newRow("a colon in the path") << storage_error(StorageAction::read, "/d/a: b", EISDIR)
                                       << QStringLiteral("无法读取文件“/d/a: b”：这是一个文件夹。");
  QTest::newRow("a folder that cannot be made")
      << storage_error(StorageAction::create_folder, "/home/用户/下载", EACCES)
      << QStringLiteral("无法创建文件夹“/home/用户/下载”：没有权限。");
  // EXDEV stands for the numbers without a wording of their own. The expected text takes the code
  // from the constant, since its value is the platform's.
  QTest::newRow("an error number without words")
      << storage_error(StorageAction::open, "/x", EXDEV)
      << QStringLiteral("无法打开文件“/x”：系统错误（代码 %1）。").arg(EXDEV);
  // Here the Error is built from a code and an English message alone. The expected text depends on
  // the code, and nothing of the message may appear in it.
  QTest::newRow("no problem: said by its kind, never in English")
      << numsieve::Error{numsieve::ErrorCode::io, "cannot open /x: Something odd"}
      << QStringLiteral("读写文件出错。");
  QTest::newRow("no problem, not GBK")
      << numsieve::Error{numsieve::ErrorCode::encoding, "the report cannot be saved as GBK"}
      << QStringLiteral("文字无法转换：内容不是 GBK 或 UTF-8 文本，或含有 GBK 无法表示的字符。");
}

void DialogsTest::failure_texts() {
  QFETCH(numsieve::Error, error);
  QFETCH(QString, text);
  QCOMPARE(numsieve::shell::failure_text(error), text);
}

// Supplies main with the application object that the dialogs need. The .moc file is included after
// it because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(DialogsTest)
#include "dialogs_test.moc"
