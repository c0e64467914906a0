#pragma once
// What the instance test needs of the system (stale_socket_posix.cpp /
// stale_socket_windows.cpp): a local socket's file left with nobody
// listening, as a program that crashed leaves it (Linux only: a Windows
// pipe goes with its program), and a folder's mode.

#include <QString>

namespace numsieve::shell {

bool stale_sockets_exist();
bool make_stale_socket(const QString& path);
bool set_folder_mode(const QString& path, int mode);

}  // namespace numsieve::shell
