#pragma once
// The range downloader's local file, by descriptor (download_file_posix.cpp /
// download_file_windows.cpp): opened for writing, created when missing and
// kept when present, and held against every other writer while a download
// runs (a lock on Linux, the sharing mode on Windows).

#include <cstdint>
#include <string>
#include <string_view>

namespace numsieve::online {

struct OpenedDownloadFile {
  int fd = -1;                      // -1: not opened
  bool not_a_regular_file = false;  // a link, a folder, a pipe or a device at the name
};
// The file opened, created when missing: never through a link, never a pipe
// or device waited on; fd -1 when it cannot be opened, is no regular file,
// or another writer holds it.
OpenedDownloadFile open_download_file(const std::string& path);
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
