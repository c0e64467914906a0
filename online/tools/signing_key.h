// The vendor's side of signatures: its secret Ed25519 key, kept as a
// "signing_key=<64 hex digits>" line (the seed) in the vendor's own settings
// file (scripts/vendor-keys.sh makes it), and detached signatures made with
// it. For the publisher numsieve-daynews and the tests; the program itself
// only verifies (online/signature.h).
#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <string_view>

#include "common/result.h"

namespace numsieve::online {

using SigningSeed = std::array<unsigned char, 32>;

// The seed of the last "signing_key=" line of `file`; an error naming the
// file when there is none or it is not 64 hex digits. The key is never part
// of an error's words.
Result<SigningSeed> read_signing_key(const std::filesystem::path& file);

// The 64-byte detached signature of `bytes`.
std::string sign_detached(std::string_view bytes, const SigningSeed& seed);

}  // namespace numsieve::online
