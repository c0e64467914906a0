#include "online/update_manifest.h"

#include <array>
#include <charconv>
#include <limits>
#include <sstream>
#include <vector>

#include "common/app_paths.h"
#include "common/atomic_file.h"
#include "common/file_bytes.h"
#include "online/daily_info.h"
#include "online/signature.h"
#include "online/sodium_library.h"

namespace numsieve::online {

namespace {

// The order here fixes both the line order and the indices into v in parse_manifest, so v[3] is
// the length. format_manifest spells the keys out separately and must be changed together with
// this list.
constexpr const char* kKeys[] = {"edition=", "version=", "file=", "length=", "sha256=", "expires="};
constexpr size_t kSeenFileMaxBytes = 64 * 1024;

// True for an empty text as well; the caller tests for 64 digits separately.
bool is_lower_hex(std::string_view s) {
  for (const char c : s)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

// A file name as published: letters, digits, '.', '-', '_'; no path.
bool valid_file_name(std::string_view s) {
  // Refusing a leading dot rules out "." and "..", and the set of characters below has no slash,
  // so the name cannot lead into another folder.
  if (s.empty() || s.size() > 64 || s.front() == '.') return false;
  for (const char c : s)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '.' ||
          c == '-' || c == '_'))
      return false;
  return true;
}

}  // namespace

std::optional<UpdateManifest> parse_manifest(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const auto nl = text.find('\n');
    if (nl == std::string_view::npos) return std::nullopt;  // every line ends with '\n'
    lines.push_back(text.substr(0, nl));
    text.remove_prefix(nl + 1);
  }
  if (lines.size() != 1 + std::size(kKeys) || lines[0] != kManifestFirstLine) return std::nullopt;
  std::array<std::string_view, std::size(kKeys)> v;
  for (size_t i = 0; i < std::size(kKeys); ++i) {
    const std::string_view key = kKeys[i];
    if (lines[i + 1].substr(0, key.size()) != key) return std::nullopt;
    v[i] = lines[i + 1].substr(key.size());
  }
  UpdateManifest m;
  m.edition = std::string(v[0]);
  m.version = std::string(v[1]);
  m.file = std::string(v[2]);
  // Plain decimal without a leading zero: one text per length.
  const auto [end, ec] = std::from_chars(v[3].data(), v[3].data() + v[3].size(), m.length);
  if (ec != std::errc() || end != v[3].data() + v[3].size() || m.length <= 0 || v[3][0] == '0' ||
      m.length > std::numeric_limits<int32_t>::max())
    return std::nullopt;
  m.sha256_hex = std::string(v[4]);
  const std::optional<Date> expires = v[5].size() == 10 ? parse_date(v[5]) : std::nullopt;
  if (m.edition.empty() || m.edition.find('=') != std::string::npos ||
      !valid_version_text(m.version) || !valid_file_name(m.file) || m.sha256_hex.size() != 64 ||
      !is_lower_hex(m.sha256_hex) || !expires)
    return std::nullopt;
  m.expires = *expires;
  if (format_date_iso(m.expires) != v[5]) return std::nullopt;  // "2026-01-21" and no other form
  return m;
}

std::string format_manifest(const UpdateManifest& m) {
  return std::string(kManifestFirstLine) + "\nedition=" + m.edition + "\nversion=" + m.version +
         "\nfile=" + m.file + "\nlength=" + std::to_string(m.length) + "\nsha256=" + m.sha256_hex +
         "\nexpires=" + format_date_iso(m.expires) + "\n";
}

