#include "win32.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "settings.h"

namespace k32 {
namespace {
thread_local uint32_t last_error = 0;

uint32_t copy_out(const std::string& text, char* out, uint32_t size) {
  const auto n = static_cast<uint32_t>(text.size());
  if (out == nullptr || n + 1 > size) return n + 1;
  std::memcpy(out, text.c_str(), n + 1);
  return n;
}
}  // namespace

void SetLastError(uint32_t code) { last_error = code; }
uint32_t GetLastError() { return last_error; }

// The stand-ins are called from extern "C" exports, so nothing may escape
// them; running out of memory reads as a plain failure.
uint32_t GetWindowsDirectoryA(char* buf, uint32_t size) {
  try {
    return copy_out(setting(Setting::windows_dir), buf, size);
  } catch (...) {
    return 0;
  }
}

uint32_t GetShortPathNameA(const char* long_path, char* out, uint32_t size) {
  struct stat st {};
  if (long_path == nullptr || ::stat(long_path, &st) != 0) {
    SetLastError(kErrorFileNotFound);
    return 0;
  }
  try {
    return copy_out(long_path, out, size);
  } catch (...) {
    return 0;
  }
}

char* lstrcatA(char* dst, const char* src) { return std::strcat(dst, src); }

int _chdir(const char* path) {
  if (path == nullptr) return -1;
  try {
    std::string native(path);
    for (char& c : native) {
      if (c == '\\') c = '/';
    }
    return ::chdir(native.c_str()) == 0 ? 0 : -1;
  } catch (...) {
    return -1;
  }
}

}  // namespace k32
