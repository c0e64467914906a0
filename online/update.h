// The update check's core, without any window: when an update counts as
// available, the 1-in-4 draw, which installer an edition and a system take
// and how long to pause after it, fetching the new installer against its
// signed manifest (update_manifest.h), and handing exactly the bytes that
// were verified to the system (package_install.h on Linux).
#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "common/result.h"
#include "online/daily_date.h"
#include "online/fetch.h"
#include "online/installer_kind.h"
#include "online/package_install.h"
#include "online/resumable_fetch.h"
#include "online/update_problem.h"

namespace numsieve::online {

// Texts of the boxes of the upgrade path.
inline constexpr const char* kShowcaseUpgradeTitle = "软件升级提示";
inline constexpr const char* kStartUpgradeTitle = "升级提示";
inline constexpr const char* kInstallNowText = "是否立即安装新版软件？";
inline constexpr const char* kInstallNowTitle = "友情提示";
inline constexpr const char* kDownloadingLabel = "软件正在下载中，稍候,,, ,,,";
inline constexpr const char* kInstallingLabel = "正在安装新版软件，稍候……";
// The welcome window's offer of `latest_version`: what the update brings and
// that nothing stops working without it.
std::string start_upgrade_text(const std::string& latest_version);
// Said when the system's package installer has installed `version`.
std::string installed_text(const std::string& version);
// Said when a setup program (or the desktop's software installer) has started.
inline constexpr const char* kSetupStartedText =
    "新版安装程序已经启动，请按它的提示完成安装（安装时请先退出本软件）。";
// The progress of the installer's transfer: "新版安装程序：已下载 0.48MB，共
// 0.95MB（50%）", megabytes with two decimals whatever the locale.
std::string update_progress_text(int64_t received, int64_t total);

// `latest` compares greater than `current`, byte by byte with unsigned bytes
// ("" is smallest): V3.7 is newer than V3.63.
bool update_available(const std::string& latest, const std::string& current);

// The start-up prompt is shown on one draw in four: an integer drawn from
// kUpgradeDrawLow..kUpgradeDrawHigh inclusive that equals kUpgradeDrawHit.
inline constexpr int kUpgradeDrawLow = 6;
inline constexpr int kUpgradeDrawHigh = 9;
inline constexpr int kUpgradeDrawHit = 8;
bool upgrade_draw_hits(int draw);

// The new installer of an edition and the pause between its fetch and
// writing it; nullopt for an edition word without one (nothing is fetched).
// The Windows setup programs are published under ".jpg" names; the Debian
// packages as "<name>_<architecture>.deb" (deb_architecture()).
struct EditionInstaller {
  std::string remote_file;  // under "/qmtsoft/" on vendor_host
  int pause_ms;
};
std::optional<EditionInstaller> installer_for_edition(
    std::string_view edition_word, InstallerKind kind = InstallerKind::windows_setup);

// The Debian architecture this program was built for ("amd64", "arm64",
// "i386", "armhf"); "" for any other, for which no package is asked.
std::string_view deb_architecture();

// What this system installs the program's update from; nullopt when it
// cannot install one, and no update is offered. On Linux: a Debian package
// where dpkg is (a Debian-based system) and the build's architecture has a
// name (`find` looks programs up).
std::optional<InstallerKind> installer_kind_here(const ProgramFinder& find = find_program_on_path);

// latest_version without its dots: "V3.64" -> "V364"; "" for a text that is
// not a version (valid_version_text), so no other text reaches a file name.
std::string version_tag(const std::string& latest_version);
// Local name of the new installer: the tag + "-setup.exe" (a Debian
// package: "-setup.deb"); "" without a tag.
std::string update_installer_name(const std::string& latest_version,
                                  InstallerKind kind = InstallerKind::windows_setup);
// What fetching the program's new installer needs.
struct UpdateSource {
  std::string vendor_host;
  std::string edition_word;
  InstallerKind kind = InstallerKind::windows_setup;  // which of the edition's installers
  std::string public_key_hex;                         // setting update_public_key
  std::string running_version;                        // current_version
  std::filesystem::path download_folder;              // a fresh private folder is made in it
  std::filesystem::path data_folder;  // the highest version seen, the partial installer
  Date today;
  // The installer itself, into a partial file the next attempt continues.
  ResumableFetcher installer_fetcher = default_resumable_fetcher();
};

// Where the installer of `remote_file` is received: "<remote file>.partial"
// in the data folder, continued by the next attempt until it is complete.
std::filesystem::path partial_installer_path(const std::filesystem::path& data_folder,
                                             std::string_view remote_file);

// An installer whose bytes matched an accepted manifest, written into a
// folder of its own that only this user can enter (mode 0700).
struct VerifiedInstaller {
  std::filesystem::path path;
  std::string sha256_hex;
  std::string version;  // the manifest's
};

// Fetches the edition's signed manifest ("<file>.manifest" and
// "<file>.manifest.sig", update_manifest.h) and, once it is accepted, the
// installer it describes (never more bytes than it announces) into its
// partial file: a transfer that stalls or is stopped keeps what arrived and
// the next attempt goes on from there (resumable_fetch.h; no total time
// limit). The complete installer is checked against the manifest (a partial
// that fails the check is removed), the edition's pause waited, the checked
// bytes written into a fresh private folder in `download_folder` under
// update_installer_name(version of the manifest) and the version recorded as
// seen. Nothing is written there unless every check passed. A failure is an
// UpdateProblem (or the StorageProblem of a folder or file that could not be
// written).
Result<VerifiedInstaller> fetch_update_installer(const UpdateSource& source, const Fetcher& fetcher,
                                                 const std::function<void(int ms)>& pause,
                                                 const std::atomic<bool>& stop);

// Hands an installer to the system; tests put a recorder in its place.
class InstallerLauncher {
 public:
  virtual ~InstallerLauncher() = default;
  // How it went: running on its own, or installed; an UpdateProblem
  // (start_failed, no_install_program, install_cancelled, not_authorised,
  // install_failed) when it did not start or was not installed. May take as
  // long as an installation does: not for the window thread.
  virtual Result<InstallerStart> start(const std::filesystem::path& installer) = 0;
};

// Linux: a Debian package to the system's package installer, anything else
// to the desktop's opener (package_install.h), without a shell; waits for
// the program to end. Windows: the setup program through the shell's "open"
// verb, which starts it (asking for the administrator's consent when it
// needs it) and does not wait. `find` looks the programs up (Linux). In
// update_launch_*.cpp.
class DesktopInstallerLauncher final : public InstallerLauncher {
 public:
  explicit DesktopInstallerLauncher(ProgramFinder find = find_program_on_path)
      : find_(std::move(find)) {}
  Result<InstallerStart> start(const std::filesystem::path& installer) override;

 private:
  ProgramFinder find_;
};

// Starts the installer from its private folder once its bytes still have
// the digest that was verified. A failure is an UpdateProblem
// (installer_changed, or the launcher's own).
Result<InstallerStart> start_verified_installer(const VerifiedInstaller& installer,
                                                InstallerLauncher& launcher);

}  // namespace numsieve::online
