#pragma once
// Where the running window listens for a second start: a folder only the
// user can reach, so no other user can hand it files or pose as it.
//
//   $XDG_RUNTIME_DIR/numsieve   when XDG_RUNTIME_DIR names the user's own
//                               folder closed to others (mode 0700), as
//                               systemd-logind makes it;
//   <temp>/numsieve-<uid>       otherwise (temp: $TMPDIR, else /tmp).
//
// The folder is made with mode 0700 when missing. A path that is a link, not
// a folder, not the user's or open to group or others is refused: the
// program then runs on its own, without handing over or listening.
//
// Windows has no such folder: the socket is a named pipe open to the user
// alone and the lock a named mutex, both named after the user's security
// identifier and the log-on session ("numsieve-SID-sN", what
// instance_folder gives there). instance_system_posix.cpp /
// instance_system_windows.cpp.

#include <QString>
#include <optional>

namespace numsieve::shell {

// Who a program runs as, as the checks compare it: the user id on Linux,
// the user's security identifier (S-1-5-21-...) on Windows.
using UserId = QString;
UserId this_user();

// True when `path` itself (not a link) is a folder owned by `user` that no
// one else may enter, read or write.
bool is_private_folder(const QString& path, const UserId& user);

// `path` made (mode 0700) if missing and checked with is_private_folder.
std::optional<QString> make_private_folder(const QString& path, const UserId& user);

// The folder above for this process's user, from the environment.
std::optional<QString> instance_folder(const UserId& user);

// The part of the socket's name that tells displays apart: a window on
// another display (another seat, a remote session) is not the one in front
// of the user. Letters, digits, '.', '-' and '_' only, at most 48 characters.
QString instance_key(const QString& platform, const QString& display);

}  // namespace numsieve::shell
