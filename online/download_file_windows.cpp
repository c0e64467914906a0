#include "online/download_file.h"

// Windows: a C run-time descriptor opened by the file's wide name; the
// sharing mode lets no one else write the file while it is open; a folder,
// a link or a device at the name is refused.

#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <share.h>
#include <sys/stat.h>

#include "common/windows_text.h"

namespace numsieve::online {

OpenedDownloadFile open_download_file(const std::string& path) {
  OpenedDownloadFile out;
  const std::wstring name = windows::wide(path);
  // A link (a reparse point) or a folder at the name is not opened.
  if (const DWORD a = ::GetFileAttributesW(name.c_str());
      a != INVALID_FILE_ATTRIBUTES &&
      (a & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0) {
    out.not_a_regular_file = true;
    return out;
  }
  int fd = -1;
  if (::_wsopen_s(&fd, name.c_str(), _O_WRONLY | _O_CREAT | _O_BINARY | _O_NOINHERIT, _SH_DENYWR,
                  _S_IREAD | _S_IWRITE) != 0)
    return out;
  // A device ("NUL", "CON") or a pipe is no file on a disk.
  if (::GetFileType(reinterpret_cast<HANDLE>(::_get_osfhandle(fd))) != FILE_TYPE_DISK) {
    ::_close(fd);
    out.not_a_regular_file = true;
    return out;
  }
  out.fd = fd;
  return out;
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
