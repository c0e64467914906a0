// The update check's core, without any window: when an update counts as
// available, the 1-in-4 draw, which installer an edition takes and how long
// to pause after it, fetching the new installer with its signature, and the
// check that comes before the installer is ever started.
//
// The vendor publishes an Ed25519 detached signature (64 bytes) beside each
// installer, under the installer's name + ".sig". It is checked with the
// public key of the setting update_public_key. An installer that is missing,
// empty, unsigned or does not match its signature is never started, and the
// caller gets the reason as a text for the user.
#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "common/result.h"
#include "online/fetch.h"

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

// latest_version without its dots: "V3.64" -> "V364".
std::string version_tag(const std::string& latest_version);
// Local name of the new installer: the tag + "-setup.exe".
std::string update_installer_name(const std::string& latest_version);
inline constexpr const char* kSignatureSuffix = ".sig";
// The signature's path beside an installer: the same name + ".sig".
std::filesystem::path signature_path(const std::filesystem::path& installer);

// Fetches the edition's installer and its signature from vendor_host, waits
// the edition's pause, and writes both into `program_folder` (installer under
// update_installer_name(latest_version), replacing any file of those names).
// A failed installer fetch writes an empty installer, which later fails the
// check; a failed signature fetch leaves no signature. Fails (not_found) for
// an edition without an installer, and (io) when the files cannot be written.
// Returns the installer's path.
Result<std::filesystem::path> fetch_update_installer(const std::string& vendor_host,
                                                     std::string_view edition_word,
                                                     const std::string& latest_version,
                                                     const std::filesystem::path& program_folder,
                                                     const Fetcher& fetcher,
                                                     const std::function<void(int ms)>& pause,
                                                     const std::atomic<bool>& stop);

// Why an installer may not be started.
enum class InstallerCheck { ok, no_key, missing, empty, unsigned_file, bad_signature };
// The text for the user; "" for ok.
const char* installer_check_message(InstallerCheck check);

// Checks `installer` against the signature beside it with `public_key_hex`
// (64 hex digits).
InstallerCheck verify_installer(const std::filesystem::path& installer,
                                std::string_view public_key_hex);
// The same check on bytes already in memory.
InstallerCheck verify_signature(std::string_view data, std::string_view signature,
                                std::string_view public_key_hex);
// The same with libsodium's functions given: nullptr (the library could not
// be loaded) fails closed, as a signature that does not match.
struct SodiumFunctions;
InstallerCheck verify_signature(std::string_view data, std::string_view signature,
                                std::string_view public_key_hex, const SodiumFunctions* sodium);

// Starts an installer; tests put a recorder in its place.
class InstallerLauncher {
 public:
  virtual ~InstallerLauncher() = default;
  // True when the installer was started.
  virtual bool start(const std::filesystem::path& installer) = 0;
};

// Opens the installer with the desktop's opener (xdg-open), without a shell.
class DesktopInstallerLauncher final : public InstallerLauncher {
 public:
  bool start(const std::filesystem::path& installer) override;
};

// Verifies, then starts through `launcher`. On any failed check the
// installer is not started and the error's message is the text for the user
// (installer_check_message); a launcher that fails gives kStartFailedText.
inline constexpr const char* kStartFailedText = "新版安装程序无法启动。";
Result<Done> start_verified_installer(const std::filesystem::path& installer,
                                      std::string_view public_key_hex, InstallerLauncher& launcher);

}  // namespace numsieve::online
