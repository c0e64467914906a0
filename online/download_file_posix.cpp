#include "online/download_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace numsieve::online {

int open_download_file(const std::string& path) {
  // The exclusive lock keeps a second downloader (of this or another
  // process) off the same file.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return -1;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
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
