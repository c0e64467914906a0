// The vendor's signed description of one installer: which edition or product
// it is, its version, the published file's name, its length, its SHA-256 and
// the last day the description may be used. The vendor signs the manifest's
// bytes with its Ed25519 key (a detached signature of 64 bytes published as
// "<file>.manifest.sig" beside "<file>.manifest"). An installer is accepted
// only when it matches a manifest that verifies with the public key of the
// setting update_public_key, names the expected edition and file, has not
// expired and does not go back behind a version seen before (no rollback);
// for the program's own update it must also be newer than the running one.
//
// Manifest text (UTF-8, one "key=value" per line, in this order):
//   numsieve-manifest 1
//   edition=明策通
//   version=V3.64
//   file=vkrxhsetup.jpg
//   length=500001
//   sha256=<64 lower-case hex digits>
//   expires=2027-01-31
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "common/result.h"
#include "online/daily_date.h"

namespace numsieve::online {

struct SodiumFunctions;

inline constexpr const char* kManifestSuffix = ".manifest";
inline constexpr const char* kManifestSignatureSuffix = ".manifest.sig";
inline constexpr std::string_view kManifestFirstLine = "numsieve-manifest 1";

struct UpdateManifest {
  std::string edition;
  std::string version;
  std::string file;
  int64_t length = 0;
  std::string sha256_hex;
  Date expires;
  friend bool operator==(const UpdateManifest&, const UpdateManifest&) = default;
};

// The text above, exactly; nullopt for anything else (another order, a
// missing or extra line, a bad value).
std::optional<UpdateManifest> parse_manifest(std::string_view text);
std::string format_manifest(const UpdateManifest& manifest);

// What the caller expects of the manifest.
struct ManifestExpectation {
  std::string edition;          // the edition word, or the product's name
  std::string file;             // the remote file's name
  std::string running_version;  // the program's own version; "" for a product
  std::string highest_seen;     // the highest version accepted before; "" when none
  Date today;
};

// Why a manifest or an installer is refused; ok when accepted.
enum class ManifestCheck {
  ok,
  no_key,             // no usable update_public_key
  no_manifest,        // none published (or it could not be fetched)
  unsigned_manifest,  // no signature beside it
  bad_signature,      // the signature does not verify (or libsodium is missing)
  malformed,          // signed, but not a manifest
  wrong_edition,      // another edition's or product's installer
  wrong_file,         // another file than the one asked for
  not_newer,          // not newer than the running program
  rollback,           // older than a version accepted before
  expired,
  wrong_length,            // the installer's bytes are not the announced length
  wrong_digest,            // ... or not the announced SHA-256
  signature_wrong_length,  // the signature beside it is not 64 bytes long
};

// The text for the user (Chinese); "" for ok.
const char* manifest_check_message(ManifestCheck check);
// The verdict in words, as problems are worded (common/problem.h): English
// for logs ("the manifest's signature does not verify"), Chinese for the
// window (manifest_check_message, and a word for ok).
std::string english(ManifestCheck check);
std::string chinese(ManifestCheck check);

// Verifies and judges a fetched manifest; `sodium` null fails closed.
ManifestCheck check_manifest_using(const SodiumFunctions* sodium, std::string_view manifest_bytes,
                                   std::string_view signature, std::string_view public_key_hex,
                                   const ManifestExpectation& expected,
                                   UpdateManifest* accepted = nullptr);
// The same with the loaded libsodium.
ManifestCheck check_manifest(std::string_view manifest_bytes, std::string_view signature,
                             std::string_view public_key_hex, const ManifestExpectation& expected,
                             UpdateManifest* accepted = nullptr);

// The installer's bytes against an accepted manifest.
ManifestCheck check_installer_bytes(std::string_view bytes, const UpdateManifest& manifest,
                                    const SodiumFunctions* sodium);
ManifestCheck check_installer_bytes(std::string_view bytes, const UpdateManifest& manifest);

// SHA-256 as 64 lower-case hex digits; "" without libsodium.
std::string sha256_hex(std::string_view bytes, const SodiumFunctions* sodium);

// The highest version accepted so far per edition or product, kept in the
// user's data folder ("update-versions": "<edition>=<version>" lines) so that
// a replayed older manifest is refused in later runs too.
inline constexpr const char* kSeenVersionsFileName = "update-versions";
std::string highest_seen_version(const std::filesystem::path& data_folder,
                                 std::string_view edition);
// Records `version` for `edition` when it is higher than the one kept.
Result<Done> remember_seen_version(const std::filesystem::path& data_folder,
                                   std::string_view edition, const std::string& version);

}  // namespace numsieve::online
