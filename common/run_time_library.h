// A shared library opened by its run-time name when first needed instead of
// being linked: libraries the windows do not need to come up (libcurl,
// SQLCipher, libsodium, libXrandr) are loaded by the first feature that uses
// them. Each user keeps a table of the functions it calls
// (online/curl_library.h, common/sqlcipher_library.h,
// online/sodium_library.h, shell/xrandr_library.h).
#pragma once

#include <string>

namespace numsieve {

class RunTimeLibrary {
 public:
  // Opens `soname` with every symbol bound at once. The library stays loaded
  // for the rest of the process.
  explicit RunTimeLibrary(const char* soname);

  // Looks up `name` into `slot` (nullptr when absent; the first absent name
  // is kept for error()).
  template <typename F>
  void bind(const char* name, F& slot) {
    slot = reinterpret_cast<F>(symbol(name));
  }

  // Empty when the library is open and every bound name was found; else
  // why not, in Chinese, for the user.
  const std::string& error() const { return error_; }

 private:
  void* symbol(const char* name);

  std::string soname_;
  void* handle_ = nullptr;
  std::string error_;
};

// A library's table of functions with why it could not be filled (empty when
// every function was found and the library is ready for use).
template <typename Functions>
struct FunctionTable {
  Functions functions{};
  std::string error;
  // The functions, or nullptr when the library cannot be used.
  const Functions* usable() const { return error.empty() ? &functions : nullptr; }
};

// The table `Load` fills, filled once per process (thread-safe) and kept.
template <typename Functions, FunctionTable<Functions> (*Load)()>
const FunctionTable<Functions>& load_once() {
  static const FunctionTable<Functions> table = Load();
  return table;
}

}  // namespace numsieve
