/*
 * Reports no stale sockets, so the instance test skips its Linux-only cases.
 */
#include "shell/instance/tests/stale_socket.h"

namespace numsieve::shell {

bool stale_sockets_exist() { return false; }
bool make_stale_socket(const QString&) { return false; }
bool set_folder_mode(const QString&, int) { return false; }

}  // namespace numsieve::shell
