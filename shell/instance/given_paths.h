#pragma once
// The files on the program's command line (`numsieve FILE…`, as the menu
// entry's `Exec=numsieve %F` passes them), made absolute so that they still
// name the same files when handed to a program started elsewhere.

#include <QString>
#include <QStringList>

namespace numsieve::shell {

// `arguments` without the program's name, as QCoreApplication leaves them
// (Qt's own options taken out). Arguments starting with '-' are the
// program's options and are skipped, until "--", after which everything is a
// file. A file: address is taken as its local path; other paths are made
// absolute against `current_folder` and cleaned ("a/../b" is "b").
QStringList given_paths(const QStringList& arguments, const QString& current_folder);

}  // namespace numsieve::shell
