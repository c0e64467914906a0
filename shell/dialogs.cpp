/*
 * Asks for file paths and shows messages through Qt's modal dialogs. The two text-file questions
 * share last_path_: a path accepted in one is where the other starts, and before that the folder
 * given at construction serves. The scheme questions start from the same place but leave
 * last_path_ alone, so a scheme's path never becomes the start of a text dialog. A cancelled
 * dialog returns nullopt and changes nothing.
 */
#include "shell/dialogs.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>
#include <QMessageBox>

namespace numsieve::shell {

QString text_file_filter() { return QStringLiteral("文本文件*.txt (*.txt)"); }
QString scheme_file_filter() { return QStringLiteral("方案文件 (*.json)"); }

// The last path wins without any check. Otherwise the documents folder is used only when the
// program folder is read-only and a documents folder is known; with neither path nor documents
// folder, the program folder is left.
QString save_dialog_start(const QString& last_path, const QString& program_folder,
                          bool program_folder_writable, const QString& documents_folder) {
  if (!last_path.isEmpty()) return last_path;
  if (!program_folder_writable && !documents_folder.isEmpty()) return documents_folder;
  return program_folder;
}

QtDialogs::QtDialogs(QWidget* parent, QString initial_folder)
    : parent_(parent), initial_folder_(std::move(initial_folder)) {}

QString QtDialogs::start_path() const {
  return last_path_.isEmpty() ? initial_folder_ : last_path_;
}

std::optional<QString> QtDialogs::ask_save_path() {
  const QString start = save_dialog_start(
      last_path_, initial_folder_, QFileInfo(initial_folder_).isWritable(),
      QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
  QFileDialog dlg(parent_, QString(), start, text_file_filter());
  dlg.setAcceptMode(QFileDialog::AcceptSave);
  dlg.setFileMode(QFileDialog::AnyFile);
  // Qt adds the suffix only to a name typed without one: "picks" becomes "picks.txt".
  dlg.setDefaultSuffix(QStringLiteral("txt"));
  // The program writes the file itself, appending when it exists: no
  // "replace?" question, which would suggest the old content goes.
  dlg.setOption(QFileDialog::DontConfirmOverwrite);
  // Puts the last file's name into the dialog, so that accepting at once appends to the same file.
  if (!last_path_.isEmpty()) dlg.selectFile(last_path_);
  if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return std::nullopt;
  last_path_ = dlg.selectedFiles().constFirst();
  return last_path_;
}

std::optional<QString> QtDialogs::ask_open_path() {
  QFileDialog dlg(parent_, QString(), start_path(), text_file_filter());
  dlg.setAcceptMode(QFileDialog::AcceptOpen);
  dlg.setFileMode(QFileDialog::ExistingFile);
  if (!last_path_.isEmpty()) dlg.selectFile(last_path_);
  if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return std::nullopt;
  last_path_ = dlg.selectedFiles().constFirst();
  return last_path_;
}

std::optional<QString> QtDialogs::ask_scheme_save_path() {
  QFileDialog dlg(parent_, QString(), start_path(), scheme_file_filter());
  dlg.setAcceptMode(QFileDialog::AcceptSave);
  dlg.setFileMode(QFileDialog::AnyFile);
  dlg.setDefaultSuffix(QStringLiteral("json"));
  if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return std::nullopt;
  return dlg.selectedFiles().constFirst();
}

std::optional<QString> QtDialogs::ask_scheme_open_path() {
  QFileDialog dlg(parent_, QString(), start_path(), scheme_file_filter());
  dlg.setAcceptMode(QFileDialog::AcceptOpen);
  dlg.setFileMode(QFileDialog::ExistingFile);
  if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return std::nullopt;
  return dlg.selectedFiles().constFirst();
}

void QtDialogs::inform(const QString& title, const QString& text) {
  QMessageBox::information(parent_, title, text);
}

void QtDialogs::warn(const QString& title, const QString& text) {
  QMessageBox::warning(parent_, title, text);
}

// Closing the box or pressing Escape counts as No, so only a real Yes gives true.
bool QtDialogs::ask_yes_no(const QString& title, const QString& text) {
  return QMessageBox::question(parent_, title, text, QMessageBox::Yes | QMessageBox::No) ==
         QMessageBox::Yes;
}

}  // namespace numsieve::shell
