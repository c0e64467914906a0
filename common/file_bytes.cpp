/*
 * Reads a whole file into memory in 64 KiB pieces; an empty file gives an empty string, not an
 * error.
 */
#include "common/file_bytes.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace numsieve {

Result<std::string> read_file_bytes(const std::filesystem::path& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return Error{ErrorCode::io, "cannot open " + path.string() + ": " + std::strerror(errno)};
  std::string bytes;
  char buf[65536];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.append(buf, n);
  // fread returns 0 at the end and on failure alike; errno is saved before fclose can change it.
  const bool failed = std::ferror(f) != 0;
  const int read_errno = errno;
  std::fclose(f);
  if (failed) return Error{ErrorCode::io, "cannot read " + path.string() + ": " + std::strerror(read_errno)};
  return bytes;
}

}  // namespace numsieve
