#pragma once
// The kinds of file the windows ask the player for, and one table that says
// how the file dialog of each looks and behaves: its filter, the suffix a
// save adds to a name typed without one, which remembered path it starts
// from and updates, open or save, and its title. A new kind of file is a new
// row here and a new enumerator; Dialogs and its scripted double follow.

#include <QString>
#include <cstddef>
#include <span>

namespace numsieve::shell {

enum class FileKind {
  report_save,   // a report (the selection's or a merge's), appended to: .txt; or its numbers
  text_open,     // a text listing numbers: a base-set import, a prize check, a merge
  scheme_save,   // a scheme: .numsieve
  scheme_open,   // a scheme saved under any name (.numsieve, .json of old, or none)
  table_save,    // a page's table (backtest, trend chart, prize check, bets): .txt, .csv, .xlsx
  draws_open,    // past draws: .txt, .csv or no ending
  image_save,    // a picture of the trend chart: .png
  numbers_save,  // numbers one bet a line (a bet of the 投注记录): .txt
};

// The file types of the save dialogs that offer more than one, in the order
// of their filters (Dialogs::SaveAnswer::type).
enum class ReportSaveType { report, one_per_line };
enum class TableSaveType { gbk_text, csv, xlsx };

// Which remembered path a dialog starts from and updates. Reports and the
// texts opened share one (the window's one dialog of old); each other kind
// has its own, so that a table is never offered the report's name (which
// it would replace).
enum class DialogMemory { text, scheme, table, draws, image, numbers };
inline constexpr std::size_t kDialogMemories = 6;

struct FileKindRow {
  FileKind kind;
  const char* filter;          // Qt's notation ("name (*.a *.b);;name (*)"), UTF-8
  const char* default_suffix;  // added to a name saved without one; empty for open dialogs
  DialogMemory memory;
  bool save;          // a save dialog (any name); else an open dialog (an existing file)
  const char* title;  // the dialog's title, UTF-8
};

// Every kind, in the order of FileKind.
std::span<const FileKindRow> file_kinds();
const FileKindRow& file_kind(FileKind kind);

// The filter and title of `kind` as Qt strings.
QString file_kind_filter(FileKind kind);
QString file_kind_title(FileKind kind);

// The suffix of file type `type` of `kind` (its filter's entry, "*.csv"
// giving "csv"); the kind's default suffix for a type it does not have.
QString file_type_suffix(FileKind kind, int type);
// The first type of `kind` whose suffix `path` has (in any case); 0 when none.
int file_type_of(FileKind kind, const QString& path);

}  // namespace numsieve::shell
