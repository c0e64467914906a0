#include "common/atomic_file.h"

// The one writer on Windows. The same steps as on Linux, with the system's
// own calls: the temporary is a C run-time descriptor opened by its wide name
// (so the test hooks see the same write and flush calls), flushed with
// _commit, and put in place by ReplaceFileW when the file exists (the
// replaced file keeps its attributes and access rights, as a file keeps its
// mode on Linux) or MoveFileExW with write-through when it is new. Links
// (reparse points) and anything that is not a file on a disk (a folder, a
// device name such as NUL or CON) are refused.

#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <share.h>
#include <sys/stat.h>

#include <cerrno>
#include <cwctype>
#include <random>
#include <string>

#include "common/storage_problem.h"
#include "common/windows_text.h"

namespace numsieve {
namespace {

FileWriteHooks g_hooks;

ssize_t do_write(int fd, const void* data, size_t size) {
  if (g_hooks.write) return g_hooks.write(fd, data, size);
  const unsigned chunk = size > 0x40000000u ? 0x40000000u : static_cast<unsigned>(size);
  return ::_write(fd, data, chunk);
}
int do_fsync(int fd) { return g_hooks.fsync ? g_hooks.fsync(fd) : ::_commit(fd); }

// Puts `from` in the place of `to`; -1 with errno on failure.
int replace_by_name(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (g_hooks.rename) return g_hooks.rename(from.string().c_str(), to.string().c_str());
  const DWORD old_attributes = ::GetFileAttributesW(to.c_str());
  if (old_attributes != INVALID_FILE_ATTRIBUTES &&
      ::ReplaceFileW(to.c_str(), from.c_str(), nullptr,
                     REPLACEFILE_IGNORE_MERGE_ERRORS | REPLACEFILE_IGNORE_ACL_ERRORS, nullptr,
                     nullptr)) {
    // Not every implementation carries the attributes over (wine's does not).
    if (::GetFileAttributesW(to.c_str()) != old_attributes)
      (void)::SetFileAttributesW(to.c_str(), old_attributes);
    return 0;
  }
  const DWORD replace_error = ::GetLastError();
  // A new file, or one that went meanwhile.
  if (::MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    return 0;
  const DWORD move_error = ::GetLastError();
  errno = windows::errno_of(move_error == ERROR_FILE_NOT_FOUND ? replace_error : move_error);
  return -1;
}

Error io_error(StorageAction action, const std::filesystem::path& path, int err) {
  return storage_error(action, path.string(), err);
}

// Closes the descriptor on every way out.
struct Fd {
  int fd = -1;
  ~Fd() {
    if (fd >= 0) ::_close(fd);
  }
};

int write_all(int fd, std::string_view bytes) {
  const char* p = bytes.data();
  size_t left = bytes.size();
  while (left > 0) {
    const ssize_t n = do_write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (n == 0) return EIO;
    p += n;
    left -= static_cast<size_t>(n);
  }
  return 0;
}

enum class Kind { missing, file, link, other };

// What is at the name, without following a link. A device name (NUL, CON,
// COM1) opens as something other than a file on a disk.
Kind kind_of(const std::filesystem::path& path) {
  if (windows::reserved_device_name(path)) return Kind::other;
  const DWORD attributes = ::GetFileAttributesW(path.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES) {
    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) return Kind::link;
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) return Kind::other;
  }
  const HANDLE h =
      ::CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (h == INVALID_HANDLE_VALUE)
    return attributes == INVALID_FILE_ATTRIBUTES ? Kind::missing : Kind::file;
  const DWORD type = ::GetFileType(h);
  ::CloseHandle(h);
  return type == FILE_TYPE_DISK ? Kind::file : Kind::other;
}

bool on_disk(int fd) {
  const auto h = reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
  return h != INVALID_HANDLE_VALUE && ::GetFileType(h) == FILE_TYPE_DISK;
}

Error link_refused(const std::filesystem::path& path) {
  StorageProblem p{StorageAction::write, StorageFault::symbolic_link, path.string()};
  p.os_error = ELOOP;
  return storage_error(std::move(p));
}

Error not_a_file(const std::filesystem::path& path) {
  StorageProblem p{StorageAction::write, StorageFault::not_a_regular_file, path.string()};
  p.os_error = EINVAL;
  return storage_error(std::move(p));
}

// A fresh temporary beside the file, open for writing; `temp` gets its name.
int open_temporary(const std::filesystem::path& folder, const std::wstring& name,
                   std::filesystem::path& temp) {
  std::random_device rd;
  static constexpr wchar_t kLetters[] = L"abcdefghijklmnopqrstuvwxyz0123456789";
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::wstring suffix;
    for (int i = 0; i < 6; ++i) suffix += kLetters[rd() % 36];
    temp = folder / (L"." + name + L"." + suffix);
    int fd = -1;
    // Shared with other readers and writers: a database library fills it by name.
    const errno_t err =
        ::_wsopen_s(&fd, temp.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
                    _SH_DENYNO, _S_IREAD | _S_IWRITE);
    if (err == 0) return fd;
    if (err != EEXIST) {
      errno = err;
      return -1;
    }
  }
  errno = EEXIST;
  return -1;
}

