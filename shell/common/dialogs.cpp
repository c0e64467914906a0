#include "shell/common/dialogs.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QStandardPaths>

namespace numsieve::shell {
namespace {

// What distinguishes the file dialogs; everything else is set up once in
// run_file_dialog.
struct FileDialogKind {
  QString filter;
  QFileDialog::AcceptMode mode;
  QString default_suffix;  // save dialogs only
  bool confirm_overwrite;
};

std::optional<QString> run_file_dialog(QWidget* parent, const QString& start,
                                       const QString& proposed, const FileDialogKind& kind) {
  QFileDialog dlg(parent, QString(), start, kind.filter);
  dlg.setAcceptMode(kind.mode);
  dlg.setFileMode(kind.mode == QFileDialog::AcceptSave ? QFileDialog::AnyFile
                                                       : QFileDialog::ExistingFile);
  if (!kind.default_suffix.isEmpty()) dlg.setDefaultSuffix(kind.default_suffix);
  if (!kind.confirm_overwrite) dlg.setOption(QFileDialog::DontConfirmOverwrite);
  if (!proposed.isEmpty()) dlg.selectFile(proposed);
  if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return std::nullopt;
  return dlg.selectedFiles().constFirst();
}

QMessageBox::StandardButton run_box(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                                    const QString& text, QMessageBox::StandardButtons buttons,
                                    QMessageBox::StandardButton default_button) {
  QMessageBox box(icon, title, text, buttons, parent);
  box.setTextFormat(Qt::PlainText);
  box.setDefaultButton(default_button);
  return static_cast<QMessageBox::StandardButton>(box.exec());
}

}  // namespace

QString text_file_filter() { return QStringLiteral("文本文件*.txt (*.txt)"); }
QString scheme_file_filter() { return QStringLiteral("方案文件 (*.json)"); }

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
  const QString start =
      save_dialog_start(last_path_, initial_folder_, QFileInfo(initial_folder_).isWritable(),
                        QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
  // The program writes the file itself, appending when it exists: no
  // "replace?" question, which would suggest the old content goes.
  auto path =
      run_file_dialog(parent_, start, last_path_,
                      {text_file_filter(), QFileDialog::AcceptSave, QStringLiteral("txt"), false});
  if (path) last_path_ = *path;
  return path;
}

std::optional<QString> QtDialogs::ask_open_path() {
  auto path = run_file_dialog(parent_, start_path(), last_path_,
                              {text_file_filter(), QFileDialog::AcceptOpen, QString(), true});
  if (path) last_path_ = *path;
  return path;
}

std::optional<QString> QtDialogs::ask_scheme_save_path() {
  return run_file_dialog(
      parent_, start_path(), QString(),
      {scheme_file_filter(), QFileDialog::AcceptSave, QStringLiteral("json"), true});
}

std::optional<QString> QtDialogs::ask_scheme_open_path() {
  return run_file_dialog(parent_, start_path(), QString(),
                         {scheme_file_filter(), QFileDialog::AcceptOpen, QString(), true});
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

}  // namespace numsieve::shell
