#include "online/update_launch.h"

// Linux: mkdtemp, and xdg-open started without a shell.

#include <spawn.h>
#include <sys/wait.h>

#include <array>
#include <cerrno>
#include <cstdlib>

#include "online/update.h"

extern char** environ;

namespace numsieve::online {

Result<std::filesystem::path> make_private_folder(const std::filesystem::path& parent,
                                                  const std::string& prefix) {
  std::string tmpl = (parent / (prefix + "XXXXXX")).string();
  if (!::mkdtemp(tmpl.data()))
    return Error{ErrorCode::io, "cannot create a folder in " + parent.string(), errno};
  return std::filesystem::path(tmpl);
}

bool DesktopInstallerLauncher::start(const std::filesystem::path& installer) {
  const std::string path = installer.string();
  char opener[] = "xdg-open";
  std::array<char*, 3> argv{opener, const_cast<char*>(path.c_str()), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, opener, nullptr, nullptr, argv.data(), environ) != 0) return false;
  int status = 0;
  return ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace numsieve::online
