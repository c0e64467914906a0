// The update check's core, without any window: when an update counts as
// available, the 1-in-4 draw, which installer an edition takes and how long
// to pause after it, fetching the new installer against its signed manifest
// (update_manifest.h), and starting exactly the bytes that were verified.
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
#include "online/resumable_fetch.h"
#include "online/update_problem.h"

namespace numsieve::online {

// Texts of the two prompts and the boxes of the upgrade path.
inline constexpr const char* kShowcaseUpgradeText =
    "请您及时在《产品展区》升级软件，没有升级许多功能将无法使用！\r\n升级前仔细看《软件安装事项》视"
    "频指导，软件是否马上升级？";
inline constexpr const char* kShowcaseUpgradeTitle = "软件升级提示";
inline constexpr const char* kStartUpgradeText =
    "请您及时升级软件，没有升级许多功能无法使用！\r\n软件是否升级？";
inline constexpr const char* kStartUpgradeTitle = "升级提示";
inline constexpr const char* kInstallNowText = "是否立即安装新版软件？";
inline constexpr const char* kInstallNowTitle = "友情提示";
inline constexpr const char* kDownloadingLabel = "软件正在下载中，稍候,,, ,,,";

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
struct EditionInstaller {
  std::string_view remote_file;  // under "/qmtsoft/" on vendor_host
  int pause_ms;
};
std::optional<EditionInstaller> installer_for_edition(std::string_view edition_word);

// latest_version without its dots: "V3.64" -> "V364"; "" for a text that is
// not a version (valid_version_text), so no other text reaches a file name.
std::string version_tag(const std::string& latest_version);
// Local name of the new installer: the tag + "-setup.exe"; "" without a tag.
std::string update_installer_name(const std::string& latest_version);
// What fetching the program's new installer needs.
struct UpdateSource {
  std::string vendor_host;
  std::string edition_word;
  std::string public_key_hex;             // setting update_public_key
  std::string running_version;            // current_version
  std::filesystem::path download_folder;  // a fresh private folder is made in it
  std::filesystem::path data_folder;      // the highest version seen, the partial installer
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

// Starts an installer; tests put a recorder in its place.
class InstallerLauncher {
 public:
  virtual ~InstallerLauncher() = default;
  // True when the installer was started.
  virtual bool start(const std::filesystem::path& installer) = 0;
};

// Opens the installer with the desktop's opener (xdg-open, without a shell;
// Windows: the shell's "open" verb), in update_launch_*.cpp.
class DesktopInstallerLauncher final : public InstallerLauncher {
 public:
  bool start(const std::filesystem::path& installer) override;
};

// Starts the installer from its private folder once its bytes still have
// the digest that was verified. A failure is an UpdateProblem
// (installer_changed, or start_failed when the launcher fails).
Result<Done> start_verified_installer(const VerifiedInstaller& installer,
                                      InstallerLauncher& launcher);

}  // namespace numsieve::online
