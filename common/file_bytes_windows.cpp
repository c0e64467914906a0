#include "common/file_bytes.h"

// Reading a whole file on Windows: opened by its wide name, refused unless it
// is a file on a disk (a folder, a device name such as CON or NUL, a pipe),
// read in blocks.

#include <windows.h>

#include <cerrno>

#include "common/storage_problem.h"
#include "common/windows_text.h"

namespace numsieve {
namespace {

struct Handle {
  HANDLE h;
  ~Handle() {
    if (h != INVALID_HANDLE_VALUE) ::CloseHandle(h);
  }
};

Error io_error(StorageAction action, const std::filesystem::path& path, DWORD windows_error) {
  return storage_error(action, path.string(), windows::errno_of(windows_error));
}

Error not_regular(const std::filesystem::path& path) {
  return storage_error({StorageAction::open, StorageFault::not_a_regular_file, path.string()});
}

}  // namespace

Result<std::string> read_file_bytes(const std::filesystem::path& path, std::size_t max_bytes) {
  // A folder opens only with backup semantics; it is refused below, as on Linux.
  Handle f{::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                         OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr)};
  if (f.h == INVALID_HANDLE_VALUE) return io_error(StorageAction::open, path, ::GetLastError());
  if (::GetFileType(f.h) != FILE_TYPE_DISK) return not_regular(path);
  BY_HANDLE_FILE_INFORMATION info{};
  if (!::GetFileInformationByHandle(f.h, &info))
    return io_error(StorageAction::read, path, ::GetLastError());
  if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return not_regular(path);
  const auto size = (static_cast<std::uintmax_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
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
    DWORD n = 0;
    if (!::ReadFile(f.h, buf, sizeof buf, &n, nullptr))
      return io_error(StorageAction::read, path, ::GetLastError());
    if (n == 0) break;
    // The file may grow while it is read.
    if (static_cast<std::size_t>(n) > max_bytes - bytes.size()) return too_large();
    bytes.append(buf, static_cast<std::size_t>(n));
  }
  return bytes;
}

PathKind path_kind(const std::filesystem::path& path) {
  if (windows::reserved_device_name(path)) return PathKind::other;
  const DWORD attributes = ::GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return PathKind::missing;
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) return PathKind::folder;
  Handle f{::CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         nullptr, OPEN_EXISTING, 0, nullptr)};
  if (f.h == INVALID_HANDLE_VALUE) return PathKind::regular_file;  // there, held by another
  return ::GetFileType(f.h) == FILE_TYPE_DISK ? PathKind::regular_file : PathKind::other;
}

}  // namespace numsieve
