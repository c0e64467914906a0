#pragma once
// The program's dialogs behind one small interface: the file dialogs (text
// files and scheme files) and every kind of message box the windows show.
// The windows and the online pages only talk to Dialogs, so tests can answer
// them with a scripted implementation. Every box shows its text as plain text:
// texts that come from the network or a file are never read as markup.

#include <QString>
#include <optional>

#include "shell/common/file_dialog_look.h"

class QPrinter;
class QWidget;

namespace numsieve::shell {

class Dialogs {
 public:
  virtual ~Dialogs() = default;

  // The save dialog (filter "文本文件*.txt|*.txt", default extension .txt).
  // nullopt when the user cancels.
  virtual std::optional<QString> ask_save_path() = 0;
  // The open dialog with the same filter. nullopt when the user cancels.
  virtual std::optional<QString> ask_open_path() = 0;

  // The same dialogs for scheme files (filter "方案文件 (*.numsieve
  // *.json)", default extension .numsieve; the open dialog also offers
  // every file); by default the text-file ones.
  virtual std::optional<QString> ask_scheme_save_path() { return ask_save_path(); }
  virtual std::optional<QString> ask_scheme_open_path() { return ask_open_path(); }
  // The save dialog of the backtest tables and the open dialog of past
  // draws: text files too, but each remembers its own last path, so a table
  // is never offered the name of the report file (which it would replace).
  virtual std::optional<QString> ask_table_save_path() { return ask_save_path(); }
  virtual std::optional<QString> ask_draws_open_path() { return ask_open_path(); }
  // The save dialog of a picture (filter "PNG 图片 (*.png)", default
  // extension .png), with a last path of its own. By default the text-file one.
  virtual std::optional<QString> ask_image_save_path() { return ask_save_path(); }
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

// The real dialogs. The file dialog starts in `initial_folder` (the program's
// folder) and offers the path chosen last as the proposed name next time;
// see save_dialog_start for the save dialogs. Each kind of file keeps its own
// last path: the report and the base-set import share one (the window's one
// dialog of old), schemes, tables and past draws have one each.
struct FileDialogKind;

class QtDialogs final : public Dialogs {
 public:
  // `look_file` keeps the file dialogs' size and columns between runs (see
  // file_dialog_look.h); empty: they are kept for this run only.
  QtDialogs(QWidget* parent, QString initial_folder, QString look_file = QString());

  std::optional<QString> ask_save_path() override;
  std::optional<QString> ask_open_path() override;
  std::optional<QString> ask_scheme_save_path() override;
  std::optional<QString> ask_scheme_open_path() override;
  std::optional<QString> ask_table_save_path() override;
  std::optional<QString> ask_draws_open_path() override;
  std::optional<QString> ask_image_save_path() override;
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

  // The last path of the report and base-set dialog.
  const QString& last_path() const { return last_path_; }

 private:
  QString open_start(const QString& last) const;
  QString save_start(const QString& last) const;
  std::optional<QString> run(const QString& start, const QString& proposed,
                             const FileDialogKind& kind);

  QWidget* parent_;
  QString initial_folder_;
  QString look_file_;
  FileDialogLook look_;       // shared by every file dialog: one size, one set of columns
  QString last_path_;         // reports and the base-set import
  QString last_scheme_path_;  // scheme files, opened or saved
  QString last_table_path_;   // backtest tables
  QString last_draws_path_;   // files of past draws
  QString last_image_path_;   // pictures of the trend chart
};

// The filter of the file dialog in Qt's notation.
QString text_file_filter();
QString scheme_file_filter();
QString scheme_open_filter();
// Past draws come as text or CSV files (or with no ending at all).
QString draws_file_filter();
QString image_file_filter();

}  // namespace numsieve::shell
