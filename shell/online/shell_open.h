#pragma once
// The desktop's opener, by platform (shell_open_posix.cpp: Qt's desktop
// services and a detached process; shell_open_windows.cpp: the shell's
// "open" verb, ShellExecuteW, for an address, a program with its
// parameters and a file or folder). Each is true when the system took it.

#include <QString>
#include <QStringList>
#include <QUrl>

namespace numsieve::shell {

bool shell_open_url(const QUrl& url);
bool shell_start_program(const QString& program, const QStringList& arguments);
bool shell_open_path(const QString& path);

}  // namespace numsieve::shell
