#include "online/update.h"

#include <fstream>
#include <iterator>
#include <system_error>

#include <cerrno>
#include <cstdlib>

#include "common/app_paths.h"
#include "common/atomic_file.h"
#include "common/file_bytes.h"
#include "online/daily_info.h"
#include "online/settings.h"
#include "online/size_limits.h"
#include "online/sodium_library.h"
#include "online/update_launch.h"
#include "online/update_manifest.h"

namespace numsieve::online {

bool update_available(const std::string& latest, const std::string& current) {
  return valid_version_text(latest) && compare_versions(latest, current) > 0;
}

bool upgrade_draw_hits(int draw) { return draw == kUpgradeDrawHit; }

std::optional<EditionInstaller> installer_for_edition(std::string_view edition_word) {
  if (edition_word == "明策通") return EditionInstaller{"vkrxhsetup.jpg", 0};
  if (edition_word == "云算子") return EditionInstaller{"qmtxhsetup.jpg", 2000};
  return std::nullopt;
}

std::string version_tag(const std::string& latest_version) {
  if (!valid_version_text(latest_version)) return {};
  std::string tag;
  for (char c : latest_version)
    if (c != '.') tag += c;
  return tag;
}

std::string update_installer_name(const std::string& latest_version) {
  const std::string tag = version_tag(latest_version);
  return tag.empty() ? std::string() : tag + "-setup.exe";
}

Result<VerifiedInstaller> fetch_update_installer(const UpdateSource& source, const Fetcher& fetcher,
                                                 const std::function<void(int ms)>& pause,
                                                 const std::atomic<bool>& stop) {
  const auto edition = installer_for_edition(source.edition_word);
  if (!edition) return Error{ErrorCode::not_found, "no installer for this edition"};
  const auto refuse = [](ManifestCheck c) {
    return Error{ErrorCode::crypto, manifest_check_message(c)};
  };
  if (!valid_public_key(source.public_key_hex)) return refuse(ManifestCheck::no_key);
  const std::string url =
      "http://" + source.vendor_host + "/qmtsoft/" + std::string(edition->remote_file);
  const Result<std::string> manifest = fetcher(url + kManifestSuffix, kManifestMaxBytes, stop);
  if (!manifest || manifest->empty()) return refuse(ManifestCheck::no_manifest);
  const Result<std::string> signature =
      fetcher(url + kManifestSignatureSuffix, kSignatureMaxBytes, stop);
  ManifestExpectation expected;
  expected.edition = source.edition_word;
  expected.file = std::string(edition->remote_file);
  expected.running_version = source.running_version;
  expected.highest_seen = highest_seen_version(source.data_folder, source.edition_word);
  expected.today = source.today;
  UpdateManifest accepted;
  if (const ManifestCheck c = check_manifest(*manifest, signature.value_or(std::string()),
                                             source.public_key_hex, expected, &accepted);
      c != ManifestCheck::ok)
    return refuse(c);
  // Never more than the manifest announced, whatever the server sends.
  const Result<std::string> installer = fetcher(url, accepted.length, stop);
  if (!installer) return Error{ErrorCode::network, "新版安装程序下载失败，请稍候再试。"};
  if (const ManifestCheck c = check_installer_bytes(*installer, accepted); c != ManifestCheck::ok)
    return refuse(c);
  if (pause && edition->pause_ms > 0) pause(edition->pause_ms);
  if (stop) return Error{ErrorCode::network, "transfer stopped"};

  // A folder of its own, closed to everyone else: what is started is what
  // was checked, and no other local user can put other bytes in its place.
  if (auto made = ensure_folder(source.download_folder); !made) return made.error();
  const auto folder = make_private_folder(source.download_folder, "numsieve-update-");
  if (!folder) return folder.error();
  const std::filesystem::path path = *folder / update_installer_name(accepted.version);
  AtomicWriteOptions options;
  options.new_file_mode = 0700;
  if (auto w = write_file_atomically(path, *installer, options); !w) return w.error();
  (void)remember_seen_version(source.data_folder, source.edition_word, accepted.version);
  return VerifiedInstaller{path, accepted.sha256_hex};
}

Result<Done> start_verified_installer(const VerifiedInstaller& installer,
                                      InstallerLauncher& launcher) {
  const Result<std::string> bytes = read_file_bytes(installer.path, kInstallerMaxBytes);
  if (!bytes || sha256_hex(*bytes, sodium()) != installer.sha256_hex)
    return Error{ErrorCode::crypto, kInstallerChangedText};
  if (!launcher.start(installer.path)) return Error{ErrorCode::io, kStartFailedText};
  return Done{};
}

}  // namespace numsieve::online
