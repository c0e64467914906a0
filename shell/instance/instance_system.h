#pragma once
// What one window per user asks of the system besides the folder
// (instance_system_posix.cpp / instance_system_windows.cpp).

#include <QString>
#include <QtGlobal>

#include "shell/instance/instance_folder.h"

namespace numsieve::shell {

// The user at the other end of a connected local socket (its descriptor);
// empty when the system cannot tell.
UserId peer_user(qintptr socket_descriptor);

// Takes the place of the first program: a handle held until released (the
// system lets go of it when the program ends in any way, a crash included),
// or -1 when it cannot be had; `held` is then whether another program holds it.
qintptr take_instance_lock(const QString& lock_path, bool& held);
void release_instance_lock(qintptr lock);

}  // namespace numsieve::shell
