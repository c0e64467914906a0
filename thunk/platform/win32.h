// Stand-ins for the few Win32 and run-time calls the thunk library makes.
#pragma once

#include <cstdint>

namespace k32 {

// Error codes the library reports through the last error.
inline constexpr uint32_t kErrorFileNotFound = 2;
inline constexpr uint32_t kErrorOutOfMemory = 14;
inline constexpr uint32_t kErrorGenFailure = 31;
inline constexpr uint32_t kErrorModNotFound = 126;
inline constexpr uint32_t kErrorDllInitFailed = 1114;

// Per-thread last error.
void SetLastError(uint32_t code);
uint32_t GetLastError();

// Copies the windows_dir setting into buf. Returns its length, or the size
// needed (length + 1) when buf is too small, in which case buf is untouched.
uint32_t GetWindowsDirectoryA(char* buf, uint32_t size);

// The short (8.3) form of an existing path. This file system keeps no 8.3
// names of its own; the short_names setting gives folders an alias instead,
// as "long=short" pairs separated by ';' (full paths, neither holding '=' or
// ';'). An alias counts only while its short folder exists and is the long
// folder itself (a link to it, say). The first alias whose long folder is the
// path or one of its parents replaces that part; any other path is its own
// short form. Returns the length of the short form; 0 with last error 2 when
// the path does not exist (or is null); the size needed when out is too
// small, in which case out is untouched.
uint32_t GetShortPathNameA(const char* long_path, char* out, uint32_t size);

// Appends src to dst (which must have room) and returns dst.
char* lstrcatA(char* dst, const char* src);

// Changes the process's current directory; '\' separators are accepted.
// Returns 0, or -1 on failure.
int _chdir(const char* path);

}  // namespace k32
