#pragma once
// How a verified installer goes to a Linux desktop (decision 0029). A
// Debian package is installed by the system's package installer: apt-get,
// run as the administrator through pkexec, which asks for the password in
// the desktop's own window; apt-get installs the package's dependencies
// with it, removes nothing and takes no older version. Where pkexec or
// apt-get is missing the package goes to the desktop's opener (xdg-open),
// which a desktop maps to its software installer. Any other installer goes
// to the opener too. Never through a shell: the installer's path is one
// argument, and every program is named by its absolute path.
//
// The decisions are pure (the command, what its end means); starting the
// program is the launcher's (update.h).

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/result.h"
#include "online/installer_kind.h"

namespace numsieve::online {

// Where a program of `name` is: an absolute path, or nullopt.
using ProgramFinder = std::function<std::optional<std::filesystem::path>(std::string_view name)>;

// The first executable regular file named `name` in the absolute folders of
// PATH; nullopt when there is none (or `name` holds a '/').
std::optional<std::filesystem::path> find_program_on_path(std::string_view name);

enum class InstallRoad {
  none,               // nothing on this system takes the installer
  package_installer,  // pkexec apt-get install
  desktop_opener,     // xdg-open
};

struct InstallCommand {
  InstallRoad road = InstallRoad::none;
  std::vector<std::string> argv;  // argv[0] is an absolute path; empty for none
  friend bool operator==(const InstallCommand&, const InstallCommand&) = default;
};

// For a ".deb": "<pkexec> <apt-get> install --yes --no-remove <installer>"
// when both are found, else "<xdg-open> <installer>"; for any other
// installer the opener. Road none when the program it needs is not found.
InstallCommand install_command(const std::filesystem::path& installer, const ProgramFinder& find);

// How a program that was to be started ended.
struct ProgramRun {
  int spawn_error = 0;  // errno when it could not be started at all
  bool exited = true;   // it ended by itself; false: by a signal
  int exit_status = 0;  // when it exited
};

// What running `command` for `installer` came to: pkexec's 126 is a
// password not given, its 127 no authorisation, any other failure apt-get's;
// the opener's 0 means the desktop took the file. Failures are UpdateProblems
// naming the installer, the program and how it ended.
Result<InstallerStart> judge_install(const InstallCommand& command,
                                     const std::filesystem::path& installer, const ProgramRun& run);

}  // namespace numsieve::online
