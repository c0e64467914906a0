#pragma once
// Windows only: the program's texts are UTF-8 inside, the system's calls take
// UTF-16 (the "W" functions). These are the conversions at that boundary, and
// the C library's error number for a system error code, so that a failure of
// a Windows call reads as the same StorageProblem as on Linux, and the names
// Windows keeps for its devices.

#include <filesystem>
#include <string>
#include <string_view>

namespace numsieve::windows {

// UTF-8 -> UTF-16. Invalid UTF-8 becomes U+FFFD (paths and texts the program
// made are valid; a name that is not cannot name an existing file either).
std::wstring wide(std::string_view utf8);

// UTF-16 -> UTF-8 (an unpaired surrogate becomes U+FFFD).
std::string utf8(std::wstring_view wide);

// Whether the file name of `path` is one of the devices every folder holds
// (CON, PRN, AUX, NUL, COM1..9, LPT1..9, with any ending: "CON.txt").
bool reserved_device_name(const std::filesystem::path& path);

// errno for a GetLastError() code: ENOENT for a missing file or path, EACCES
// for a denied access, ENOSPC for a full disk, ...; EIO for anything else.
int errno_of(unsigned long windows_error);

}  // namespace numsieve::windows
