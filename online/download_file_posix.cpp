#include "online/download_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace numsieve::online {

OpenedDownloadFile open_download_file(const std::string& path) {
  // A link at the name is not followed and a pipe or device is not waited
  // on (O_NONBLOCK, then refused). The exclusive lock keeps a second
  // downloader (of this or another process) off the same file.
  OpenedDownloadFile out;
  const int fd = ::open(path.c_str(),
                        O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0644);
  struct stat st {};
  const bool opened = fd >= 0 && ::fstat(fd, &st) == 0;
  if (!opened || !S_ISREG(st.st_mode)) {
    const int err = errno;
    if (fd >= 0) ::close(fd);
    // ELOOP: a link at the name; ENXIO: a pipe nobody reads; EISDIR: a folder.
    out.not_a_regular_file = opened || err == ELOOP || err == ENXIO || err == EISDIR;
    return out;
  }
  if (::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0 ||
      ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return out;
  }
  out.fd = fd;
  return out;
}

int64_t download_file_length(int fd) { return ::lseek(fd, 0, SEEK_END); }

bool write_download_file(int fd, std::string_view data) {
  size_t done = 0;
  while (done < data.size()) {
    const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

bool cut_download_file(int fd, int64_t length) {
  return ::ftruncate(fd, static_cast<off_t>(length)) == 0 && ::lseek(fd, 0, SEEK_END) == length;
}

void close_download_file(int fd) { ::close(fd); }

void remove_download_file(const std::string& path) { ::unlink(path.c_str()); }

}  // namespace numsieve::online