const char* manifest_check_message(ManifestCheck check) {
  switch (check) {
    case ManifestCheck::ok: return "";
    case ManifestCheck::no_key:
      return "没有配置验证安装程序的公钥，无法确认安装程序来自软件发布方，未启动安装。";
    case ManifestCheck::no_manifest:
      return "服务器上没有安装程序的发布说明，无法确认安装程序的来源，已放弃。";
    case ManifestCheck::unsigned_manifest:
      return "安装程序的发布说明没有数字签名，无法确认来源，已放弃。";
    case ManifestCheck::bad_signature:
      return "安装程序发布说明的数字签名不符，文件可能已被篡改，已放弃。";
    case ManifestCheck::malformed: return "安装程序的发布说明无法识别，已放弃。";
    case ManifestCheck::wrong_edition: return "服务器提供的是另一个软件的安装程序，已放弃。";
    case ManifestCheck::wrong_file: return "服务器提供的安装程序与所请求的文件不符，已放弃。";
    case ManifestCheck::not_newer: return "服务器提供的安装程序并不比当前版本新，已放弃。";
    case ManifestCheck::rollback:
      return "服务器提供的安装程序比以前见过的版本还旧，可能是被替换的旧版本，已放弃。";
    case ManifestCheck::expired: return "安装程序的发布说明已过期，已放弃。";
    case ManifestCheck::wrong_length:
      return "下载的安装程序长度与发布说明不符，文件可能已被篡改，已放弃。";
    case ManifestCheck::wrong_digest:
      return "下载的安装程序与发布说明的校验值不符，文件可能已被篡改，已放弃。";
    case ManifestCheck::signature_wrong_length:
      return "安装程序发布说明的数字签名长度不对（应为 64 字节），无法确认来源，已放弃。";
  }
  return "";
}

std::string english(ManifestCheck check) {
  switch (check) {
    case ManifestCheck::ok: return "the installer is accepted";
    case ManifestCheck::no_key: return "no update_public_key to check installers with";
    case ManifestCheck::no_manifest: return "no manifest is published for the installer";
    case ManifestCheck::unsigned_manifest: return "the installer's manifest is not signed";
    case ManifestCheck::bad_signature: return "the manifest's signature does not verify";
    case ManifestCheck::malformed: return "the signed manifest is not a manifest";
    case ManifestCheck::wrong_edition: return "the manifest names another edition or product";
    case ManifestCheck::wrong_file: return "the manifest names another file";
    case ManifestCheck::not_newer: return "the installer is not newer than the running program";
    case ManifestCheck::rollback: return "the installer is older than a version seen before";
    case ManifestCheck::expired: return "the manifest has expired";
    case ManifestCheck::wrong_length: return "the installer's length differs from its manifest";
    case ManifestCheck::wrong_digest: return "the installer's SHA-256 differs from its manifest";
    case ManifestCheck::signature_wrong_length:
      return "the manifest's signature is not 64 bytes long";
  }
  return {};
}

std::string chinese(ManifestCheck check) {
  if (check == ManifestCheck::ok) return "安装程序已通过验证。";
  return manifest_check_message(check);
}

std::string sha256_hex(std::string_view bytes, const SodiumFunctions* sodium) {
  if (!sodium) return {};
  std::array<unsigned char, crypto_hash_sha256_BYTES> digest{};
  sodium->hash_sha256(digest.data(), reinterpret_cast<const unsigned char*>(bytes.data()),
                      bytes.size());
  static constexpr char kHex[] = "0123456789abcdef";
  std::string hex;
  for (const unsigned char b : digest) {
    // High half first, so the byte 0x3f becomes "3f"; the digits are lower case like those
    // parse_manifest requires, which lets digests be compared as plain strings.
    hex += kHex[b >> 4];
    hex += kHex[b & 15];
  }
  return hex;
}

