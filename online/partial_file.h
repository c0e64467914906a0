#pragma once
// The partial file of a resumable transfer (partial_file_posix.cpp /
// partial_file_windows.cpp): opened for reading and writing, created when
// missing and kept when present, only ever as a regular file of its own name
// (never through a link, never a pipe or device waited on), and held against
// every other writer while it is open (a lock on Linux, the sharing mode on
// Windows).

#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "common/result.h"

namespace numsieve::online {

class PartialFile {
 public:
  PartialFile() = default;
  PartialFile(const PartialFile&) = delete;
  PartialFile& operator=(const PartialFile&) = delete;
  ~PartialFile();

  // A StorageProblem when the name holds a link, a folder, a pipe or a
  // device, or the file cannot be opened or held.
  Result<Done> open(const std::filesystem::path& path);
  // The bytes the file holds.
  int64_t held() const { return held_; }
  // Empties the file for a new beginning (errno says why not).
  bool restart();
  // Writes after the bytes held.
  bool append(const char* data, std::size_t size);
  // The bytes on the disk.
  bool flush();
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
  int fd_ = -1;
  int64_t held_ = 0;
};

}  // namespace numsieve::online
