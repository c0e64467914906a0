/*
 * Each function passes Qt's own bool on: true means the hand-over was accepted, not that a page,
 * file or program is showing.
 */
#include <QDesktopServices>
#include <QProcess>

#include "shell/online/shell_open.h"

namespace numsieve::shell {

bool shell_open_url(const QUrl& url) { return QDesktopServices::openUrl(url); }

bool shell_start_program(const QString& program, const QStringList& arguments) {
  return QProcess::startDetached(program, arguments);
}

bool shell_open_path(const QString& path) {
  return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

}  // namespace numsieve::shell
