#include "online/download_file.h"

// Windows: a C run-time descriptor opened by the file's wide name; the
// sharing mode lets no one else write the file while it is open.

#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <share.h>
#include <sys/stat.h>

#include "common/windows_text.h"

namespace numsieve::online {

int open_download_file(const std::string& path) {
  int fd = -1;
  if (::_wsopen_s(&fd, windows::wide(path).c_str(), _O_WRONLY | _O_CREAT | _O_BINARY | _O_NOINHERIT,
                  _SH_DENYWR, _S_IREAD | _S_IWRITE) != 0)
    return -1;
  return fd;
}

int64_t download_file_length(int fd) { return ::_lseeki64(fd, 0, SEEK_END); }

bool write_download_file(int fd, std::string_view data) {
  size_t done = 0;
  while (done < data.size()) {
    const size_t left = data.size() - done;
    const unsigned chunk = left > 0x40000000u ? 0x40000000u : static_cast<unsigned>(left);
    const int n = ::_write(fd, data.data() + done, chunk);
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

bool cut_download_file(int fd, int64_t length) {
  return ::_chsize_s(fd, length) == 0 && ::_lseeki64(fd, 0, SEEK_END) == length;
}

void close_download_file(int fd) { ::_close(fd); }

void remove_download_file(const std::string& path) { ::DeleteFileW(windows::wide(path).c_str()); }

}  // namespace numsieve::online
