/*
 * Finds the signing seed in a settings text and makes detached signatures with it. Only the seed
 * is kept; sign_detached derives the key pair from it on each call.
 */
#include "online/tools/signing_key.h"

#include <sodium.h>

#include <sstream>

#include "common/file_bytes.h"

namespace numsieve::online {

Result<SigningSeed> read_signing_key(const std::filesystem::path& file) {
  const Result<std::string> text = read_file_bytes(file, 64 * 1024);
  if (!text) return text.error();
  std::istringstream in(*text);
  std::string line, hex;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const auto start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line.compare(start, 11, "signing_key") != 0) continue;
    const auto eq = line.find('=', start);
    if (eq == std::string::npos) continue;
    hex = line.substr(eq + 1);
    hex.erase(0, hex.find_first_not_of(" \t"));
    // For a value of blanks only, the search gives npos, which plus 1 wraps to 0, so hex ends up
    // empty and fails the length test below.
    hex.erase(hex.find_last_not_of(" \t") + 1);
  }
  SigningSeed seed{};
  size_t length = 0;
  // A file without the line leaves hex empty, so 0 against 64 ends in the same error as a bad
  // digit.
  if (sodium_init() < 0 || hex.size() != 2 * seed.size() ||
      sodium_hex2bin(seed.data(), seed.size(), hex.data(), hex.size(), nullptr, &length, nullptr) !=
          0 ||
      length != seed.size())
    return Error{ErrorCode::input, "no signing_key of 64 hex digits in " + file.string()};
  return seed;
}

std::string sign_detached(std::string_view bytes, const SigningSeed& seed) {
  unsigned char pk[crypto_sign_PUBLICKEYBYTES];
  unsigned char sk[crypto_sign_SECRETKEYBYTES];
  crypto_sign_seed_keypair(pk, sk, seed.data());
  std::string signature(crypto_sign_BYTES, '\0');
  crypto_sign_detached(reinterpret_cast<unsigned char*>(signature.data()), nullptr,
                       reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), sk);
  // sodium_memzero is not optimised away, as a plain memset before the return could be.
  sodium_memzero(sk, sizeof sk);
  return signature;
}

}  // namespace numsieve::online
