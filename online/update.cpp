/*
 * Decides whether a newer version is on offer, names the installer for an edition and system, then
 * fetches and starts it. The fetch goes in stages, each of which can end it: edition, public key,
 * signed manifest, transfer into a partial file, check of the complete bytes, copy into a private
 * folder. The requests use plain http, so what is accepted rests on the signed manifest, not on
 * the connection. The VerifiedInstaller that comes out carries the digest, against which
 * start_verified_installer reads the file again before the launcher gets its path.
 */
#include "online/update.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <system_error>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "common/app_paths.h"
#include "common/atomic_file.h"
#include "common/file_bytes.h"
#include "online/daily_info.h"
#include "online/product_download.h"
#include "online/resume_record.h"
#include "online/settings.h"
#include "online/signature.h"
#include "online/size_limits.h"
#include "online/sodium_library.h"
#include "online/update_launch.h"
#include "online/update_manifest.h"

namespace numsieve::online {

// Validity is tested first, so a text that merely compares greater without being a version is no
// update. Equal versions compare as 0 and are none either.
bool update_available(const std::string& latest, const std::string& current) {
  return valid_version_text(latest) && compare_versions(latest, current) > 0;
}

bool upgrade_draw_hits(int draw) { return draw == kUpgradeDrawHit; }

std::string start_upgrade_text(const std::string& latest_version) {
  return "本软件的新版 " + latest_version +
         " 已经发布。不升级也能照常使用本软件的全部功能，只是用不上新版的改进。\r\n"
         "是否现在下载并安装新版？";
}

std::string installed_text(const std::string& version) {
  return "新版软件 " + version + " 已经安装好了，重新启动本软件以后用的就是新版。";
}

std::string update_progress_text(int64_t received, int64_t total) {
  // A total of 0 gives 0% instead of a division by zero, and received bytes beyond the total stay
  // at 100%. Multiplying before the integer division keeps the fraction: 999 of 1000 bytes gives
  // 99%, so 100% appears only when everything has arrived.
  const int64_t percent = total > 0 ? std::clamp<int64_t>(received, 0, total) * 100 / total : 0;
  return "新版安装程序：已下载 " + megabytes_text(received) + "MB，共 " + megabytes_text(total) +
         "MB（" + std::to_string(percent) + "%）";
}

std::optional<EditionInstaller> installer_for_edition(std::string_view edition_word,
                                                      InstallerKind kind) {
  // For a Debian package the second name gets the architecture, as in "vkrxh_amd64.deb"; a setup
  // program takes the first name unchanged.
  const auto named = [kind](const char* setup, const char* package) {
    switch (kind) {
      case InstallerKind::windows_setup: return std::string(setup);
      case InstallerKind::debian_package:
        return std::string(package) + "_" + std::string(deb_architecture()) + ".deb";
    }
    return std::string(setup);
  };
  // Without this an unnamed architecture would ask the server for "vkrxh_.deb".
  if (kind == InstallerKind::debian_package && deb_architecture().empty()) return std::nullopt;
  if (edition_word == "明策通") return EditionInstaller{named("vkrxhsetup.jpg", "vkrxh"), 0};
  if (edition_word == "云算子") return EditionInstaller{named("qmtxhsetup.jpg", "qmtxh"), 2000};
  return std::nullopt;
}

std::string_view deb_architecture() {
  // The names dpkg gives these machines (dpkg-architecture -L).
#if defined(__x86_64__)
  return "amd64";
#elif defined(__aarch64__)
  return "arm64";
#elif defined(__i386__)
  return "i386";
#elif defined(__arm__) && defined(__ARM_PCS_VFP)
  // Only hard-float ARM builds get a name; a soft-float one falls to the empty answer below.
  return "armhf";
#else
  return "";
#endif
}

std::string version_tag(const std::string& latest_version) {
  if (!valid_version_text(latest_version)) return {};
  std::string tag;
  for (char c : latest_version)
    if (c != '.') tag += c;
  return tag;
}

std::string update_installer_name(const std::string& latest_version, InstallerKind kind) {
  const std::string tag = version_tag(latest_version);
  // An invalid version would otherwise produce the bare file name "-setup.exe".
  if (tag.empty()) return {};
  switch (kind) {
    case InstallerKind::windows_setup: return tag + "-setup.exe";
    case InstallerKind::debian_package: return tag + "-setup.deb";
  }
  return {};
}

std::filesystem::path partial_installer_path(const std::filesystem::path& data_folder,
                                             std::string_view remote_file) {
  // The name holds no version, so attempts for different releases share one partial file.
  return data_folder / (std::string(remote_file) + ".partial");
}

Result<VerifiedInstaller> fetch_update_installer(const UpdateSource& source, const Fetcher& fetcher,
                                                 const std::function<void(int ms)>& pause,
                                                 const std::atomic<bool>& stop) {
  const auto edition = installer_for_edition(source.edition_word, source.kind);
  if (!edition) {
    UpdateProblem p;
    p.fault = UpdateFault::no_installer;
    p.edition = source.edition_word;
    return update_error(std::move(p));
  }
  const auto refuse = [](ManifestCheck c) {
    UpdateProblem p;
    p.fault = UpdateFault::refused;
    p.check = c;
    return update_error(std::move(p));
  };
  // Tested before the first request, so nothing is fetched when no manifest could be verified.
  if (!valid_public_key(source.public_key_hex)) return refuse(ManifestCheck::no_key);
  const std::string url =
      "http://" + source.vendor_host + "/qmtsoft/" + std::string(edition->remote_file);
  const Result<std::string> manifest = fetcher(url + kManifestSuffix, kManifestMaxBytes, stop);
  if (!manifest || manifest->empty()) return refuse(ManifestCheck::no_manifest);
  // Fetched past its size, so that a signature of the wrong length is told as such.
  const FetchedSignature signature =
      fetched_signature(fetcher(url + kManifestSignatureSuffix, kSignatureFetchMaxBytes, stop));
  ManifestExpectation expected;
  expected.edition = source.edition_word;
  expected.file = std::string(edition->remote_file);
  expected.running_version = source.running_version;
  // Comes from the same data folder that remember_seen_version writes to at the end, so one run's
  // accepted version is among the next run's expectations.
  expected.highest_seen = highest_seen_version(source.data_folder, source.edition_word);
  expected.today = source.today;
  UpdateManifest accepted;
  if (const ManifestCheck c = check_manifest(*manifest, signature_for_check(signature),
                                             source.public_key_hex, expected, &accepted);
      c != ManifestCheck::ok)
    return refuse(c);
  // Never more than the manifest announced, whatever the server sends;
  // received into the partial file that a later attempt continues.
  const auto download_failed = [](Error inner) {
    UpdateProblem p;
    p.fault = UpdateFault::download_failed;
    p.inner = std::move(inner);
    return update_error(std::move(p));
  };
  if (auto made = ensure_folder(source.data_folder); !made) return made.error();
  const std::filesystem::path partial =
      partial_installer_path(source.data_folder, edition->remote_file);
  if (!source.installer_fetcher)
    return download_failed(transfer_error({TransferFault::cannot_start}));
  // A failed transfer leaves the partial file in place for the next attempt, unlike a failed check
  // further down, which removes it.
  if (auto fetched = source.installer_fetcher(url, partial, accepted.length, stop); !fetched)
    return download_failed(fetched.error());
  const Result<std::string> installer =
      read_file_bytes(partial, static_cast<size_t>(accepted.length) + 1);
  if (!installer) return download_failed(installer.error());
  // Checked in memory; a partial that is not the announced installer goes.
  const auto forget_partial = [&partial] {
    // The error code overload keeps a failed removal from throwing; the result is ignored. The
    // resume record goes too, since it belongs to the removed bytes.
    std::error_code ec;
    std::filesystem::remove(partial, ec);
    remove_resume_record(partial);
  };
  if (const ManifestCheck c = check_installer_bytes(*installer, accepted); c != ManifestCheck::ok) {
    forget_partial();
    return refuse(c);
  }
  if (pause && edition->pause_ms > 0) pause(edition->pause_ms);
  // Asked again after the pause, so a stop during it leaves no private folder behind; the complete
  // partial file stays for the next attempt.
  if (stop) return update_error({UpdateFault::stopped});

  // A folder of its own, closed to everyone else: what is started is what
  // was checked, and no other local user can put other bytes in its place.
  if (auto made = ensure_folder(source.download_folder); !made) return made.error();
  const auto folder = make_private_folder(source.download_folder, "numsieve-update-");
  if (!folder) {
    UpdateProblem p;
    p.fault = UpdateFault::cannot_make_folder;
    p.path = source.download_folder.string();
    p.os_error = folder.error().os_error;
    return update_error(std::move(p));
  }
  // The local name comes from the accepted manifest's version, not the remote name: V3.64 is
  // written as "V364-setup.exe" although it was fetched as ".jpg".
  const std::filesystem::path path = *folder / update_installer_name(accepted.version, source.kind);
  AtomicWriteOptions options;
  options.new_file_mode = 0700;
  // The partial file is dropped only after this write succeeded, so a full disk here does not cost
  // the download.
  if (auto w = write_file_atomically(path, *installer, options); !w) return w.error();
  forget_partial();  // its bytes are in the private folder now
  (void)remember_seen_version(source.data_folder, source.edition_word, accepted.version);
  return VerifiedInstaller{path, accepted.sha256_hex, accepted.version};
}

Result<InstallerStart> start_verified_installer(const VerifiedInstaller& installer,
                                                InstallerLauncher& launcher) {
  const Result<std::string> bytes = read_file_bytes(installer.path, kInstallerMaxBytes);
  // A file that cannot be read is reported as changed, just like one with another digest; the
  // launcher is not called in either case.
  if (!bytes || sha256_hex(*bytes, sodium()) != installer.sha256_hex) {
    UpdateProblem p;
    p.path = installer.path.string();
    p.kind = installer_kind_of(installer.path);
    p.fault = UpdateFault::installer_changed;
    return update_error(std::move(p));
  }
  return launcher.start(installer.path);
}

}  // namespace numsieve::online
