/*
 * Reads a regular file into a string through a POSIX descriptor, and tells what kind of thing a
 * path names. The read opens first and then asks the descriptor, not the path, for type and size,
 * so the checks and the reads concern the same file. The reported size serves for an early refusal
 * and for reserving memory; the loop still reads to the end and holds the limit itself.
 */
#include "common/file_bytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "common/storage_problem.h"

namespace numsieve {
namespace {

// Closes the descriptor on every way out.
struct Fd {
  int fd;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
};

Error io_error(StorageAction action, const std::filesystem::path& path, int err) {
  return storage_error(action, path.string(), err);
}

}  // namespace

Result<std::string> read_file_bytes(const std::filesystem::path& path, std::size_t max_bytes) {
  // Not blocking on open: opening a FIFO for reading would otherwise wait for
  // a writer before the type check below could refuse it.
  Fd f{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY)};
  // errno is copied into the argument here, before the destructor of `f` or any other call can
  // change it.
  if (f.fd < 0) return io_error(StorageAction::open, path, errno);
  struct stat st {};
  if (::fstat(f.fd, &st) != 0) return io_error(StorageAction::read, path, errno);
  if (!S_ISREG(st.st_mode))
    return storage_error({StorageAction::open, StorageFault::not_a_regular_file, path.string()});
  const auto size = static_cast<std::uintmax_t>(st.st_size);
  const auto too_large = [&] {
    StorageProblem p{StorageAction::read, StorageFault::larger_than, path.string()};
    p.limit = max_bytes;
    return storage_error(std::move(p));
  };
  if (size > max_bytes) return too_large();

  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(size));
  char buf[65536];
  for (;;) {
    // What is held never exceeds max_bytes, so the subtraction below cannot wrap: with a limit of
    // 10 and 8 bytes held, a block of 3 is refused because 3 > 2.
    const ssize_t n = ::read(f.fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      return io_error(StorageAction::read, path, errno);
    }
    if (n == 0) break;
    // The file may grow while it is read.
    if (static_cast<std::size_t>(n) > max_bytes - bytes.size()) return too_large();
    bytes.append(buf, static_cast<std::size_t>(n));
  }
  return bytes;
}

PathKind path_kind(const std::filesystem::path& path) {
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  if (ec) return PathKind::missing;
  switch (status.type()) {
    case std::filesystem::file_type::not_found: return PathKind::missing;
    case std::filesystem::file_type::regular: return PathKind::regular_file;
    case std::filesystem::file_type::directory: return PathKind::folder;
    default: return PathKind::other;
  }
}

}  // namespace numsieve
