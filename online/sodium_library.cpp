#include "online/sodium_library.h"

#include "common/run_time_library.h"

namespace numsieve::online {

namespace {

FunctionTable<SodiumFunctions> load() {
  FunctionTable<SodiumFunctions> l;
  // libsodium's ABI name since 1.0.12 (Debian's libsodium23).
  RunTimeLibrary library("libsodium.so.23");
  decltype(&::sodium_init) init = nullptr;
  SodiumFunctions& f = l.functions;
  library.bind("sodium_init", init);
  library.bind("sodium_hex2bin", f.hex2bin);
  library.bind("crypto_sign_verify_detached", f.sign_verify_detached);
  library.bind("crypto_hash_sha256", f.hash_sha256);
  l.error = library.error();
  if (!l.error.empty()) return l;
  // 0 the first time, 1 when already done (a test that signs links it too).
  if (init() < 0) l.error = "加密库 libsodium 初始化失败";
  return l;
}

const FunctionTable<SodiumFunctions>& loaded() { return load_once<SodiumFunctions, load>(); }

}  // namespace

const SodiumFunctions* sodium() { return loaded().usable(); }

const std::string& sodium_load_error() { return loaded().error; }

}  // namespace numsieve::online
