#include "online/update_launch.h"

// Linux: mkdtemp; the update taken where dpkg is, and handed to the
// package installer or the desktop's opener (package_install.h) without a
// shell.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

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

std::optional<InstallerKind> installer_kind_here(const ProgramFinder& find) {
  // Linux: only a system that installs Debian packages takes the update.
  if (find && find("dpkg") && !deb_architecture().empty()) return InstallerKind::debian_package;
  return std::nullopt;
}

Result<InstallerStart> DesktopInstallerLauncher::start(const std::filesystem::path& installer) {
  // The command of package_install.h, started without a shell with nothing
  // to read (apt-get asks no question then) and waited for.
  const InstallCommand command = install_command(installer, find_);
  ProgramRun run;
  if (!command.argv.empty()) {
    std::vector<char*> argv;
    for (const std::string& word : command.argv) argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    pid_t pid = 0;
    run.spawn_error = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    if (run.spawn_error == 0) {
      pid_t waited = 0;
      while ((waited = ::waitpid(pid, &status, 0)) < 0 && errno == EINTR) {
      }
      run.exited = waited == pid && WIFEXITED(status);
      run.exit_status = run.exited ? WEXITSTATUS(status) : -1;
    }
  }
  return judge_install(command, installer, run);
}

}  // namespace numsieve::online
