#pragma once
// The program's dialogs behind one small interface: the file dialogs (one per
// kind of file, from the table in file_kinds.h) and every kind of message box
// the windows show.
// The windows and the online pages only talk to Dialogs, so tests can answer
// them with a scripted implementation. Every box shows its text as plain text:
// texts that come from the network or a file are never read as markup.

#include <QString>
#include <array>
#include <optional>

#include "shell/common/file_dialog_look.h"
#include "shell/common/file_kinds.h"

class QPrinter;
class QWidget;

namespace numsieve::shell {

class Dialogs {
 public:
  virtual ~Dialogs() = default;

  // The file dialog of `kind` (file_kinds.h: its filter, suffix, title and
  // which remembered path it starts from). nullopt when the player cancels.
  virtual std::optional<QString> ask_path(FileKind kind) = 0;
  // A save dialog's answer: the path, and which of the kind's file types
  // (its filter's entries, in order: file_kinds.h) the player chose.
  struct SaveAnswer {
    QString path;
    int type = 0;
  };
  // The dialog of `kind` with the file type chosen. By default ask_path,
  // the type told by the path's suffix (file_type_of).
  virtual std::optional<SaveAnswer> ask_save(FileKind kind);
  // The platform's print dialog for `printer` (printer or PDF file, page
  // size, copies); true when the player chose to print. By default nothing
  // is printed.
  virtual bool ask_print(QPrinter& printer);

  // Asked before a save replaces the existing file `path` (a scheme, the
  // tables): a warning box with 是/否, 否 the default, so that one Enter
  // never replaces a file. True for 是. By default ask_yes_no with
  // replace_question.
  virtual bool confirm_replace(const QString& title, const QString& path);

  // An information box with one OK button.
  virtual void inform(const QString& title, const QString& text) = 0;
  // A box without an icon, one OK button.
  virtual void inform_plain(const QString& title, const QString& text) = 0;
  // A warning box with one OK button: something the user asked for failed.
  virtual void warn(const QString& title, const QString& text) = 0;
  // An information box with OK and Cancel; true for OK.
  virtual bool ask_ok_cancel(const QString& title, const QString& text) = 0;
  // A question box with 是/否; true for 是.
  virtual bool ask_yes_no(const QString& title, const QString& text) = 0;
  // A line of text asked for, the box titled `title` with `label` above a
  // field holding `initial`; nullopt when the user cancels. By default the
  // user cancels.
  virtual std::optional<QString> ask_text(const QString& title, const QString& label,
                                          const QString& initial);
  // An information box with OK and one more button captioned `action`
  // (say "打开文件夹"); true when that button was chosen. By default the
  // plain information box, which never chooses the action.
  virtual bool inform_with_action(const QString& title, const QString& text, const QString& action);
};

// The question of confirm_replace, naming the file.
QString replace_question(const QString& path);

// True when a save to `path` would replace something already there (a file,
// or a link, which the writer refuses after the question).
bool file_would_be_replaced(const QString& path);

// Asks `dialogs` to confirm when saving to `path` would replace a file; true
// when the save may go on (nothing there, or 是).
bool may_replace(Dialogs& dialogs, const QString& title, const QString& path);

// Where the save dialog starts: the path used last; else, when the program's
// folder cannot be written (a system-wide install), the user's documents
// folder; else the program's folder.
QString save_dialog_start(const QString& last_path, const QString& program_folder,
                          bool program_folder_writable, const QString& documents_folder);

// The real dialogs. An open dialog starts at the path its kind used last, else
// in `initial_folder` (the program's folder); a save dialog where
// save_dialog_start says. The path chosen last is offered as the proposed name
// next time. Each DialogMemory keeps its own last path.
class QtDialogs final : public Dialogs {
 public:
  // `look_file` keeps the file dialogs' size and columns between runs (see
  // file_dialog_look.h); empty: they are kept for this run only.
  QtDialogs(QWidget* parent, QString initial_folder, QString look_file = QString());

  std::optional<QString> ask_path(FileKind kind) override;
  std::optional<SaveAnswer> ask_save(FileKind kind) override;
  bool ask_print(QPrinter& printer) override;
  bool confirm_replace(const QString& title, const QString& path) override;
  void inform(const QString& title, const QString& text) override;
  void inform_plain(const QString& title, const QString& text) override;
  void warn(const QString& title, const QString& text) override;
  bool ask_ok_cancel(const QString& title, const QString& text) override;
  bool ask_yes_no(const QString& title, const QString& text) override;
  bool inform_with_action(const QString& title, const QString& text,
                          const QString& action) override;
  std::optional<QString> ask_text(const QString& title, const QString& label,
                                  const QString& initial) override;

  // The path the dialogs of `memory` chose last; empty before the first.
  const QString& last_path(DialogMemory memory) const;

 private:
  QString save_start(const QString& last) const;

  QWidget* parent_;
  QString initial_folder_;
  QString look_file_;
  FileDialogLook look_;  // shared by every file dialog: one size, one set of columns
  std::array<QString, kDialogMemories> last_paths_;  // by DialogMemory
};

}  // namespace numsieve::shell