// `by_name`: `fill` opens the temporary by its name itself, so it is not held
// open meanwhile (a library may ask to be its only user), and is opened
// again for the flush.
Result<Done> replace_through_temporary(
    const std::filesystem::path& path,
    const std::function<Result<Done>(int fd, const std::filesystem::path& temp)>& fill,
    const AtomicWriteOptions& options, bool by_name = false) {
  const Kind kind = kind_of(path);
  if (kind == Kind::link) return link_refused(path);
  if (kind == Kind::other) return not_a_file(path);
  const std::filesystem::path folder = path.parent_path();
  const std::wstring name = path.filename().wstring();
  if (name.empty())
    return storage_error({StorageAction::write, StorageFault::not_a_file_name, path.string()});

  std::filesystem::path temp;
  Fd out{open_temporary(folder.empty() ? std::filesystem::path(L".") : folder, name, temp)};
  if (out.fd < 0) return io_error(StorageAction::write, path, errno);
  const auto remove_temp = [&] { ::DeleteFileW(temp.c_str()); };
  const auto fail = [&](int err) {
    if (out.fd >= 0) ::_close(out.fd);
    out.fd = -1;
    remove_temp();
    return io_error(StorageAction::write, path, err);
  };

  if (by_name) {
    ::_close(out.fd);
    out.fd = -1;
  }
  if (auto filled = fill(out.fd, temp); !filled) {
    if (out.fd >= 0) ::_close(out.fd);
    out.fd = -1;
    remove_temp();
    return filled.error();
  }
  if (by_name) {
    if (const errno_t err = ::_wsopen_s(&out.fd, temp.c_str(), _O_RDWR | _O_BINARY | _O_NOINHERIT,
                                        _SH_DENYNO, _S_IREAD | _S_IWRITE);
        err != 0) {
      out.fd = -1;
      return fail(err);
    }
  }
  // The flush is where a full disk often shows first: nothing is renamed
  // before it has succeeded.
  if (do_fsync(out.fd) != 0) return fail(errno);
  const int fd = out.fd;
  out.fd = -1;
  if (::_close(fd) != 0) return fail(errno);
  if (options.check) {
    if (auto checked = options.check(temp); !checked) {
      remove_temp();
      return checked.error();
    }
  }
  if (replace_by_name(temp, path) != 0) return fail(errno);
  return Done{};
}

}  // namespace

Result<Done> write_file_atomically(const std::filesystem::path& path, std::string_view bytes,
                                   const AtomicWriteOptions& options) {
  return replace_through_temporary(
      path,
      [&](int fd, const std::filesystem::path&) -> Result<Done> {
        if (const int err = write_all(fd, bytes)) return io_error(StorageAction::write, path, err);
        return Done{};
      },
      options);
}

Result<Done> replace_file_with(
    const std::filesystem::path& path,
    const std::function<Result<Done>(const std::filesystem::path& temp)>& fill,
    const AtomicWriteOptions& options) {
  return replace_through_temporary(
      path, [&](int, const std::filesystem::path& temp) { return fill(temp); }, options, true);
}

int rename_without_replacing(const std::filesystem::path& from, const std::filesystem::path& to) {
  // Without MOVEFILE_REPLACE_EXISTING a name that is taken is refused.
  if (::MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_WRITE_THROUGH)) return 0;
  const DWORD err = ::GetLastError();
  return err == ERROR_ALREADY_EXISTS || err == ERROR_FILE_EXISTS ? EEXIST : windows::errno_of(err);
}

Result<AppendOutcome> append_to_file(const std::filesystem::path& path, std::string_view bytes,
                                     std::string_view create_only_bytes) {
  const Kind kind = kind_of(path);
  if (kind == Kind::link) return link_refused(path);
  if (kind == Kind::other) return not_a_file(path);
  Fd f;
  errno_t err =
      ::_wsopen_s(&f.fd, path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
                  _SH_DENYWR, _S_IREAD | _S_IWRITE);
  if (err == 0) {
    // Created just now: on failure it goes again, so no empty or half file stays.
    const auto fail = [&](int e) {
      ::_close(f.fd);
      f.fd = -1;
      ::DeleteFileW(path.c_str());
      return io_error(StorageAction::write, path, e);
    };
    if (const int e = write_all(f.fd, create_only_bytes)) return fail(e);
    if (do_fsync(f.fd) != 0) return fail(errno);
    return AppendOutcome::created;
  }
  if (err != EEXIST) return io_error(StorageAction::create, path, err);

  err = ::_wsopen_s(&f.fd, path.c_str(), _O_WRONLY | _O_APPEND | _O_BINARY | _O_NOINHERIT,
                    _SH_DENYWR, _S_IREAD | _S_IWRITE);
  if (err != 0) return io_error(StorageAction::open, path, err);
  if (!on_disk(f.fd)) return not_a_file(path);
  const __int64 old_length = ::_filelengthi64(f.fd);
  if (old_length < 0) return io_error(StorageAction::open, path, errno);
  const auto fail = [&](int e) {
    // Back to the old length: what was there before stays exactly as it was.
    (void)::_chsize_s(f.fd, old_length);
    (void)::_commit(f.fd);
    return io_error(StorageAction::write, path, e);
  };
  if (const int e = write_all(f.fd, bytes)) return fail(e);
  if (do_fsync(f.fd) != 0) return fail(errno);
  return AppendOutcome::appended;
}

ScopedFileWriteHooks::ScopedFileWriteHooks(const FileWriteHooks& hooks) : previous_(g_hooks) {
  g_hooks = hooks;
}
ScopedFileWriteHooks::~ScopedFileWriteHooks() { g_hooks = previous_; }

}  // namespace numsieve