ManifestCheck check_manifest_using(const SodiumFunctions* sodium, std::string_view manifest_bytes,
                                   std::string_view signature, std::string_view public_key_hex,
                                   const ManifestExpectation& expected, UpdateManifest* accepted) {
  if (public_key_hex.size() != 2 * crypto_sign_PUBLICKEYBYTES) return ManifestCheck::no_key;
  if (manifest_bytes.empty()) return ManifestCheck::no_manifest;
  if (const auto fault = signature_fault_using(sodium, manifest_bytes, signature, public_key_hex)) {
    switch (*fault) {
      case SignatureFault::no_key: return ManifestCheck::no_key;
      case SignatureFault::missing: return ManifestCheck::unsigned_manifest;
      case SignatureFault::wrong_length: return ManifestCheck::signature_wrong_length;
      // Without libsodium nothing verifies: refused as a signature that does not match.
      case SignatureFault::not_valid:
      case SignatureFault::no_library: return ManifestCheck::bad_signature;
    }
  }
  const std::optional<UpdateManifest> m = parse_manifest(manifest_bytes);
  if (!m) return ManifestCheck::malformed;
  if (m->edition != expected.edition) return ManifestCheck::wrong_edition;
  if (m->file != expected.file) return ManifestCheck::wrong_file;
  if (!expected.running_version.empty() &&
      compare_versions(m->version, expected.running_version) <= 0)
    return ManifestCheck::not_newer;
  // The same version again is a download repeated, not a step back.
  if (compare_versions(m->version, expected.highest_seen) < 0) return ManifestCheck::rollback;
  if (m->expires < expected.today) return ManifestCheck::expired;
  if (accepted) *accepted = *m;
  return ManifestCheck::ok;
}

ManifestCheck check_manifest(std::string_view manifest_bytes, std::string_view signature,
                             std::string_view public_key_hex, const ManifestExpectation& expected,
                             UpdateManifest* accepted) {
  return check_manifest_using(sodium(), manifest_bytes, signature, public_key_hex, expected,
                              accepted);
}

// The cheap length comparison comes before hashing. An empty digest means libsodium is missing and
// is refused as wrong_digest.
ManifestCheck check_installer_bytes(std::string_view bytes, const UpdateManifest& manifest,
                                    const SodiumFunctions* sodium) {
  if (static_cast<int64_t>(bytes.size()) != manifest.length) return ManifestCheck::wrong_length;
  const std::string digest = sha256_hex(bytes, sodium);
  if (digest.empty() || digest != manifest.sha256_hex) return ManifestCheck::wrong_digest;
  return ManifestCheck::ok;
}

ManifestCheck check_installer_bytes(std::string_view bytes, const UpdateManifest& manifest) {
  return check_installer_bytes(bytes, manifest, sodium());
}

// An unreadable file gives "", the same as no version seen. Lines whose version is invalid are
// passed over, and if an edition has several lines the highest one counts, whatever their order.
std::string highest_seen_version(const std::filesystem::path& data_folder,
                                 std::string_view edition) {
  const Result<std::string> text =
      read_file_bytes(data_folder / kSeenVersionsFileName, kSeenFileMaxBytes);
  if (!text) return {};
  std::istringstream in(*text);
  std::string line, highest;
  const std::string prefix = std::string(edition) + "=";
  while (std::getline(in, line)) {
    // rfind with position 0 can match only at the start of the line, so this is a starts-with
    // test.
    if (line.rfind(prefix, 0) != 0) continue;
    const std::string v = line.substr(prefix.size());
    if (valid_version_text(v) && compare_versions(v, highest) > 0) highest = v;
  }
  return highest;
}

// Rewrites the file with the other editions' lines kept and one new line for this edition at the
// end. An invalid version, or one not above the recorded one, returns success without touching the
// file, so the record never moves down.
Result<Done> remember_seen_version(const std::filesystem::path& data_folder,
                                   std::string_view edition, const std::string& version) {
  if (!valid_version_text(version) ||
      compare_versions(version, highest_seen_version(data_folder, edition)) <= 0)
    return Done{};
  if (auto made = ensure_folder(data_folder); !made) return made;
  const Result<std::string> old =
      read_file_bytes(data_folder / kSeenVersionsFileName, kSeenFileMaxBytes);
  std::string text;
  const std::string prefix = std::string(edition) + "=";
  if (old) {
    std::istringstream in(*old);
    std::string line;
    // Dropping this edition's old lines here leaves a single line for it once the new one is
    // appended.
    while (std::getline(in, line))
      if (!line.empty() && line.rfind(prefix, 0) != 0) text += line + "\n";
  }
  text += prefix + version + "\n";
  return write_file_atomically(data_folder / kSeenVersionsFileName, text);
}

}  // namespace numsieve::online
