/*
 * Decides how an installer is handed to the system and what the outcome means, without starting
 * anything itself. install_command chooses a road and its arguments, asking the given
 * ProgramFinder where each program lies. Once that command has been run, judge_install needs the
 * same command beside the ProgramRun, because the road decides what an exit status means.
 */
#include "online/package_install.h"

#include <cstdlib>
#include <system_error>

#include "online/update_problem.h"

namespace numsieve::online {

std::optional<std::filesystem::path> find_program_on_path(std::string_view name) {
  // A name with a '/' could lead out of the folder it is joined to.
  if (name.empty() || name.find('/') != std::string_view::npos) return std::nullopt;
  const char* path = std::getenv("PATH");
  if (!path) return std::nullopt;
  std::string_view folders = path;
  while (true) {
    // For "/a:/b" the colon is at 2, so "/a" is tried and removing 3 characters leaves "/b". There
    // no colon is found, substr takes all the rest, and the loop ends after that folder.
    const size_t colon = folders.find(':');
    const std::filesystem::path folder(std::string(folders.substr(0, colon)));
    // A relative folder (or an empty one, the current folder) would find
    // whatever lies where the program was started.
    if (folder.is_absolute()) {
      const std::filesystem::path candidate = folder / std::string(name);
      std::error_code ec;
      // status() follows links, so a link to an executable file counts. One execute bit of the
      // three is enough.
      const auto st = std::filesystem::status(candidate, ec);
      constexpr auto exec = std::filesystem::perms::owner_exec |
                            std::filesystem::perms::group_exec |
                            std::filesystem::perms::others_exec;
      if (!ec && std::filesystem::is_regular_file(st) &&
          (st.permissions() & exec) != std::filesystem::perms::none)
        return candidate;
    }
    if (colon == std::string_view::npos) return std::nullopt;
    folders.remove_prefix(colon + 1);
  }
}

InstallCommand install_command(const std::filesystem::path& installer, const ProgramFinder& find) {
  if (!find) return {};
  if (installer_kind_of(installer) == InstallerKind::debian_package) {
    const auto pkexec = find("pkexec");
    const auto apt_get = find("apt-get");
    // If either program is missing, the package falls through to the opener below. The order of
    // the arguments matters: judge_install reads argv[1] as the program that pkexec runs.
    if (pkexec && apt_get)
      return {InstallRoad::package_installer,
              {pkexec->string(), apt_get->string(), "install", "--yes", "--no-remove",
               installer.string()}};
  }
  if (const auto opener = find("xdg-open"))
    return {InstallRoad::desktop_opener, {opener->string(), installer.string()}};
  return {};
}

Result<InstallerStart> judge_install(const InstallCommand& command,
                                     const std::filesystem::path& installer,
                                     const ProgramRun& run) {
  UpdateProblem p;
  p.path = installer.string();
  p.kind = installer_kind_of(installer);
  if (command.road == InstallRoad::none || command.argv.empty()) {
    p.fault = UpdateFault::no_install_program;
    return update_error(std::move(p));
  }
  p.program = std::filesystem::path(command.argv[0]).filename().string();
  // -1 marks an end by a signal, which has no exit status.
  p.exit_status = run.exited ? run.exit_status : -1;
  // Must come before the exit status is judged: a ProgramRun with only spawn_error set still has
  // exited true and status 0, which would pass for success.
  if (run.spawn_error != 0) {
    p.fault = UpdateFault::start_failed;
    p.os_error = run.spawn_error;
    return update_error(std::move(p));
  }
  switch (command.road) {
    case InstallRoad::none: break;  // handled above
    case InstallRoad::desktop_opener:
      if (run.exited && run.exit_status == 0) return InstallerStart::running;
      p.fault = UpdateFault::start_failed;
      return update_error(std::move(p));
    case InstallRoad::package_installer:
      if (run.exited && run.exit_status == 0) return InstallerStart::installed;
      // pkexec's own ends; anything else is apt-get's.
      if (run.exited && run.exit_status == 126) {
        p.fault = UpdateFault::install_cancelled;
      } else if (run.exited && run.exit_status == 127) {
        p.fault = UpdateFault::not_authorised;
      } else {
        // The failure is put down to the program behind pkexec: an exit status of 100 is reported
        // with "apt-get" as the program. An end by a signal lands here too.
        p.fault = UpdateFault::install_failed;
        if (command.argv.size() > 1)
          p.program = std::filesystem::path(command.argv[1]).filename().string();
      }
      return update_error(std::move(p));
  }
  p.fault = UpdateFault::no_install_program;
  return update_error(std::move(p));
}

}  // namespace numsieve::online
