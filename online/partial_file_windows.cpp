/*
 * Implements the partial file on a C run-time descriptor, going to the Windows handle beneath it
 * for the file type and the flush. open() has to succeed first and sets held_ to the file's
 * length; append() writes from there and restart() returns to zero. Errors of the system are
 * carried over to errno, where callers look for them.
 */
#include "online/partial_file.h"

// Windows: a C run-time descriptor opened by the file's wide name; the
// sharing mode lets no one else write the file while it is open; a link
// (a reparse point), a folder or a device at the name is refused.

#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <share.h>
#include <sys/stat.h>

#include <cerrno>

#include "common/storage_problem.h"
#include "common/windows_text.h"

namespace numsieve::online {
namespace {

// The descriptor still owns this handle, so it must not be closed on its own.
HANDLE handle_of(int fd) { return reinterpret_cast<HANDLE>(::_get_osfhandle(fd)); }

Error refused(const std::filesystem::path& path, StorageFault fault, int err) {
  StorageProblem p;
  p.action = StorageAction::open;
  p.path = path.string();
  p.os_error = err;
  p.fault = fault;
  return storage_error(std::move(p));
}

}  // namespace

PartialFile::~PartialFile() {
  if (fd_ >= 0) ::_close(fd_);
}

Result<Done> PartialFile::open(const std::filesystem::path& path) {
  path_ = path;
  // A name without attributes, such as a missing file, goes on to the open, which creates it.
  if (const DWORD a = ::GetFileAttributesW(path.c_str()); a != INVALID_FILE_ATTRIBUTES) {
    if (a & FILE_ATTRIBUTE_REPARSE_POINT) return refused(path, StorageFault::symbolic_link, ELOOP);
    if (a & FILE_ATTRIBUTE_DIRECTORY)
      return refused(path, StorageFault::not_a_regular_file, EISDIR);
  }
  // Binary mode matters: text mode would write each "\n" as two bytes, and the file would no
  // longer match held_.
  if (const errno_t err =
          ::_wsopen_s(&fd_, path.c_str(), _O_RDWR | _O_CREAT | _O_BINARY | _O_NOINHERIT, _SH_DENYWR,
                      _S_IREAD | _S_IWRITE);
      err != 0) {
    fd_ = -1;
    return storage_error(StorageAction::open, path.string(), err);
  }
  // Device names such as NUL can be opened like files, so the type is asked for afterwards.
  if (::GetFileType(handle_of(fd_)) != FILE_TYPE_DISK)
    return refused(path, StorageFault::not_a_regular_file, EINVAL);
  const int64_t length = ::_lseeki64(fd_, 0, SEEK_END);
  if (length < 0) return storage_error(StorageAction::open, path.string(), errno);
  held_ = length;
  return Done{};
}

bool PartialFile::restart() {
  // _chsize_s returns its error code, which is stored in errno for the caller.
  if (const errno_t err = ::_chsize_s(fd_, 0); err != 0) {
    errno = err;
    return false;
  }
  held_ = 0;
  return true;
}

bool PartialFile::append(const char* data, std::size_t size) {
  // One seek is enough, since each write moves the position on by what it wrote.
  if (::_lseeki64(fd_, held_, SEEK_SET) != held_) return false;
  while (size > 0) {
    // _write returns an int, so a block is at most 1 GiB: 2.5 GiB goes out as 1, 1 and 0.5.
    const unsigned chunk = size > 0x40000000u ? 0x40000000u : static_cast<unsigned>(size);
    const int n = ::_write(fd_, data, chunk);
    if (n <= 0) return false;
    data += n;
    size -= static_cast<std::size_t>(n);
    held_ += n;
  }
  return true;
}

bool PartialFile::flush() {
  if (::FlushFileBuffers(handle_of(fd_))) return true;
  errno = windows::errno_of(::GetLastError());
  return false;
}

}  // namespace numsieve::online
