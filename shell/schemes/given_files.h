#pragma once
// Files handed to the main window: the paths on the program's command line
// (a file manager's double-click starts `numsieve FILE`) and those a second
// start passes on. One file is taken per hand-over: the first scheme among
// them opens; when there is none, the first text of numbers is offered for
// 大底 (asked first; 是 imports it as 导入大底 does and shows the 大底 page).
// With several files one box names every other file and what became of it:
// not opened (one scheme at a time), or why it could not be. A single file
// that cannot be taken gets a warning saying why. Files after the scheme
// taken are not read.

#include <QString>
#include <QStringList>

#include "scheme/given_file.h"

namespace numsieve::panel {
class PanelModel;
}

namespace numsieve::shell {

class Dialogs;
class SchemeBar;
class SelectionSession;

// What the files go to: the main window's parts.
struct GivenFileTargets {
  SchemeBar& bar;
  SelectionSession& session;
  panel::PanelModel& model;
  Dialogs& dialogs;
};

void open_given_files(const QStringList& paths, const GivenFileTargets& targets);

// Why a file handed to the window cannot be taken, in Chinese; empty for a
// scheme or a text of numbers.
QString given_file_reason(const scheme::GivenFile& given);

}  // namespace numsieve::shell
