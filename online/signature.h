// Detached Ed25519 signatures of what the vendor publishes. The vendor signs
// the daily file and each draw list with the key that signs installer
// manifests (setting update_public_key) and publishes the 64-byte signature
// beside it as "<name>.sig" ("1-21daynews.jpg.sig", "draws-3d.txt.sig").
// The program stores a daily file or merges a list only when its signature
// verifies: whatever else travels the plain HTTP road (a machine on the path,
// a server that was broken into) cannot be taken for the vendor's.
//
// A refusal says what is wrong with the signature: none was published, it
// is not 64 bytes long, it does not verify with the key, no key is set (or
// libsodium cannot be loaded to check it).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/result.h"

namespace numsieve::online {

struct SodiumFunctions;

inline constexpr const char* kSignatureSuffix = ".sig";
// An Ed25519 detached signature is exactly this long.
inline constexpr int64_t kSignatureBytes = 64;
// A signature is fetched up to this length, so that one of the wrong length
// is told as such rather than as none at all.
inline constexpr int64_t kSignatureFetchMaxBytes = 4096;

enum class SignatureFault {
  no_key,        // no usable update_public_key
  missing,       // none published beside the file
  wrong_length,  // `length` bytes instead of 64 (-1: more than kSignatureFetchMaxBytes)
  not_valid,     // it does not verify: another key signed it, or the file has changed
  no_library,    // libsodium cannot be loaded, so nothing verifies
};

// What a signature is for.
enum class SignedFile { daily_file, draw_list };

struct SignatureProblem {
  SignatureFault fault = SignatureFault::missing;
  SignedFile what = SignedFile::daily_file;
  std::string address;  // the signed file's URL
  int64_t length = 0;   // wrong_length
};

std::string english(const SignatureProblem& p);
std::string chinese(const SignatureProblem& p);

// The error of a refused signature (ErrorCode::crypto).
inline Error signature_error(SignatureProblem p) {
  return problem_error(ErrorCode::crypto, std::move(p));
}

// Why `signature` does not sign `bytes` under `public_key_hex` (64 hex
// digits); nullopt when it does. `sodium` null: no_library.
std::optional<SignatureFault> signature_fault_using(const SodiumFunctions* sodium,
                                                    std::string_view bytes,
                                                    std::string_view signature,
                                                    std::string_view public_key_hex);
// The same with the loaded libsodium.
std::optional<SignatureFault> signature_fault(std::string_view bytes, std::string_view signature,
                                              std::string_view public_key_hex);

// The answer to a request for a signature, as the check reads it: the body
// of a 200; a 404 is no signature; an answer past kSignatureFetchMaxBytes is
// one of the wrong length. Any other failure (no connection, a 500...) says
// nothing about the signature yet: `failed` holds it and the caller tries
// again later.
struct FetchedSignature {
  std::string bytes;
  bool too_long = false;
  std::optional<Error> failed;
};
FetchedSignature fetched_signature(const Result<std::string>& answer);
// The fetched signature as a check of its bytes reads it: one too long to be
// fetched whole stands as a text longer than any signature, one that could
// not be had as none.
std::string signature_for_check(const FetchedSignature& signature);

// Checks `bytes` (published at `address`) against a fetched signature: Done,
// the SignatureProblem of a refusal, or the transfer's error when the
// signature could not be had.
Result<Done> check_published(std::string_view bytes, const FetchedSignature& signature,
                             std::string_view public_key_hex, SignedFile what,
                             const std::string& address);

}  // namespace numsieve::online
