#pragma once
// What starting a verified installer asks of the system
// (update_launch_posix.cpp / update_launch_windows.cpp): a folder of its own
// to hold it, and the desktop's opener (DesktopInstallerLauncher, update.h).

#include <filesystem>
#include <string>

#include "common/result.h"

namespace numsieve::online {

// A new folder in `parent`, named `prefix` and six random characters, that
// no other local user can write into (mode 0700 on Linux; on Windows a
// folder of the user's own, which takes the access rights of the user's
// Downloads folder).
Result<std::filesystem::path> make_private_folder(const std::filesystem::path& parent,
                                                  const std::string& prefix);

}  // namespace numsieve::online
