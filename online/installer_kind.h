#pragma once
// What the program's update is installed from on this system, and what
// handing it to the system came to.

#include <filesystem>

namespace numsieve::online {

enum class InstallerKind {
  windows_setup,   // the vendor's setup program (".exe"), started by the system's shell
  debian_package,  // a Debian package of the program (".deb"), for the system's package installer
};

// How a verified installer went to the system.
enum class InstallerStart {
  running,    // it (or the desktop's software installer showing it) runs on its own
  installed,  // the system's package installer has installed it
};

// The kind of an installer by the name the program gave it
// (update_installer_name): ".deb" is a Debian package.
inline InstallerKind installer_kind_of(const std::filesystem::path& installer) {
  return installer.extension() == ".deb" ? InstallerKind::debian_package
                                         : InstallerKind::windows_setup;
}

}  // namespace numsieve::online
