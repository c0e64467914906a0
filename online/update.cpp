#include "online/update.h"

#include <spawn.h>
#include <sys/wait.h>

#include <array>
#include <fstream>
#include <iterator>
#include <system_error>

#include "common/atomic_file.h"
#include "common/file_bytes.h"
#include "online/daily_info.h"
#include "online/size_limits.h"
#include "online/sodium_library.h"

extern char** environ;

namespace numsieve::online {

bool update_available(const std::string& latest, const std::string& current) {
  return compare_versions(latest, current) > 0;
}

bool upgrade_draw_hits(int draw) { return draw == kUpgradeDrawHit; }

std::optional<EditionInstaller> installer_for_edition(std::string_view edition_word) {
  if (edition_word == "明策通") return EditionInstaller{"vkrxhsetup.jpg", 0};
  if (edition_word == "云算子") return EditionInstaller{"qmtxhsetup.jpg", 2000};
  return std::nullopt;
}

std::string version_tag(const std::string& latest_version) {
  std::string tag;
  for (char c : latest_version)
    if (c != '.') tag += c;
  return tag;
}

std::string update_installer_name(const std::string& latest_version) { return version_tag(latest_version) + "-setup.exe"; }

std::filesystem::path signature_path(const std::filesystem::path& installer) {
  return installer.string() + kSignatureSuffix;
}

Result<std::filesystem::path> fetch_update_installer(const std::string& vendor_host, std::string_view edition_word,
                                                     const std::string& latest_version,
                                                     const std::filesystem::path& program_folder,
                                                     const Fetcher& fetcher,
                                                     const std::function<void(int ms)>& pause,
                                                     const std::atomic<bool>& stop) {
  const auto edition = installer_for_edition(edition_word);
  if (!edition) return Error{ErrorCode::not_found, "no installer for this edition"};
  const std::string url = "http://" + vendor_host + "/qmtsoft/" + std::string(edition->remote_file);
  const Result<std::string> installer = fetcher(url, kInstallerMaxBytes, stop);
  const Result<std::string> signature = fetcher(url + kSignatureSuffix, kSignatureMaxBytes, stop);
  if (pause && edition->pause_ms > 0) pause(edition->pause_ms);
  const std::filesystem::path path = program_folder / update_installer_name(latest_version);
  const std::filesystem::path sig = signature_path(path);
  std::error_code ec;
  std::filesystem::remove(sig, ec);  // an old signature never stands for new bytes
  // Each written beside and renamed over, so a reader never sees half a file.
  if (auto w = write_file_atomically(path, installer.ok() ? installer.value() : std::string()); !w)
    return w.error();
  if (signature.ok() && !signature->empty()) {
    if (auto w = write_file_atomically(sig, signature.value()); !w) return w.error();
  }
  return path;
}

const char* installer_check_message(InstallerCheck check) {
  switch (check) {
    case InstallerCheck::ok:
      return "";
    case InstallerCheck::no_key:
      return "没有配置验证新版安装程序的公钥，无法确认安装程序来自软件发布方，未启动安装。";
    case InstallerCheck::missing:
      return "新版安装程序不存在，未启动安装。";
    case InstallerCheck::empty:
      return "新版安装程序下载失败（文件为空），未启动安装。";
    case InstallerCheck::unsigned_file:
      return "新版安装程序没有数字签名，无法确认来源，未启动安装。";
    case InstallerCheck::bad_signature:
      return "新版安装程序的数字签名不符，文件可能已被篡改，未启动安装。";
  }
  return "";
}

InstallerCheck verify_signature(std::string_view data, std::string_view signature, std::string_view public_key_hex) {
  return verify_signature(data, signature, public_key_hex, sodium());
}

InstallerCheck verify_signature(std::string_view data, std::string_view signature, std::string_view public_key_hex,
                                const SodiumFunctions* sodium) {
  std::array<unsigned char, crypto_sign_PUBLICKEYBYTES> key{};
  size_t key_len = 0;
  if (public_key_hex.size() != 2 * key.size()) return InstallerCheck::no_key;
  // Without the library the key's digits cannot be read; the check below
  // then fails closed all the same.
  if (sodium && (sodium->hex2bin(key.data(), key.size(), public_key_hex.data(), public_key_hex.size(), nullptr,
                                 &key_len, nullptr) != 0 ||
                 key_len != key.size()))
    return InstallerCheck::no_key;
  if (data.empty()) return InstallerCheck::empty;
  if (signature.empty()) return InstallerCheck::unsigned_file;
  // Nothing is verified without libsodium: the installer is refused as one
  // whose signature does not match.
  if (!sodium || signature.size() != crypto_sign_BYTES) return InstallerCheck::bad_signature;
  const int rc = sodium->sign_verify_detached(reinterpret_cast<const unsigned char*>(signature.data()),
                                              reinterpret_cast<const unsigned char*>(data.data()), data.size(),
                                              key.data());
  return rc == 0 ? InstallerCheck::ok : InstallerCheck::bad_signature;
}

InstallerCheck verify_installer(const std::filesystem::path& installer, std::string_view public_key_hex) {
  if (public_key_hex.empty()) return InstallerCheck::no_key;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(installer, ec)) return InstallerCheck::missing;
  const Result<std::string> data = read_file_bytes(installer);
  if (!data) return InstallerCheck::missing;
  const Result<std::string> signature = read_file_bytes(signature_path(installer));
  return verify_signature(*data, signature.ok() ? *signature : std::string(), public_key_hex);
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

Result<Done> start_verified_installer(const std::filesystem::path& installer, std::string_view public_key_hex,
                                      InstallerLauncher& launcher) {
  const InstallerCheck check = verify_installer(installer, public_key_hex);
  if (check != InstallerCheck::ok) return Error{ErrorCode::crypto, installer_check_message(check)};
  if (!launcher.start(installer)) return Error{ErrorCode::io, kStartFailedText};
  return Done{};
}

}  // namespace numsieve::online
