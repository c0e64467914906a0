#pragma once
// What the file dialogs keep between runs: the size the player gave them and
// their state (view mode, column widths, the side bar), so that a dialog made
// wider once opens wide again. Kept in a small text file of the program's
// data folder:
//   size <width> <height>
//   state <base64 of QFileDialog::saveState()>
// A file that cannot be read, or a line that makes no sense, is ignored: the
// dialog then opens at its default size.

#include <QByteArray>
#include <QSize>
#include <QString>

class QFileDialog;

namespace numsieve::shell {

struct FileDialogLook {
  QSize size;        // invalid: the default size
  QByteArray state;  // empty: Qt's defaults with readable columns

  bool operator==(const FileDialogLook&) const = default;
};

// The file's text and back; parse never fails (what it cannot use it drops).
QByteArray file_dialog_look_text(const FileDialogLook& look);
FileDialogLook parse_file_dialog_look(const QByteArray& text);

// The size a dialog opens at: the remembered size, else 860 × 560, never
// smaller than 480 × 320 nor larger than 95% of `available` (the screen's
// free area), so that it fits a 1024 × 768 screen at scale 2.
QSize file_dialog_size(const QSize& remembered, const QSize& available);

// Gives `dialog` the remembered look (resizable, its size, its state; columns
// wide enough for a size, a file type and a date when no state is kept), and
// reads the look back after the dialog has run.
void apply_file_dialog_look(QFileDialog& dialog, const FileDialogLook& look);
FileDialogLook read_file_dialog_look(const QFileDialog& dialog);

// The look kept in `file` (empty name: none), and keeping it; a failure to
// keep it is not worth a message (the next dialog opens at the default size).
FileDialogLook load_file_dialog_look(const QString& file);
void keep_file_dialog_look(const QString& file, const FileDialogLook& look);

}  // namespace numsieve::shell
