#pragma once
// The range downloader's local file, by descriptor (download_file_posix.cpp /
// download_file_windows.cpp): opened for writing, created when missing and
// kept when present, and held against every other writer while a download
// runs (a lock on Linux, the sharing mode on Windows).

#include <cstdint>
#include <string>
#include <string_view>

namespace numsieve::online {

// The descriptor, or -1 when the file cannot be opened or another writer holds it.
int open_download_file(const std::string& path);
// The file's length, the position put at its end; -1 on failure.
int64_t download_file_length(int fd);
// Writes every byte at the position; false on failure.
bool write_download_file(int fd, std::string_view data);
// Cuts the file to `length` bytes and puts the position at its end.
bool cut_download_file(int fd, int64_t length);
void close_download_file(int fd);
// Removes the file by its name (nothing when it is not there).
void remove_download_file(const std::string& path);

}  // namespace numsieve::online
