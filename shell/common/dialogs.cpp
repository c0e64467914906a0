/*
 * Runs the file, print, message and text boxes behind the Dialogs interface. A file request ends
 * up in QtDialogs::ask_save, which looks up the row of its kind, picks a starting place from the
 * path remembered for that row and hands both to run_file_dialog. The look (size and columns)
 * belongs to the QtDialogs object: it is applied before a file dialog runs, read back afterwards
 * and written out if it changed. The standard message boxes share run_box, while the base versions
 * in Dialogs are fallbacks for an implementation that does not override them.
 */
#include "shell/common/dialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QStandardPaths>
#include <algorithm>

#include "shell/common/file_dialog_look.h"

namespace numsieve::shell {

namespace {

// Every save dialog answers Qt's own "replace?" itself: the report is
// appended to (nothing is replaced), and the saves that replace a file ask
// through confirm_replace, in the program's words and after the dialog.
std::optional<Dialogs::SaveAnswer> run_file_dialog(QWidget* parent, const QString& start,
                                                   const QString& proposed, const FileKindRow& kind,
                                                   FileDialogLook& look) {
  QFileDialog dlg(parent, QString::fromUtf8(kind.title), start, QString::fromUtf8(kind.filter));
  dlg.setAcceptMode(kind.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dlg.setFileMode(kind.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  // The test reads the first character, so a kind without a suffix needs an empty string here, not
  // a null pointer.
  if (*kind.default_suffix) dlg.setDefaultSuffix(QString::fromUtf8(kind.default_suffix));
  if (kind.save) dlg.setOption(QFileDialog::DontConfirmOverwrite);
  // A save dialog of several file types adds the suffix of the type chosen.
  const QStringList filters = dlg.nameFilters();
  // Until the user switches type, the row's own default suffix stays in force. The lambda holds
  // references to two objects that outlive exec(), during which the user makes the choice.
  if (kind.save && filters.size() > 1)
    QObject::connect(&dlg, &QFileDialog::filterSelected, &dlg, [&dlg, &kind](const QString& f) {
      // A filter that is not in the list gives -1, which the next line turns into type 0.
      const int type = int(dlg.nameFilters().indexOf(f));
      dlg.setDefaultSuffix(file_type_suffix(kind.kind, std::max(type, 0)));
    });
  if (!proposed.isEmpty()) dlg.selectFile(proposed);
  apply_file_dialog_look(dlg, look);
  const int answer = dlg.exec();
  // Read before the answer is looked at, so a dialog that was resized and then cancelled still
  // passes on its new size.
  look = read_file_dialog_look(dlg);
  // An accepted dialog with no file selected counts as cancelled, which also keeps constFirst()
  // off an empty list.
  if (answer != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return std::nullopt;
  return Dialogs::SaveAnswer{dlg.selectedFiles().constFirst(),
                             std::max(0, int(filters.indexOf(dlg.selectedNameFilter())))};
}

QMessageBox::StandardButton run_box(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                                    const QString& text, QMessageBox::StandardButtons buttons,
                                    QMessageBox::StandardButton default_button) {
  QMessageBox box(icon, title, text, buttons, parent);
  // Without this Qt guesses the format, and a file name or message containing tags could be shown
  // as rich text.
  box.setTextFormat(Qt::PlainText);
  box.setDefaultButton(default_button);
  return static_cast<QMessageBox::StandardButton>(box.exec());
}

}  // namespace

QString save_dialog_start(const QString& last_path, const QString& program_folder,
                          bool program_folder_writable, const QString& documents_folder) {
  // The last path wins without a look at the disk. With no last path, a read-only program folder
  // and an empty documents folder, the result is still the program folder.
  if (!last_path.isEmpty()) return last_path;
  if (!program_folder_writable && !documents_folder.isEmpty()) return documents_folder;
  return program_folder;
}

QString replace_question(const QString& path) {
  return QStringLiteral("文件“%1”已经存在。\n要用新的内容替换它吗？替换后，它原来的内容不再保留。")
      .arg(path);
}

bool file_would_be_replaced(const QString& path) {
  const QFileInfo info(path);
  // exists() follows a link to its target, so a link whose target is gone reports false;
  // isSymLink() catches that case.
  return info.exists() || info.isSymLink();
}

bool may_replace(Dialogs& dialogs, const QString& title, const QString& path) {
  // When nothing is at the path the right side is not evaluated, so no box appears and the save
  // goes on.
  return !file_would_be_replaced(path) || dialogs.confirm_replace(title, path);
}

bool Dialogs::confirm_replace(const QString& title, const QString& path) {
  return ask_yes_no(title, replace_question(path));
}

bool Dialogs::inform_with_action(const QString& title, const QString& text, const QString&) {
  inform(title, text);
  return false;
}

// look_ is loaded from the member look_file_, since the parameter has been moved from by then.
// This relies on look_file_ being declared before look_ in the class.
QtDialogs::QtDialogs(QWidget* parent, QString initial_folder, QString look_file)
    : parent_(parent),
      initial_folder_(std::move(initial_folder)),
      look_file_(std::move(look_file)),
      look_(load_file_dialog_look(look_file_)) {}

const QString& QtDialogs::last_path(DialogMemory memory) const {
  return last_paths_[static_cast<std::size_t>(memory)];
}

QString QtDialogs::save_start(const QString& last) const {
  return save_dialog_start(last, initial_folder_, QFileInfo(initial_folder_).isWritable(),
                           QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
}

// The base class goes the other way, its ask_save calling ask_path. QtDialogs therefore has to
// keep its own ask_save, or the two would call each other without end.
std::optional<QString> QtDialogs::ask_path(FileKind kind) {
  auto answer = ask_save(kind);
  if (!answer) return std::nullopt;
  return answer->path;
}

std::optional<Dialogs::SaveAnswer> QtDialogs::ask_save(FileKind kind) {
  const FileKindRow& row = file_kind(kind);
  // A reference, so that storing the answer below updates the slot. Kinds whose rows name the same
  // memory share one last path.
  QString& last = last_paths_[static_cast<std::size_t>(row.memory)];
  const QString start = row.save ? save_start(last) : last.isEmpty() ? initial_folder_ : last;
  const FileDialogLook before = look_;
  auto answer = run_file_dialog(parent_, start, last, row, look_);
  // Comparing with the copy taken before the dialog avoids rewriting the file when nothing
  // changed. This happens after a cancel too, while the last path changes only with an answer.
  if (look_ != before) keep_file_dialog_look(look_file_, look_);
  if (answer) last = answer->path;
  return answer;
}

std::optional<Dialogs::SaveAnswer> Dialogs::ask_save(FileKind kind) {
  auto path = ask_path(kind);
  if (!path) return std::nullopt;
  return SaveAnswer{*path, file_type_of(kind, *path)};
}

bool Dialogs::ask_print(QPrinter&) { return false; }

bool QtDialogs::ask_print(QPrinter& printer) {
  QPrintDialog dlg(&printer, parent_);
  dlg.setWindowTitle(QStringLiteral("打印走势图"));
  return dlg.exec() == QDialog::Accepted;
}

// Has its own box because ask_yes_no makes Yes the default button, and Enter would then replace
// the file.
bool QtDialogs::confirm_replace(const QString& title, const QString& path) {
  return run_box(parent_, QMessageBox::Warning, title, replace_question(path),
                 QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
}

void QtDialogs::inform(const QString& title, const QString& text) {
  run_box(parent_, QMessageBox::Information, title, text, QMessageBox::Ok, QMessageBox::Ok);
}

void QtDialogs::inform_plain(const QString& title, const QString& text) {
  run_box(parent_, QMessageBox::NoIcon, title, text, QMessageBox::Ok, QMessageBox::Ok);
}

void QtDialogs::warn(const QString& title, const QString& text) {
  run_box(parent_, QMessageBox::Warning, title, text, QMessageBox::Ok, QMessageBox::Ok);
}

bool QtDialogs::ask_ok_cancel(const QString& title, const QString& text) {
  return run_box(parent_, QMessageBox::Information, title, text,
                 QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok) == QMessageBox::Ok;
}

bool QtDialogs::ask_yes_no(const QString& title, const QString& text) {
  return run_box(parent_, QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No,
                 QMessageBox::Yes) == QMessageBox::Yes;
}

std::optional<QString> Dialogs::ask_text(const QString&, const QString&, const QString&) {
  return std::nullopt;
}

std::optional<QString> QtDialogs::ask_text(const QString& title, const QString& label,
                                           const QString& initial) {
  bool ok = false;
  const QString text =
      QInputDialog::getText(parent_, title, label, QLineEdit::Normal, initial, &ok);
  // Only a cancel gives nullopt; an empty field confirmed with OK comes back as an empty string.
  if (!ok) return std::nullopt;
  return text;
}

bool QtDialogs::inform_with_action(const QString& title, const QString& text,
                                   const QString& action) {
  // Built here and not through run_box, whose standard-button result cannot name a custom button.
  // The pointer comparison at the end tells which one was pressed.
  QMessageBox box(QMessageBox::Information, title, text, QMessageBox::Ok, parent_);
  box.setTextFormat(Qt::PlainText);
  QPushButton* extra = box.addButton(action, QMessageBox::ActionRole);
  box.setDefaultButton(QMessageBox::Ok);
  box.exec();
  return box.clickedButton() == extra;
}

}  // namespace numsieve::shell
