/*
 * Keeps one descriptor and the count of bytes held for a download that can be resumed. open() has
 * to succeed before the other calls; it takes the count from the file's size, append() writes at
 * that offset and moves it on, and restart() sets file and count back to zero.
 */
#include "online/partial_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "common/storage_problem.h"

namespace numsieve::online {

PartialFile::~PartialFile() {
  if (fd_ >= 0) ::close(fd_);
}

Result<Done> PartialFile::open(const std::filesystem::path& path) {
  path_ = path;
  // O_NOFOLLOW makes a link fail with ELOOP, and O_NONBLOCK keeps a pipe from blocking the open
  // until fstat can refuse it.
  fd_ =
      ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0600);
  struct stat st {};
  if (fd_ < 0 || ::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
    StorageProblem p;
    p.action = StorageAction::open;
    p.path = path.string();
    p.os_error = errno;
    p.fault = fd_ >= 0                            ? StorageFault::not_a_regular_file
              : errno == ELOOP                    ? StorageFault::symbolic_link
              : errno == ENXIO || errno == EISDIR ? StorageFault::not_a_regular_file
                                                  : StorageFault::system;
    return storage_error(std::move(p));
  }
  // Non-blocking mode served only the open. LOCK_NB fails at once when another holder has the
  // lock, instead of waiting.
  if (::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) & ~O_NONBLOCK) != 0 ||
      ::flock(fd_, LOCK_EX | LOCK_NB) != 0)
    return storage_error(StorageAction::open, path.string(), errno);
  held_ = st.st_size;
  return Done{};
}

bool PartialFile::restart() {
  if (::ftruncate(fd_, 0) != 0) return false;
  held_ = 0;
  return true;
}

bool PartialFile::append(const char* data, std::size_t size) {
  while (size > 0) {
    // A write may take only part: with 100 held and 10 to write, a result of 6 leaves 4 for offset
    // 106.
    const ssize_t n = ::pwrite(fd_, data, size, static_cast<off_t>(held_));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<std::size_t>(n);
    held_ += n;
  }
  return true;
}

bool PartialFile::flush() { return ::fdatasync(fd_) == 0; }

}  // namespace numsieve::online
