/*
 * Answers a few Win32 calls from the settings and the POSIX file system. The two functions that
 * return a path share copy_out, which sets their rule for lengths and small buffers. Exceptions
 * are turned into failure results before they reach the caller.
 */
#include "win32.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "settings.h"

namespace k32 {
namespace {
thread_local uint32_t last_error = 0;

bool same_folder(const std::string& a, const std::string& b) {
  struct stat sa {
  }, sb{};
  // Equal device and inode numbers mean the same folder, and stat follows links, so a link matches
  // its target.
  return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && S_ISDIR(sa.st_mode) &&
         sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// The path with the first configured alias that covers it applied.
std::string short_form(const std::string& path) {
  const std::string list = setting(Setting::short_names);
  std::size_t pos = 0;
  // The last pair sets pos to size + 1, which ends the loop; an empty list makes one pass with an
  // empty pair, which is skipped.
  while (pos <= list.size()) {
    std::size_t end = list.find(';', pos);
    if (end == std::string::npos) end = list.size();
    const std::string pair = list.substr(pos, end - pos);
    pos = end + 1;
    const auto eq = pair.find('=');
    if (eq == std::string::npos || eq == 0 || eq + 1 == pair.size()) continue;
    const std::string lng = pair.substr(0, eq), shrt = pair.substr(eq + 1);
    // The match must end at a separator or at the end of the path: "/a/b" covers "/a/b/c" but not
    // "/a/bc".
    const bool covers =
        path.compare(0, lng.size(), lng) == 0 &&
        (path.size() == lng.size() || path[lng.size()] == '/' || path[lng.size()] == '\\');
    if (covers && same_folder(lng, shrt)) return shrt + path.substr(lng.size());
  }
  return path;
}

uint32_t copy_out(const std::string& text, char* out, uint32_t size) {
  const auto n = static_cast<uint32_t>(text.size());
  // The terminator counts towards the space needed: "abc" fits in 4 bytes, while a size of 3
  // returns 4.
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
    return copy_out(short_form(long_path), out, size);
  } catch (...) {
    return 0;
  }
}

char* lstrcatA(char* dst, const char* src) { return std::strcat(dst, src); }

int _chdir(const char* path) {
  if (path == nullptr) return -1;
  try {
    std::string native(path);
    // Separators are changed in a copy, so the caller's string stays as it is.
    for (char& c : native) {
      if (c == '\\') c = '/';
    }
    return ::chdir(native.c_str()) == 0 ? 0 : -1;
  } catch (...) {
    return -1;
  }
}

}  // namespace k32
