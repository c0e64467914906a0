// libsodium, loaded when the first signature or digest is checked rather
// than with the program: the windows do not need it to come up. Every
// libsodium call in online/ goes through the table below; the header's
// constants (key and signature sizes) are used as they are.
#pragma once

#include <sodium.h>

#include <string>

namespace numsieve::online {

struct SodiumFunctions {
  decltype(&::sodium_hex2bin) hex2bin;
  decltype(&::crypto_sign_verify_detached) sign_verify_detached;
  decltype(&::crypto_hash_sha256) hash_sha256;
};

// The library's functions, loaded and initialised once per process
// (thread-safe); nullptr when libsodium cannot be loaded, and then
// sodium_load_error() gives the reason.
const SodiumFunctions* sodium();
const std::string& sodium_load_error();

}  // namespace numsieve::online
